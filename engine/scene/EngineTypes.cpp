#include "engine/scene/EngineTypes.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"

namespace eng {

void RegisterEngineTypes() {
    ComponentRegistry& r = ComponentRegistry::Get();
    r.Register<Animator>("Animator");
    r.RegisterDataAsset<AnimationController>("AnimationController");
}

}  // namespace eng
