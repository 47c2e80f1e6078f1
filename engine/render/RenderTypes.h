#pragma once

namespace eng {

// Makes cameras and renderers known to the component registry under their class names.
void RegisterRenderTypes();

}  // namespace eng
