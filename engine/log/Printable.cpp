/*
 * Rewrites a byte string for display in one left-to-right pass. Printable lets Utf8At measure and
 * decode each non-ASCII sequence, Invisible judges the decoded code point, and Escape writes
 * rejected bytes in hex. The helpers keep no state between calls.
 */
#include "engine/log/Printable.h"

#include <cstdint>

namespace eng {
namespace {

// The cast to an unsigned byte matters where char is signed: a negative value would index outside
// HEX.
void Escape(std::string& aOut, std::string_view aBytes) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    for (const char c : aBytes) {
        const auto b = static_cast<std::uint8_t>(c);
        aOut += "\\x";
        aOut += HEX[b >> 4];
        aOut += HEX[b & 0xF];
    }
}

// Length of the valid UTF-8 sequence at aText[aAt] and its code point; 0 when invalid.
std::size_t Utf8At(std::string_view aText, std::size_t aAt, std::uint32_t& aCode) {
    const auto lead = static_cast<std::uint8_t>(aText[aAt]);
    std::size_t length = 0;
    std::uint32_t min = 0;
    // C0 and C1 could only start overlong forms, and F5 upward would exceed 0x10FFFF, so neither
    // counts as a lead byte.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, aCode = lead & 0x1F, min = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, aCode = lead & 0x0F, min = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, aCode = lead & 0x07, min = 0x10000;
    else return 0;
    if (aAt + length > aText.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(aText[aAt + i]);
        if ((next & 0xC0) != 0x80) return 0;
        aCode = (aCode << 6) | (next & 0x3F);
    }
    // Catches what the lead byte lets through: E0 80 80 decodes to 0, below the 0x800 minimum, and
    // surrogates are not characters.
    if (aCode < min || aCode > 0x10FFFF || (aCode >= 0xD800 && aCode <= 0xDFFF)) return 0;
    return length;
}

bool Invisible(std::uint32_t aCode) {
    return (aCode >= 0x80 && aCode <= 0x9F) || aCode == 0xAD || (aCode >= 0x200B && aCode <= 0x200F) ||
           (aCode >= 0x2028 && aCode <= 0x202E) || (aCode >= 0x2060 && aCode <= 0x2064) || aCode == 0xFEFF;
}

}  // namespace

std::string Printable(std::string_view aText) {
    std::string out;
    out.reserve(aText.size());
    for (std::size_t i = 0; i < aText.size();) {
        const auto b = static_cast<std::uint8_t>(aText[i]);
        if (b == '\\') {
            out += "\\\\";
            ++i;
        } else if (b < 0x80) {
            if (b < 0x20 || b == 0x7F) Escape(out, aText.substr(i, 1)); else out += aText[i];
            ++i;
        } else {
            std::uint32_t code = 0;
            const std::size_t length = Utf8At(aText, i, code);
            // Only one byte is consumed, so a good character after a broken lead survives: C3 41
            // becomes \xC3A.
            if (length == 0) {
                Escape(out, aText.substr(i, 1));
                ++i;
                continue;
            }
            if (Invisible(code)) Escape(out, aText.substr(i, length)); else out.append(aText.substr(i, length));
            i += length;
        }
    }
    return out;
}

}  // namespace eng
