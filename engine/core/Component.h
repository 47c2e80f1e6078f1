#pragma once
// A behaviour on a scene object. The world calls its hooks; all are empty by
// default. A component is owned by its object and dies with it.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Operations.h"

namespace eng {

class SceneObject;
class World;
struct ComponentType;
class RoutineScheduler;

class Component : public Object {
public:
    ~Component() override;

    // Lifecycle hooks, in the order the world calls them.
    virtual void OnCreate() {}   // once, when the object is first active in the hierarchy
    virtual void OnEnable() {}   // each time it becomes enabled and active
    virtual void OnStart() {}    // once, just before its first OnUpdate
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}  // only for components whose OnCreate ran
    virtual void OnApplicationPause(bool /*aPaused*/) {}
    virtual void OnApplicationQuit() {}

    SceneObject& GetObject() const { return *mObject; }
    World& GetWorld() const;
    const std::string& GetName() const;  // the object's name
    std::string_view TypeName() const;   // the registered type name
    const ComponentType& Type() const { return *mType; }

    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool aEnabled);
    bool IsActiveAndEnabled() const;
    bool IsCreated() const { return mCreated; }

    template <class T>
    T* GetComponent() const;

    // Calls a named operation of this component's type (Operations.h); false
    // when the type has none of that name.
    bool InvokeOperation(std::string_view aName, const OperationArg& aArg = {});
    bool HasOperation(std::string_view aName) const;

    // Routines run on this component and end with it (destroyed or deactivated object).
    template <class T>
    RoutineHandle StartRoutine(Task<T> aRoutine);
    void StopRoutine(const RoutineHandle& aHandle);
    void StopAllRoutines();

protected:
    Component() = default;

private:
    friend class World;
    friend class SceneObject;

    bool CanStartRoutine() const;  // logs why not
    RoutineScheduler& RoutineSchedulerOf() const;

    void RefreshRunsUpdate();

    SceneObject* mObject = nullptr;
    const ComponentType* mType = nullptr;
    bool mEnabled = true;
    bool mCreated = false;       // OnCreate ran
    bool mStarted = false;       // OnStart ran
    bool mEnableNotified = false;// OnEnable ran without a matching OnDisable yet
    bool mDestroyPending = false;
    bool mRunsUpdate = false;    // started, enabled and active, with an OnUpdate: cached for the frame loop
    bool mRunsLateUpdate = false;
    std::size_t mUpdateIndex = 0;  // in the world's creation-order list
};

}  // namespace eng

#include "engine/core/SceneObject.h"

namespace eng {
template <class T>
T* Component::GetComponent() const {
    return mObject->GetComponent<T>();
}
template <class T>
RoutineHandle Component::StartRoutine(Task<T> aRoutine) {
    if (!CanStartRoutine()) return {};
    return RoutineSchedulerOf().Start(this, std::move(aRoutine));
}
}  // namespace eng
