/*
 * Prepares grey pictures for reading codes: colour becomes one byte of brightness a pixel, and
 * that plane can then be evened out in contrast or shrunk to half size. Planes are packed without
 * padding, so pixel x, y lies at y * width + x. The contrast and halving steps read their input
 * while writing, so the output must be a different vector.
 */
#include "engine/media/QrPicture.h"

#include <algorithm>
#include <cmath>

namespace eng {

void ToLuminance(const Bitmap& aImage, std::vector<unsigned char>& aOut) {
    const std::size_t count = static_cast<std::size_t>(aImage.width) * static_cast<std::size_t>(aImage.height);
    aOut.resize(count);
    const std::uint8_t* p = aImage.pixels.data();
    for (std::size_t i = 0; i < count; ++i, p += 4)  // Rec. 601 weights in fixed point
        aOut[i] = static_cast<unsigned char>((p[0] * 306 + p[1] * 601 + p[2] * 117) >> 10);
}

// The binarizers take a block whose levels span too little for blank paper, so
// a faint code needs this. The neighbourhood's figures are taken on 4x4 blocks
// and spread back smoothly; each pixel is first averaged with its neighbours,
// so noise is not stretched.
void StretchLocalContrast(const std::vector<unsigned char>& aIn, int aWidth, int aHeight, std::vector<unsigned char>& aOut) {
    constexpr int BLOCK = 4;
    // Rounded up, so a width of 10 gives 3 columns, the last with only 2 pixels a row; count
    // records how many each block really has.
    const int columns = (aWidth + BLOCK - 1) / BLOCK, rows = (aHeight + BLOCK - 1) / BLOCK;
    // For 640x480 this is 480 / 64 = 7, a window of 15 blocks or 60 pixels a side.
    const int radius = std::clamp(std::min(aWidth, aHeight) / (16 * BLOCK), 1, 32);  // in blocks
    const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    std::vector<float> sum(cells, 0), squares(cells, 0), count(cells, 0);
    for (int y = 0; y < aHeight; ++y) {
        const unsigned char* row = aIn.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(aWidth);
        const std::size_t cellRow = static_cast<std::size_t>(y / BLOCK) * static_cast<std::size_t>(columns);
        for (int x = 0; x < aWidth; ++x) {
            const float v = row[x];
            sum[cellRow + static_cast<std::size_t>(x / BLOCK)] += v;
            squares[cellRow + static_cast<std::size_t>(x / BLOCK)] += v * v;
            count[cellRow + static_cast<std::size_t>(x / BLOCK)] += 1;
        }
    }
    // Box sums over (2 radius + 1)^2 blocks, rows then columns, cut at the edges.
    const auto boxSum = [&](std::vector<float>& aGrid) {
        // Two passes add at most 2 * 15 values a block at radius 7, where the whole square would
        // take 225.
        std::vector<float> across(cells);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) {
                float total = 0;
                for (int k = std::max(0, x - radius); k <= std::min(columns - 1, x + radius); ++k)
                    total += aGrid[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(k)];
                across[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x)] = total;
            }
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) {
                float total = 0;
                for (int k = std::max(0, y - radius); k <= std::min(rows - 1, y + radius); ++k)
                    total += across[static_cast<std::size_t>(k) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x)];
                aGrid[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x)] = total;
            }
    };
    boxSum(sum);
    boxSum(squares);
    // Count goes through the same sums, so windows cut at an edge are still divided by their true
    // number of pixels.
    boxSum(count);
    constexpr float MIN_SPREAD = 3;  // grey levels: flat ground stays flat, not amplified noise
    std::vector<float> mean(cells), gain(cells);
    for (std::size_t i = 0; i < cells; ++i) {
        mean[i] = sum[i] / count[i];
        // The spread is the standard deviation, from the mean square less the squared mean. Float
        // rounding can take that difference below zero, where the root would be NaN, hence the
        // inner max. A spread of 10 gives gain 6, so a pixel 10 above the mean lands at 188; the
        // floor of 3 caps the gain at 20.
        gain[i] = 60 / std::max(std::sqrt(std::max(0.0f, squares[i] / count[i] - mean[i] * mean[i])), MIN_SPREAD);
    }
    aOut.resize(aIn.size());
    for (int y = 0; y < aHeight; ++y) {
        // Bilinear between block centres.
        const float fy = std::clamp((static_cast<float>(y) + 0.5f) / BLOCK - 0.5f, 0.0f, static_cast<float>(rows - 1));
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, rows - 1);
        const float ay = fy - static_cast<float>(y0);
        const int up = std::max(0, y - 1), down = std::min(aHeight - 1, y + 1);
        for (int x = 0; x < aWidth; ++x) {
            const float fx = std::clamp((static_cast<float>(x) + 0.5f) / BLOCK - 0.5f, 0.0f, static_cast<float>(columns - 1));
            const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, columns - 1);
            const float ax = fx - static_cast<float>(x0);
            const auto at = [&](const std::vector<float>& aGrid) {
                const auto cell = [&](int aX, int aY) { return aGrid[static_cast<std::size_t>(aY) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(aX)]; };
                return (cell(x0, y0) * (1 - ax) + cell(x1, y0) * ax) * (1 - ay) + (cell(x0, y1) * (1 - ax) + cell(x1, y1) * ax) * ay;
            };
            // At an edge the border pixel stands in for its missing neighbour, so the sum keeps
            // nine terms; a corner pixel counts four times.
            const int left = std::max(0, x - 1), right = std::min(aWidth - 1, x + 1);
            const auto pixel = [&](int aX, int aY) { return static_cast<int>(aIn[static_cast<std::size_t>(aY) * static_cast<std::size_t>(aWidth) + static_cast<std::size_t>(aX)]); };
            const float smooth = static_cast<float>(pixel(left, up) + pixel(x, up) + pixel(right, up) + pixel(left, y) + pixel(x, y) + pixel(right, y) +
                                                    pixel(left, down) + pixel(x, down) + pixel(right, down)) / 9.0f;
            const float v = 128 + (smooth - at(mean)) * at(gain);
            // Clamped before the cast, since converting a float outside the byte's range is
            // undefined.
            aOut[static_cast<std::size_t>(y) * static_cast<std::size_t>(aWidth) + static_cast<std::size_t>(x)] = static_cast<unsigned char>(std::clamp(v, 0.0f, 255.0f));
        }
    }
}

// A screen's moire and a sensor's noise average out, and a large blurred code
// gets sharper edges.
void Halve(const std::vector<unsigned char>& aIn, int aWidth, int aHeight, std::vector<unsigned char>& aOut) {
    // An odd last column or row is left out: 5x5 becomes 2x2, which keeps p[aWidth + 1] inside the
    // input.
    const int width = aWidth / 2, height = aHeight / 2;
    aOut.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = aIn.data() + static_cast<std::size_t>(2 * y) * static_cast<std::size_t>(aWidth) + 2 * static_cast<std::size_t>(x);
            // Adding 2 rounds to nearest: 10, 11, 11, 11 give 45 / 4 = 11, where 43 / 4 would give
            // 10.
            aOut[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                static_cast<unsigned char>((p[0] + p[1] + p[aWidth] + p[aWidth + 1] + 2) / 4);
        }
}

}  // namespace eng
