#pragma once
#include <array>
#include <charconv>
#include <string>

namespace game {

// The shortest text that reads back as the same float: "0.5", "2", "0.1".
inline std::string FloatText(float aValue) {
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), aValue);
    return std::string(text.data(), result.ptr);
}

}  // namespace game
