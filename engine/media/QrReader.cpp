#define ZX_USE_UTF8 1
#include "engine/media/QrReader.h"

#include <ZXing/ReadBarcode.h>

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
    try {
        Collect(ZXing::ReadBarcodes(ZXing::ImageView(luminance.data(), aImage.width, aImage.height, ZXing::ImageFormat::Lum), hints),
                aImage.width, aImage.height, found);
        if (found.empty() && aOptions.tryInverted) {
            for (auto& v : luminance) v = static_cast<unsigned char>(255 - v);
            Collect(ZXing::ReadBarcodes(ZXing::ImageView(luminance.data(), aImage.width, aImage.height, ZXing::ImageFormat::Lum), hints),
                    aImage.width, aImage.height, found);
        }
    } catch (const std::exception&) {
        // The reader reports damaged codes by results; anything thrown is a picture it cannot read.
    }
    return found;
}

}  // namespace eng
