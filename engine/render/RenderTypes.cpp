/*
 * Adds the concrete component types to the registry that ComponentRegistry::Get returns.
 * Renderable itself is not registered: it is abstract, so no object of it can be created.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PlaneRenderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace eng {

void RegisterRenderTypes() {
    ComponentRegistry& r = ComponentRegistry::Get();
    r.Register<Camera>();
    r.Register<MeshRenderer>();
    r.Register<LineRenderer>();
    r.Register<ParticleSystem>();
    r.Register<PlaneRenderer>();
}

}  // namespace eng
