#define ZX_USE_UTF8 1
#include "engine/media/QrReader.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

void Collect(const ZXing::Results& aResults, int aWidth, int aHeight, std::vector<QrFound>& aOut) {
    for (const ZXing::Result& result : aResults) {
        if (!result.isValid()) continue;
        // The code's own bytes, not the reader's text: that is converted from a
        // guessed character set and, in some versions, cut at the first byte
        // that is not UTF-8, so a code could pass the checks on a part of it.
        const ZXing::ByteArray& bytes = result.bytes();
        std::string text(bytes.begin(), bytes.end());
        if (text.size() > MAX_QR_TEXT * 4 || !IsValidUtf8(text)) continue;
        const auto& position = result.position();
        float x = 0, y = 0;
        for (int i = 0; i < 4; ++i) {
            x += static_cast<float>(position[i].x);
            y += static_cast<float>(position[i].y);
        }
        aOut.push_back({std::move(text), x / 4 / static_cast<float>(aWidth), y / 4 / static_cast<float>(aHeight)});
    }
}

}  // namespace

void ToLuminance(const Bitmap& aImage, std::vector<unsigned char>& aOut) {
    const std::size_t count = static_cast<std::size_t>(aImage.width) * static_cast<std::size_t>(aImage.height);
    aOut.resize(count);
    const std::uint8_t* p = aImage.pixels.data();
    for (std::size_t i = 0; i < count; ++i, p += 4)  // Rec. 601 weights in fixed point
        aOut[i] = static_cast<unsigned char>((p[0] * 306 + p[1] * 601 + p[2] * 117) >> 10);
}

namespace {

// Each pixel's distance from its neighbourhood's mean, in units of the
// neighbourhood's spread, around mid grey: a faint print's few grey levels and
// a glare-washed part of a screen come out at full contrast, as the binarizer
// needs (it takes a block whose levels span too little for blank paper). The
// neighbourhood's figures are taken on 4x4 blocks and spread back smoothly;
// each pixel is first averaged with its neighbours, so noise is not stretched.
void StretchLocalContrast(const std::vector<unsigned char>& aIn, int aWidth, int aHeight, std::vector<unsigned char>& aOut) {
    constexpr int BLOCK = 4;
    const int columns = (aWidth + BLOCK - 1) / BLOCK, rows = (aHeight + BLOCK - 1) / BLOCK;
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
    boxSum(count);
    constexpr float MIN_SPREAD = 3;  // grey levels: flat ground stays flat, not amplified noise
    std::vector<float> mean(cells), gain(cells);
    for (std::size_t i = 0; i < cells; ++i) {
        mean[i] = sum[i] / count[i];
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
            const int left = std::max(0, x - 1), right = std::min(aWidth - 1, x + 1);
            const auto pixel = [&](int aX, int aY) { return static_cast<int>(aIn[static_cast<std::size_t>(aY) * static_cast<std::size_t>(aWidth) + static_cast<std::size_t>(aX)]); };
            const float smooth = static_cast<float>(pixel(left, up) + pixel(x, up) + pixel(right, up) + pixel(left, y) + pixel(x, y) + pixel(right, y) +
                                                    pixel(left, down) + pixel(x, down) + pixel(right, down)) / 9.0f;
            const float v = 128 + (smooth - at(mean)) * at(gain);
            aOut[static_cast<std::size_t>(y) * static_cast<std::size_t>(aWidth) + static_cast<std::size_t>(x)] = static_cast<unsigned char>(std::clamp(v, 0.0f, 255.0f));
        }
    }
}

constexpr int MIN_HALVED_SIDE = 240;  // pixels: below this a halved picture's modules are too small to read

// The picture at half its size, each 2x2 block averaged: a screen's moire and
// a sensor's noise average out, and a large blurred code gets sharper edges.
void Halve(const std::vector<unsigned char>& aIn, int aWidth, int aHeight, std::vector<unsigned char>& aOut) {
    const int width = aWidth / 2, height = aHeight / 2;
    aOut.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = aIn.data() + static_cast<std::size_t>(2 * y) * static_cast<std::size_t>(aWidth) + 2 * static_cast<std::size_t>(x);
            aOut[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                static_cast<unsigned char>((p[0] + p[1] + p[aWidth] + p[aWidth + 1] + 2) / 4);
        }
}

}  // namespace

std::vector<QrFound> ReadQrCodes(const Bitmap& aImage, const QrReadOptions& aOptions) {
    std::vector<QrFound> found;
    if (aImage.Empty() || aImage.pixels.size() < static_cast<std::size_t>(aImage.width) * static_cast<std::size_t>(aImage.height) * 4)
        return found;
    std::vector<unsigned char> luminance;
    ToLuminance(aImage, luminance);
    const auto hints = ZXing::DecodeHints()
                           .setFormats(ZXing::BarcodeFormat::QRCode)
                           .setTryHarder(aOptions.tryHarder)
                           .setTryRotate(aOptions.tryHarder);
    const auto read = [&](const std::vector<unsigned char>& aPixels, int aWidth, int aHeight) {
        Collect(ZXing::ReadBarcodes(ZXing::ImageView(aPixels.data(), aWidth, aHeight, ZXing::ImageFormat::Lum), hints), aWidth, aHeight,
                found);
        return !found.empty();
    };
    try {
        if (read(luminance, aImage.width, aImage.height)) return found;
        std::vector<unsigned char> other;
        if (aOptions.tryInverted) {
            other.resize(luminance.size());
            for (std::size_t i = 0; i < luminance.size(); ++i) other[i] = static_cast<unsigned char>(255 - luminance[i]);
            if (read(other, aImage.width, aImage.height)) return found;
        }
        if (aOptions.tryEnhanced) {
            // Only once the plain reads failed, so a readable code costs nothing more:
            // the local contrast stretched, then the picture halved, as it is and stretched.
            StretchLocalContrast(luminance, aImage.width, aImage.height, other);
            if (read(other, aImage.width, aImage.height)) return found;
            if (aImage.width >= 2 * MIN_HALVED_SIDE && aImage.height >= 2 * MIN_HALVED_SIDE) {
                const int width = aImage.width / 2, height = aImage.height / 2;
                std::vector<unsigned char> halved;
                Halve(luminance, aImage.width, aImage.height, halved);
                if (read(halved, width, height)) return found;
                StretchLocalContrast(halved, width, height, other);
                if (read(other, width, height)) return found;
            }
        }
    } catch (const std::exception&) {
        // The reader reports damaged codes by results; anything thrown is a picture it cannot read.
    }
    return found;
}

}  // namespace eng
