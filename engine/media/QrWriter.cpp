/*
 * Checks a text, has a library turn it into modules, and paints modules as a picture. The library
 * is chosen when compiling; both writers take the same arguments and expect a text that is not
 * empty and is valid UTF-8, so the checks come first.
 */
#include "engine/media/QrWriter.h"

#include "engine/media/QrReader.h"

#if defined(SKYHUNT_QR_WRITER_QRCODEGEN)
#include "engine/media/QrWriterQrcodegen.h"
#else
#include "engine/media/QrWriterZxing.h"
#endif

namespace eng {

std::optional<QrMatrix> EncodeQr(const std::string& aText, QrErrorCorrection aLevel, std::string& aError) {
    if (aText.empty()) {
        aError = "an empty text has no code";
        return std::nullopt;
    }
    // A writer would drop the bytes it cannot convert and carry another text.
    if (!IsValidUtf8(aText)) {
        aError = "the text is not valid UTF-8";
        return std::nullopt;
    }
#if defined(SKYHUNT_QR_WRITER_QRCODEGEN)
    return EncodeQrQrcodegen(aText, aLevel, aError);
#else
    return EncodeQrZxing(aText, aLevel, aError);
#endif
}

Bitmap RenderQr(const QrMatrix& aMatrix, int aModulePixels, int aQuietZone) {
    // 21 modules with a quiet zone of 4 at 8 pixels each make 29 * 8 = 232 pixels.
    const int side = (aMatrix.size + 2 * aQuietZone) * aModulePixels;
    Bitmap image(side, side, 0xffffffff);
    for (int y = 0; y < aMatrix.size; ++y)
        for (int x = 0; x < aMatrix.size; ++x) {
            if (!aMatrix.IsDark(x, y)) continue;
            for (int dy = 0; dy < aModulePixels; ++dy) {
                std::uint8_t* p = image.At((x + aQuietZone) * aModulePixels, (y + aQuietZone) * aModulePixels + dy);
                // Only the colour bytes are cleared; alpha keeps the 255 of the white fill.
                for (int dx = 0; dx < aModulePixels; ++dx, p += 4) p[0] = p[1] = p[2] = 0;
            }
        }
    return image;
}

}  // namespace eng
