#pragma once
// Writing QR codes (ZXing-C++ or qrcodegen, SKYHUNT_QR_WRITER): a text to its grid of modules, and that grid to
// a picture with the quiet zone scanners need around it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/Bitmap.h"

namespace eng {

// How much of a code may be lost and still read: about 7, 15, 25 and 30 percent.
enum class QrErrorCorrection : std::uint8_t { Low, Medium, Quartile, High };

// Medium suits a code shown on a phone screen: the picture is sharp and evenly
// lit, so fewer and larger modules (easier to focus on) beat more redundancy,
// and 15 percent still covers a reflection spot. Printed codes use Quartile.
inline constexpr QrErrorCorrection SCREEN_QR_ERROR_CORRECTION = QrErrorCorrection::Medium;
inline constexpr QrErrorCorrection PRINT_QR_ERROR_CORRECTION = QrErrorCorrection::Quartile;
// The quiet zone, in modules, that the standard asks for on each side.
inline constexpr int QR_QUIET_ZONE = 4;

struct QrMatrix {
    int size = 0;                        // modules a side, without quiet zone
    std::vector<std::uint8_t> modules;   // size * size, 1 = dark, rows top to bottom

    [[nodiscard]] bool IsDark(int aX, int aY) const { return modules[static_cast<std::size_t>(aY) * static_cast<std::size_t>(size) + static_cast<std::size_t>(aX)] != 0; }
};

// Whether a text is all ASCII: the writers put it in a code without a character-set mark.
[[nodiscard]] inline bool IsPlainAscii(const std::string& aText) {
    for (const unsigned char c : aText)
        if (c >= 0x80) return false;
    return true;
}

// A grid of aSize modules a side from a library's aIsDark(x, y).
template <class IsDark>
[[nodiscard]] QrMatrix MakeQrMatrix(int aSize, IsDark aIsDark) {
    QrMatrix matrix;
    matrix.size = aSize;
    matrix.modules.resize(static_cast<std::size_t>(aSize) * static_cast<std::size_t>(aSize));
    for (int y = 0; y < aSize; ++y)
        for (int x = 0; x < aSize; ++x)
            matrix.modules[static_cast<std::size_t>(y) * static_cast<std::size_t>(aSize) + static_cast<std::size_t>(x)] =
                aIsDark(x, y) ? 1 : 0;
    return matrix;
}

// The code of a UTF-8 text; empty with the reason in aError (too long for any code, not UTF-8).
[[nodiscard]] std::optional<QrMatrix> EncodeQr(const std::string& aText, QrErrorCorrection aLevel, std::string& aError);
// The code as a picture: black modules of aModulePixels on white, with a quiet zone of aQuietZone modules.
[[nodiscard]] Bitmap RenderQr(const QrMatrix& aMatrix, int aModulePixels, int aQuietZone = QR_QUIET_ZONE);

}  // namespace eng
