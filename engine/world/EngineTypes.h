#pragma once

namespace eng {

// Makes the engine's own component and data-asset types (UI, animation,
// camera, colliders) known by name to content; call before content loads. Safe
// to call more than once. Each system folder registers its own (render/
// RenderTypes.h, audio/, ui/, anim/, physics/, media/).
void RegisterEngineTypes();

}  // namespace eng
