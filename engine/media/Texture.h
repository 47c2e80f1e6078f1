#pragma once
// A picture that changes over time (the camera's), with a counter that moves
// on every change so that a renderer uploads it again only then.
#include <cstdint>

#include "engine/media/Bitmap.h"

namespace eng {

struct Texture {
    Bitmap image;
    std::uint64_t version = 0;  // 0: nothing yet
};

}  // namespace eng
