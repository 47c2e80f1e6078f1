/*
 * Keeps coroutines in a list, runs each up to its next wait and resumes it from one of two passes
 * once that wait is over. Resume publishes the scheduler and the entry in thread-local pointers,
 * through which an awaitable in the routine's body reaches SetWait and records what it waits for.
 * The passes test that record later and call Resume again. End destroys the frame of a finished or
 * stopped routine at once, but the entry stays listed with an empty top until Compact removes it
 * outside a pass.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
// Resume sets both pointers while a routine body runs, since the free functions below are given no
// scheduler or entry.
thread_local RoutineScheduler* gScheduler = nullptr;
thread_local RoutineEntry* gCurrent = nullptr;
// Slack for rounding in the clocks: with a deadline of 2.5, a time of 2.4999995 already counts as
// reached.
constexpr double TIME_EPSILON = 1e-6;
}  // namespace

namespace detail {
void SetWait(CoroutineHandle<> aResumePoint, WaitKind aKind, double aValue, std::function<bool()> aPredicate,
             std::shared_ptr<const RoutineStatus> aOther) {
    if (!gScheduler || !gCurrent) {
        Log::Error("A routine waited outside of the routine scheduler");
        return;
    }
    gScheduler->SetWait(aResumePoint, aKind, aValue, std::move(aPredicate), std::move(aOther));
}

// Replaces only the handle to resume; the recorded wait stays as it is.
void SetResumePoint(CoroutineHandle<> aResumePoint) {
    if (gCurrent) gCurrent->resumePoint = aResumePoint;
}
}  // namespace detail

// Entries hold plain coroutine handles, so suspended frames have to be destroyed explicitly.
RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Component* aOwner, CoroutineHandle<> aTop, detail::PromiseBase* aPromise) {
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = mNextId++;
    entry->top = aTop;
    entry->promise = aPromise;
    entry->resumePoint = entry->top;
    entry->owner = aOwner;
    entry->ownerRef = Ref<Component>(aOwner);
    entry->status = std::make_shared<RoutineStatus>();
    // The entry lives on the heap, so this reference survives the move below and any growth of
    // mEntries when the body starts more routines.
    RoutineEntry& ref = *entry;
    // The handle shares the status object, so a routine that ends without waiting is already
    // marked when the caller gets it.
    RoutineHandle handle(ref.status, ref.id);
    mEntries.push_back(std::move(entry));
    // The routine runs at once up to its first wait.
    ++mPassDepth;
    Resume(ref);
    --mPassDepth;
    return handle;
}

void RoutineScheduler::SetWait(CoroutineHandle<> aResumePoint, WaitKind aKind, double aValue,
                               std::function<bool()> aPredicate, std::shared_ptr<const RoutineStatus> aOther) {
    RoutineEntry& e = *gCurrent;
    e.resumePoint = aResumePoint;
    e.wait = aKind;
    // Lets IsReady hold the routine until a later frame, even for a wait of zero frames or
    // seconds.
    e.waitFrame = mTime.frameCount;
    e.predicate = std::move(aPredicate);
    e.other = std::move(aOther);
    // Turns a relative wait into an absolute one: 3 frames asked for in frame 10 give 13, and 0.5
    // seconds asked for at 2.0 give 2.5.
    switch (aKind) {
        case WaitKind::Frames: e.deadline = mTime.frameCount + aValue; break;
        case WaitKind::Seconds: e.deadline = mTime.time + aValue; break;
        case WaitKind::RealSeconds: e.deadline = mTime.unscaledTime + aValue; break;
        default: e.deadline = 0; break;
    }
}

void RoutineScheduler::Resume(RoutineEntry& aEntry) {
    if (!aEntry.top) return;
    // A body may start another routine, which nests a second Resume inside this one; restoring the
    // pointers afterwards makes the outer routine current again.
    RoutineScheduler* previousScheduler = gScheduler;
    RoutineEntry* previous = gCurrent;
    gScheduler = this;
    gCurrent = &aEntry;
    aEntry.running = true;
    // The old wait is cleared before resuming because the body records its next one during the
    // call; clearing it afterwards would erase the new wait.
    aEntry.wait = WaitKind::None;
    aEntry.predicate = nullptr;
    aEntry.other.reset();
    aEntry.resumePoint.resume();
    aEntry.running = false;
    gCurrent = previous;
    gScheduler = previousScheduler;
    // The resume point can differ from top, and only top tells whether the whole routine is over.
    // Reaching the end counts as finished even if a stop was requested meanwhile.
    if (aEntry.top.done()) {
        if (auto error = aEntry.promise->exception) {
            std::string what = "unknown failure";
            try {
                // Rethrowing gives access to the message; an exception not derived from
                // std::exception keeps the default text.
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            const std::string owner = aEntry.ownerRef ? std::string(aEntry.ownerRef->TypeName()) : "a destroyed component";
            Log::Error("A routine of " + owner + " failed: " + what);
        }
        End(aEntry, true);
    } else if (aEntry.stopRequested) {
        End(aEntry, false);
    }
}

void RoutineScheduler::End(RoutineEntry& aEntry, bool aFinished) {
    if (!aEntry.top) return;
    // The entry is emptied before the frame is destroyed, because destructors of locals may call
    // back into the scheduler; a second End then returns at once.
    auto top = aEntry.top;
    aEntry.top = {};
    aEntry.resumePoint = {};
    aEntry.predicate = nullptr;
    aEntry.other.reset();
    (aFinished ? aEntry.status->finished : aEntry.status->stopped) = true;
    top.destroy();  // runs the destructors of the routine's locals, nested routines included
}

bool RoutineScheduler::IsReady(const RoutineEntry& e) const {
    if (e.wait == WaitKind::EndOfFrame) return false;
    if (mTime.frameCount <= e.waitFrame) return false;  // nothing resumes in the frame it waited
    switch (e.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::Frames: return mTime.frameCount >= e.deadline;
        case WaitKind::Seconds: return mTime.time + TIME_EPSILON >= e.deadline;
        case WaitKind::RealSeconds: return mTime.unscaledTime + TIME_EPSILON >= e.deadline;
        case WaitKind::Until: return !e.predicate || e.predicate();
        case WaitKind::Routine: return !e.other || !e.other->IsRunning();
        case WaitKind::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::ResumeFramePhase() {
    Compact();
    ++mPassDepth;
    // Routines started during this pass have already run to their first wait, so they are left for
    // the next pass.
    const std::size_t count = mEntries.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& e = *mEntries[i];
        if (!e.top) continue;
        // Tested before the wait, so a routine whose owner is gone or inactive ends here instead
        // of pausing until the owner is active again.
        if (!e.ownerRef || !e.ownerRef->GetObject().IsActiveInHierarchy()) {
            End(e, false);
            continue;
        }
        if (IsReady(e)) Resume(e);
    }
    --mPassDepth;
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++mPassDepth;
    // Ids are collected first, so a routine that waits for the end of the frame again is not
    // resumed twice in one pass.
    std::vector<std::uint64_t> waiting;
    for (const auto& e : mEntries)
        if (e->top && e->wait == WaitKind::EndOfFrame) waiting.push_back(e->id);
    for (std::uint64_t id : waiting) {
        auto it = std::find_if(mEntries.begin(), mEntries.end(), [id](const auto& e) { return e->id == id; });
        if (it == mEntries.end()) continue;
        RoutineEntry& e = **it;
        // A routine resumed earlier in this pass may have stopped this one.
        if (!e.top || e.wait != WaitKind::EndOfFrame) continue;
        if (!e.ownerRef || !e.ownerRef->GetObject().IsActiveInHierarchy()) {
            End(e, false);
            continue;
        }
        Resume(e);
    }
    --mPassDepth;
    Compact();
}

void RoutineScheduler::Stop(std::uint64_t aId) {
    for (auto& e : mEntries)
        if (e->id == aId && e->top) {
            // A coroutine may only be destroyed while suspended, so a routine that stops itself is
            // left for Resume to end.
            if (e->running)
                e->stopRequested = true;  // ends when it next waits
            else
                End(*e, false);
        }
}

// Compares the raw owner pointer, so entries are found without needing ownerRef to resolve.
void RoutineScheduler::StopAllOf(const Component* aOwner) {
    // Walked by index because End runs destructors that may add entries and reallocate the list.
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        RoutineEntry& e = *mEntries[i];
        if (e.owner != aOwner || !e.top) continue;
        if (e.running)
            e.stopRequested = true;
        else
            End(e, false);
    }
}

void RoutineScheduler::StopAll() {
    for (std::size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i]->top && !mEntries[i]->running) End(*mEntries[i], false);
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(mEntries.begin(), mEntries.end(), [](const auto& e) { return e->top; }));
}

void RoutineScheduler::Compact() {
    // Start and both passes hold references or positions in the list, so nothing is erased while
    // one of them is under way.
    if (mPassDepth > 0) return;
    std::erase_if(mEntries, [](const auto& e) { return !e->top; });
}

}  // namespace eng
