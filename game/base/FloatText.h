#pragma once
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace game {

// The shortest text that reads back as the same float: "0.5", "2", "0.1".
inline std::string FloatText(float aValue) {
    std::array<char, 32> text{};
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto result = std::to_chars(text.data(), text.data() + text.size(), aValue);
    return std::string(text.data(), result.ptr);
#else
    // The browser's older library has no float to_chars: the fewest digits that read back.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text.data(), text.size(), "%.*g", digits, static_cast<double>(aValue));
        if (std::strtof(text.data(), nullptr) == aValue) break;
    }
    return std::string(text.data());
#endif
}

}  // namespace game
