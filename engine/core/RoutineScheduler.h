#pragma once
// Internal to the world: keeps the running routines and resumes them at the
// frame's two routine points.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace eng {

class Component;

struct RoutineEntry {
    std::uint64_t id = 0;
    CoroutineHandle<> top;
    detail::PromiseBase* promise = nullptr;
    CoroutineHandle<> resumePoint;
    Component* owner = nullptr;
    Ref<Component> ownerRef;
    WaitKind wait = WaitKind::None;
    std::int64_t waitFrame = 0;
    double deadline = 0;
    std::function<bool()> predicate;
    std::shared_ptr<const RoutineStatus> other;
    std::shared_ptr<RoutineStatus> status;
    bool running = false;
    bool stopRequested = false;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& aTime) : mTime(aTime) {}
    ~RoutineScheduler();

    template <class T>
    RoutineHandle Start(Component* aOwner, Task<T> aRoutine) {
        if (!aRoutine.IsValid()) return {};
        auto handle = aRoutine.Release();
        return Start(aOwner, handle, &handle.promise());
    }
    RoutineHandle Start(Component* aOwner, CoroutineHandle<> aTop, detail::PromiseBase* aPromise);
    void Stop(std::uint64_t aId);
    void StopAllOf(const Component* aOwner);
    void StopAll();

    void ResumeFramePhase();  // routines waiting for a frame, time, a predicate or a routine
    void ResumeEndOfFrame();  // routines waiting for the end of the frame
    std::size_t Count() const;

    // Called by the awaitables through detail::SetWait.
    void SetWait(CoroutineHandle<> aResumePoint, WaitKind aKind, double aValue,
                 std::function<bool()> aPredicate, std::shared_ptr<const RoutineStatus> aOther);

private:
    void Resume(RoutineEntry& aEntry);
    void End(RoutineEntry& aEntry, bool aFinished);
    bool IsReady(const RoutineEntry& aEntry) const;
    void Compact();

    const Time& mTime;
    std::vector<std::unique_ptr<RoutineEntry>> mEntries;
    std::uint64_t mNextId = 1;
    int mPassDepth = 0;
};

}  // namespace eng
