#pragma once
// Reading QR codes from a picture (ZXing-C++). Only texts come out: a payload
// is outside input and is never trusted beyond the checks its user makes.
#include <string>
#include <vector>

#include "engine/media/Bitmap.h"
#include "engine/media/QrPicture.h"  // ToLuminance, for the callers that had it here

namespace eng {

// The longest text a QR code can carry (numeric mode of the largest version).
inline constexpr std::size_t MAX_QR_TEXT = 7089;

struct QrFound {
    std::string text;    // the code's bytes, UTF-8
    float centerX = 0;   // the code's centre, as a fraction of the picture's width
    float centerY = 0;   // and height
};

struct QrReadOptions {
    bool tryInverted = true;  // also look for light-on-dark codes when none is found
    bool tryHarder = false;   // slower, finds smaller and more damaged codes
    bool tryEnhanced = true;  // when none is found: local contrast stretched, and the picture halved
};

// Every QR code found in the picture, in the reader's order. A code's text is
// its bytes as they are (a character-set mark is not followed): codes whose
// bytes are not UTF-8 are left out whole, where the browser's reader does too.
[[nodiscard]] std::vector<QrFound> ReadQrCodes(const Bitmap& aImage, const QrReadOptions& aOptions = {});
// Whether the bytes are well-formed UTF-8.
[[nodiscard]] bool IsValidUtf8(const std::string& aText);

}  // namespace eng
