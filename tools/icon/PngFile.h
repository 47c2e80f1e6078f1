#pragma once
// Writes an eng::Image as an 8-bit RGBA PNG file.
#include <string>

#include "engine/media/Image.h"

namespace tools {

// False, with aError saying why, when the file cannot be written.
[[nodiscard]] bool WritePng(const eng::Image& aImage, const std::string& aPath, std::string& aError);

}  // namespace tools
