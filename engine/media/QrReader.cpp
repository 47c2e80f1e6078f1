#include "engine/media/QrReader.h"

#include <ZXing/ReadBarcode.h>

#include "engine/media/QrPicture.h"

namespace eng {
namespace {

constexpr int MIN_HALVED_SIDE = 240;  // pixels: below this a halved picture's modules are too small to read

void Collect(const ZXing::Barcodes& aBarcodes, int aWidth, int aHeight, std::vector<QrFound>& aOut) {
    for (const ZXing::Barcode& barcode : aBarcodes) {
        if (!barcode.isValid()) continue;
        // The code's own bytes, not the reader's text: that is converted from a
        // guessed character set and, in some versions, cut at the first byte
        // that is not UTF-8, so a code could pass the checks on a part of it.
        const ZXing::ByteArray& bytes = barcode.bytes();
        std::string text(bytes.begin(), bytes.end());
        if (text.size() > MAX_QR_TEXT * 4 || !IsValidUtf8(text)) continue;
        const auto& position = barcode.position();
        float x = 0, y = 0;
        for (int i = 0; i < 4; ++i) {
            x += static_cast<float>(position[i].x);
            y += static_cast<float>(position[i].y);
        }
        aOut.push_back({std::move(text), x / 4 / static_cast<float>(aWidth), y / 4 / static_cast<float>(aHeight)});
    }
}

}  // namespace

std::vector<QrFound> ReadQrCodes(const Bitmap& aImage, const QrReadOptions& aOptions) {
    std::vector<QrFound> found;
    if (aImage.Empty() || aImage.pixels.size() < static_cast<std::size_t>(aImage.width) * static_cast<std::size_t>(aImage.height) * 4)
        return found;
    std::vector<unsigned char> luminance;
    ToLuminance(aImage, luminance);
    // The reader's own inversion is off: it would look at every picture twice,
    // where the inverted pass below runs only after a miss.
    const auto options = ZXing::ReaderOptions()
                             .setFormats(ZXing::BarcodeFormat::QRCode)
                             .setTryHarder(aOptions.tryHarder)
                             .setTryRotate(aOptions.tryHarder)
                             .setTryInvert(false);
    const auto read = [&](const std::vector<unsigned char>& aPixels, int aWidth, int aHeight) {
        Collect(ZXing::ReadBarcodes(ZXing::ImageView(aPixels.data(), aWidth, aHeight, ZXing::ImageFormat::Lum), options), aWidth, aHeight,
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
