#pragma once
// The save fixtures in tests/data, made by make_save_fixtures.py from the
// documented layout (not by the game's writer).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FileSystem.h"

namespace testing_support {

inline constexpr const char* FIXTURE_PASS_KEY = "fixture-pass-key";

inline std::string FixturePath(const std::string& aName) { return std::string(SKYHUNT_TEST_DATA) + "/" + aName; }

inline std::vector<std::uint8_t> Fixture(const std::string& aName) {
    return eng::FileSystem::Native().ReadAll(FixturePath(aName));
}

// The plain content of the version 2 fixture (its plain file without the 4-byte container header).
inline std::vector<std::uint8_t> FixtureContentV2() {
    const auto file = Fixture("save_v2_plain.foo");
    return {file.begin() + 4, file.end()};
}

}  // namespace testing_support
