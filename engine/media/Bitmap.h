#pragma once
// A picture in memory: 8-bit RGBA, rows top to bottom, no padding. The common
// currency of pictures between the camera, the QR reader and writer, the
// picture loaders and the renderer's textures.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, R G B A

    Bitmap() = default;
    // A picture of that size filled with one colour (transparent black by default).
    Bitmap(int aWidth, int aHeight, std::uint32_t aRgba = 0) : width(aWidth), height(aHeight) {
        pixels.resize(static_cast<std::size_t>(aWidth) * static_cast<std::size_t>(aHeight) * 4);
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = static_cast<std::uint8_t>(aRgba >> 24);
            pixels[i + 1] = static_cast<std::uint8_t>(aRgba >> 16);
            pixels[i + 2] = static_cast<std::uint8_t>(aRgba >> 8);
            pixels[i + 3] = static_cast<std::uint8_t>(aRgba);
        }
    }

    [[nodiscard]] bool Empty() const { return width <= 0 || height <= 0; }
    // The first of the four bytes of pixel (x, y); no bounds check.
    [[nodiscard]] std::uint8_t* At(int aX, int aY) {
        return pixels.data() + (static_cast<std::size_t>(aY) * static_cast<std::size_t>(width) + static_cast<std::size_t>(aX)) * 4;
    }
    [[nodiscard]] const std::uint8_t* At(int aX, int aY) const { return const_cast<Bitmap*>(this)->At(aX, aY); }
};

}  // namespace eng
