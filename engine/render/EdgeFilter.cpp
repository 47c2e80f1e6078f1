/*
 * Darkens the top rows of a picture and blends white over them where brightness changes sharply.
 * The brightness is copied to a buffer of its own first, because the second pass overwrites pixels
 * whose neighbours still need the old values.
 */
#include "engine/render/EdgeFilter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/media/Bitmap.h"

namespace eng {

void ApplyEdgeFilter(Bitmap& aImage, int aHeight, float aStrength) {
    const int w = aImage.width, h = std::min(aHeight, aImage.height);
    // A picture under three pixels either way is left unchanged.
    if (w < 3 || h < 3) return;
    std::vector<float> luma(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = aImage.At(x, y);
            luma[static_cast<std::size_t>(y) * w + x] = (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f;
        }
    // Coordinates past the border repeat the nearest pixel, so the frame itself does not show up
    // as an edge.
    auto L = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1), y = std::clamp(y, 0, h - 1);
        return luma[static_cast<std::size_t>(y) * w + x];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float gx = L(x + 1, y - 1) + 2 * L(x + 1, y) + L(x + 1, y + 1) - L(x - 1, y - 1) - 2 * L(x - 1, y) -
                             L(x - 1, y + 1);
            const float gy = L(x - 1, y + 1) + 2 * L(x, y + 1) + L(x + 1, y + 1) - L(x - 1, y - 1) - 2 * L(x, y - 1) -
                             L(x + 1, y - 1);
            // A straight black-to-white step sums to 1 + 2 + 1 = 4, which the 0.25 brings back to
            // 1.
            const float edge = std::min(1.0f, std::sqrt(gx * gx + gy * gy) * 0.25f * aStrength);
            std::uint8_t* p = aImage.At(x, y);
            // In a flat area a value of 200 becomes 120; at a full edge any value becomes 255.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>(std::min(255.0f, p[c] * 0.6f * (1 - edge) + 255.0f * edge));
        }
}

}  // namespace eng
