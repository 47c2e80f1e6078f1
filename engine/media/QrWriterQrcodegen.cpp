#include "engine/media/QrWriterQrcodegen.h"

#include <qrcodegen/qrcodegen.hpp>

#include <vector>

namespace eng {
namespace {

// The ECI assignment number of UTF-8.
constexpr long ECI_UTF8 = 26;

qrcodegen::QrCode::Ecc EccOf(QrErrorCorrection aLevel) {
    switch (aLevel) {
        case QrErrorCorrection::Low: return qrcodegen::QrCode::Ecc::LOW;
        case QrErrorCorrection::Medium: return qrcodegen::QrCode::Ecc::MEDIUM;
        case QrErrorCorrection::Quartile: return qrcodegen::QrCode::Ecc::QUARTILE;
        case QrErrorCorrection::High: return qrcodegen::QrCode::Ecc::HIGH;
    }
    return qrcodegen::QrCode::Ecc::MEDIUM;
}

}  // namespace

std::optional<QrMatrix> EncodeQrQrcodegen(const std::string& aText, QrErrorCorrection aLevel, std::string& aError) {
    try {
        // As the ZXing writer does: one segment in the densest mode that holds the
        // whole text; texts beyond ASCII in bytes marked as UTF-8.
        std::vector<qrcodegen::QrSegment> segments;
        if (IsPlainAscii(aText)) {
            segments = qrcodegen::QrSegment::makeSegments(aText.c_str());
        } else {
            segments.push_back(qrcodegen::QrSegment::makeEci(ECI_UTF8));
            segments.push_back(qrcodegen::QrSegment::makeBytes(std::vector<std::uint8_t>(aText.begin(), aText.end())));
        }
        // Without the library's boost, the level asked for is the level given (as with ZXing).
        const qrcodegen::QrCode code = qrcodegen::QrCode::encodeSegments(
            segments, EccOf(aLevel), qrcodegen::QrCode::MIN_VERSION, qrcodegen::QrCode::MAX_VERSION, -1, false);
        return MakeQrMatrix(code.getSize(), [&](int aX, int aY) { return code.getModule(aX, aY); });
    } catch (const std::exception& e) {
        aError = std::string("the text does not fit in a QR code (") + e.what() + ")";
        return std::nullopt;
    }
}

}  // namespace eng
