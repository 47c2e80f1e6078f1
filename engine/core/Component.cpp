/*
 * Answers a component's questions through its object and its type entry, and passes changes of
 * state and routines on to the object's host. Operation lookup and TypeName accept a null mType,
 * but mObject must be set before anything that reaches the object or host.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectHost.h"
#include "engine/core/RoutineScheduler.h"

namespace eng {

Component::~Component() = default;

World& Component::GetWorld() const { return mObject->GetWorld(); }

const std::string& Component::GetName() const { return mObject->GetName(); }

bool Component::HasOperation(std::string_view aName) const { return mType && mType->FindOperation(aName); }

bool Component::InvokeOperation(std::string_view aName, const OperationArg& aArg) {
    const OperationInfo* op = mType ? mType->FindOperation(aName) : nullptr;
    if (!op) return false;
    // asSelf turns the pointer into the registered class first, since the operation receives it
    // untyped.
    op->call(mType->asSelf(this), aArg);
    return true;
}

std::string_view Component::TypeName() const { return mType ? std::string_view(mType->name) : std::string_view(); }

void Component::SetEnabled(bool aEnabled) {
    if (mEnabled == aEnabled) return;
    mEnabled = aEnabled;
    ObjectHost& host = *mObject->mHost;
    // While the host is building or the object is inactive, only the flag and the cached run state
    // change; the host isn't asked to activate or deactivate.
    if (host.IsBuilding() || !mObject->IsActiveInHierarchy()) {
        RefreshRunsUpdate();
        return;
    }
    if (aEnabled)
        host.ActivateComponent(this);
    else
        host.DeactivateComponent(this);  // a disabled component keeps its routines
}

bool Component::IsActiveAndEnabled() const { return mEnabled && mObject->IsActiveInHierarchy() && mEnableNotified; }

void Component::RefreshRunsUpdate() {
    // mType is read only when all four conditions hold. The host's run lists are marked dirty only
    // if a cached flag really changes.
    const bool runs = mStarted && mEnabled && mEnableNotified && mObject->IsActiveInHierarchy();
    const bool update = runs && mType->hasUpdate;
    const bool late = runs && mType->hasLateUpdate;
    if (update != mRunsUpdate || late != mRunsLateUpdate) mObject->mHost->MarkRunListsDirty();
    mRunsUpdate = update;
    mRunsLateUpdate = late;
}

bool Component::CanStartRoutine() const {
    // A component waiting for destruction is refused even while its object is still active.
    if (mObject->IsActiveInHierarchy() && !mDestroyPending) return true;
    Log::Error("Routine couldn't be started because the object '" + mObject->GetName() + "' is inactive");
    return false;
}

RoutineScheduler& Component::RoutineSchedulerOf() const { return mObject->mHost->Routines(); }

void Component::StopRoutine(const RoutineHandle& aHandle) {
    if (aHandle.IsValid()) RoutineSchedulerOf().Stop(aHandle.Id());
}

void Component::StopAllRoutines() { RoutineSchedulerOf().StopAllOf(this); }

}  // namespace eng
