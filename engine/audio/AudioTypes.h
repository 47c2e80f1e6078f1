#pragma once

namespace eng {

// Makes audio sources and listeners known to the component registry under their class names.
void RegisterAudioTypes();

}  // namespace eng
