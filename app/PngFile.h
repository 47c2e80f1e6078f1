#pragma once
// Writing pictures as PNG files.
#include <string>

#include "engine/media/Image.h"

namespace app {

// Writes aImage as an 8-bit RGBA PNG; false with the reason in aError.
[[nodiscard]] bool WritePng(const std::string& aPath, const eng::Image& aImage, std::string& aError);

}  // namespace app
