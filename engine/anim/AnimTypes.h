#pragma once

namespace eng {

// Makes the animator and its controllers known to the component registry under their class names.
void RegisterAnimTypes();

}  // namespace eng
