/*
 * Appends values to one byte vector, integers least significant byte first, and each append
 * returns the builder so that a chain of calls reads in byte order. The finished vector is taken
 * through Bytes() or the implicit conversion, and Hex makes it readable for comparing or printing.
 */
#pragma once
// Builds expected byte sequences by hand, independently of the code under test.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class ByteBuilder {
public:
    ByteBuilder& U8(std::uint8_t aValue) {
        mBytes.push_back(aValue);
        return *this;
    }
    // The cast to unsigned keeps the two's complement bits: -2 becomes 0xFFFE and is stored as FE
    // FF.
    ByteBuilder& I16(std::int16_t aValue) { return Le(static_cast<std::uint16_t>(aValue), 2); }
    ByteBuilder& I32(std::int32_t aValue) { return Le(static_cast<std::uint32_t>(aValue), 4); }
    ByteBuilder& I64(std::int64_t aValue) { return Le(static_cast<std::uint64_t>(aValue), 8); }
    // Length byte(s) in 7-bit groups, then the text.
    ByteBuilder& Str(std::string_view aText) {
        std::uint32_t length = static_cast<std::uint32_t>(aText.size());
        // The high bit marks that more length bytes follow. A length of 300 gives AC, then 300 >>
        // 7 = 2 gives 02; an empty text gives a single 00.
        while (length >= 0x80) {
            U8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        U8(static_cast<std::uint8_t>(length));
        return Raw(aText);
    }
    ByteBuilder& Raw(std::string_view aText) {
        mBytes.insert(mBytes.end(), aText.begin(), aText.end());
        return *this;
    }
    ByteBuilder& Raw(const std::vector<std::uint8_t>& aBytes) {
        mBytes.insert(mBytes.end(), aBytes.begin(), aBytes.end());
        return *this;
    }
    // The reference is valid only as long as the builder lives, so copy the bytes when the builder
    // is a temporary.
    const std::vector<std::uint8_t>& Bytes() const { return mBytes; }
    operator const std::vector<std::uint8_t>&() const { return mBytes; }

private:
    ByteBuilder& Le(std::uint64_t aValue, int aCount) {
        for (int i = 0; i < aCount; ++i) mBytes.push_back(static_cast<std::uint8_t>(aValue >> (8 * i)));
        return *this;
    }
    std::vector<std::uint8_t> mBytes;
};

inline std::string Qualified(std::string_view aName) {
    return std::string(aName) + ", Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}

inline std::string Hex(const std::vector<std::uint8_t>& aBytes) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < aBytes.size(); ++i) {
        if (i) out += ' ';
        out += DIGITS[aBytes[i] >> 4];
        out += DIGITS[aBytes[i] & 0xF];
    }
    return out;
}

}  // namespace testing_support
