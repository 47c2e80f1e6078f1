#pragma once
// Where a frame's drawing commands end up: a window or an off-screen picture.
// Both rasterise the list with the same code (engine/backend/sdl).
#include <string>

#include "engine/math/Vector.h"

namespace eng {

struct DrawList;
struct Bitmap;

class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    // The drawing surface in pixels.
    [[nodiscard]] virtual Vector2 Size() const = 0;
    // Draws the list (clearing first) and shows it where the target shows things.
    virtual void Draw(const DrawList& aList) = 0;
    // The last drawn picture, RGBA; false with the reason when it cannot be read.
    virtual bool ReadPixels(Bitmap& aOut, std::string& aError) = 0;
    // Whether the target can post-process the sky (the edge filter).
    [[nodiscard]] virtual bool SupportsImageEffects() const = 0;
};

}  // namespace eng
