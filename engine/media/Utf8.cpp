// The UTF-8 check of QrReader.h, apart from the reader so that every QR
// library (and the browser's reader) shares it.
#include <cstddef>
#include <cstdint>

#include "engine/media/QrReader.h"

namespace eng {

bool IsValidUtf8(const std::string& aText) {
    const auto* s = reinterpret_cast<const unsigned char*>(aText.data());
    const std::size_t n = aText.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        std::size_t length;
        std::uint32_t code;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xe0) == 0xc0) { length = 2; code = c & 0x1f; }
        else if ((c & 0xf0) == 0xe0) { length = 3; code = c & 0x0f; }
        else if ((c & 0xf8) == 0xf0) { length = 4; code = c & 0x07; }
        else return false;
        if (i + length > n) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xc0) != 0x80) return false;
            code = (code << 6) | (s[i + k] & 0x3f);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((length == 2 && code < 0x80) || (length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
            (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff)
            return false;
        i += length;
    }
    return true;
}

}  // namespace eng
