/*
 * Fills the one ComponentRegistry that Get() returns, tying each engine class to the string that
 * stands for it in authored content. Register is used for the types that are attached to objects,
 * RegisterDataAsset for records that are loaded on their own. The strings are part of the content
 * format, so changing one here breaks the content that uses it, even though the code still
 * compiles.
 */
#include "engine/scene/EngineTypes.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace eng {

void RegisterEngineTypes() {
    ComponentRegistry& r = ComponentRegistry::Get();
    r.Register<Camera>("Camera");
    r.Register<MeshRenderer>("MeshRenderer");
    r.Register<LineRenderer>("LineRenderer");
    r.Register<ParticleSystem>("ParticleSystem");
    r.Register<AudioSource>("AudioSource");
    r.Register<AudioListener>("AudioListener");
    r.Register<RectTransform>("RectTransform");
    r.Register<Canvas>("Canvas");
    r.Register<CanvasGroup>("CanvasGroup");
    r.Register<Image>("Image");
    r.Register<Text>("Text");
    r.Register<Button>("Button");
    r.Register<Toggle>("Toggle");
    r.Register<Slider>("Slider");
    r.Register<EventTrigger>("EventTrigger");
    r.Register<GridLayoutGroup>("GridLayoutGroup");
    r.Register<Animator>("Animator");
    // A data asset is never attached to an object, hence the separate call; FindDataAsset in
    // Fields.cpp looks such entries up by C++ type to name them in errors.
    r.RegisterDataAsset<AnimationController>("AnimationController");
    r.Register<SphereCollider>("SphereCollider");
    r.Register<BoxCollider>("BoxCollider");
}

}  // namespace eng
