#pragma once
// Floating-point text conversions and bit casts that also build with the
// browser toolchain's older C++ library, which lacks std::bit_cast and the
// floating-point std::to_chars / std::from_chars. With a full library these
// are the standard functions; otherwise the C library's exact printf and
// strtod, held to the same grammar and results.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>
#if __has_include(<bit>)
#include <bit>
#endif

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define SKYHUNT_FLOAT_CHARCONV 1
#endif

namespace eng {

// std::bit_cast: the same bits seen as another type of the same size.
template <class To, class From>
[[nodiscard]] To BitCast(const From& aFrom) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                  "BitCast needs trivially copyable types of one size");
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(aFrom);
#else
    To to;
    std::memcpy(&to, &aFrom, sizeof(To));
    return to;
#endif
}

// std::from_chars for float or double (chars_format::general).
template <class T>
std::from_chars_result FromChars(const char* aFirst, const char* aLast, T& aValue) {
    static_assert(std::is_floating_point_v<T>, "FromChars is for float and double");
#ifdef SKYHUNT_FLOAT_CHARCONV
    return std::from_chars(aFirst, aLast, aValue);
#else
    // from_chars takes no leading space, plus sign or hexadecimal form; strtod would.
    const std::string text(aFirst, aLast);
    const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= sign || text[sign] == '+' || text[sign] == ' ' || text[sign] == '\t' || text[sign] == '\n' ||
        text.find_first_of("xXpP") != std::string::npos)
        return {aFirst, std::errc::invalid_argument};
    char* end = nullptr;
    const T value = std::is_same_v<T, float> ? static_cast<T>(std::strtof(text.c_str(), &end))
                                             : static_cast<T>(std::strtod(text.c_str(), &end));
    if (end == text.c_str()) return {aFirst, std::errc::invalid_argument};
    aValue = value;
    return {aFirst + (end - text.c_str()), std::errc()};
#endif
}

// std::to_chars for float or double, shortest round-trip digits in the given
// format (scientific or general).
template <class T>
std::to_chars_result ToChars(char* aFirst, char* aLast, T aValue, std::chars_format aFormat) {
    static_assert(std::is_floating_point_v<T>, "ToChars is for float and double");
#ifdef SKYHUNT_FLOAT_CHARCONV
    return std::to_chars(aFirst, aLast, aValue, aFormat);
#else
    char text[64];
    const char conversion = aFormat == std::chars_format::scientific ? 'e' : 'g';
    const int most = std::is_same_v<T, float> ? 9 : 17;
    for (int digits = 1; digits <= most; ++digits) {
        const int precision = conversion == 'e' ? digits - 1 : digits;
        std::snprintf(text, sizeof text, conversion == 'e' ? "%.*e" : "%.*g", precision, static_cast<double>(aValue));
        const bool same = std::is_same_v<T, float> ? std::strtof(text, nullptr) == static_cast<float>(aValue)
                                                   : std::strtod(text, nullptr) == static_cast<double>(aValue);
        if (same) break;
    }
    const std::size_t length = std::strlen(text);
    if (static_cast<std::size_t>(aLast - aFirst) < length) return {aLast, std::errc::value_too_large};
    std::memcpy(aFirst, text, length);
    return {aFirst + length, std::errc()};
#endif
}

// std::to_chars with chars_format::fixed and a precision (exact digits).
inline std::to_chars_result ToCharsFixed(char* aFirst, char* aLast, double aValue, int aPrecision) {
#ifdef SKYHUNT_FLOAT_CHARCONV
    return std::to_chars(aFirst, aLast, aValue, std::chars_format::fixed, aPrecision);
#else
    const int length = std::snprintf(aFirst, static_cast<std::size_t>(aLast - aFirst), "%.*f", aPrecision, aValue);
    if (length < 0 || length >= aLast - aFirst) return {aLast, std::errc::value_too_large};
    return {aFirst + length, std::errc()};
#endif
}

}  // namespace eng
