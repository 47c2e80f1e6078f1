#pragma once

namespace eng {

// Makes the UI's components known to the component registry under their class names.
void RegisterUiTypes();

}  // namespace eng
