#include "engine/media/QrWriterZxing.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

namespace eng {
namespace {

// The writer's error-correction scale runs 0..8, two steps a level.
int WriterLevel(QrErrorCorrection aLevel) { return 1 + 2 * static_cast<int>(aLevel); }

}  // namespace

std::optional<QrMatrix> EncodeQrZxing(const std::string& aText, QrErrorCorrection aLevel, std::string& aError) {
    try {
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        writer.setMargin(0).setEccLevel(WriterLevel(aLevel));
        // Plain ASCII goes without a character-set mark, which every reader understands;
        // other texts are marked as UTF-8 so that they read back exactly.
        if (!IsPlainAscii(aText)) writer.setEncoding(ZXing::CharacterSet::UTF8);
        const ZXing::BitMatrix bits = writer.encode(aText, 0, 0);
        return MakeQrMatrix(bits.width(), [&](int aX, int aY) { return bits.get(aX, aY); });
    } catch (const std::exception& e) {
        aError = std::string("the text does not fit in a QR code (") + e.what() + ")";
        return std::nullopt;
    }
}

}  // namespace eng
