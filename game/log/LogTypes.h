#pragma once
// Kinds of log line shared by the toolkit loggers.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/log/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldsFwd.h"

namespace eng {
class Object;
}

namespace game {

enum class ELogFilterType : int { Assertion = 0, Error = 1, Exception = 2, Warning = 3, SimpleLog = 4, AppFlow = 5, count = 6 };

// The five kinds of engine log message, in the engine's order.
enum class ELogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

std::string_view ToString(ELogFilterType aType);
std::string_view ToString(ELogType aType);

// The kind of an engine log message of a level.
constexpr ELogType ToLogType(eng::LogLevel aLevel) {
    switch (aLevel) {
        case eng::LogLevel::Info: return ELogType::Log;
        case eng::LogLevel::Warning: return ELogType::Warning;
        case eng::LogLevel::Error: return ELogType::Error;
    }
    return ELogType::Log;
}

// A filter type's key in a configuration and its bit in the enabled set.
constexpr std::uint32_t BitFlagOf(ELogFilterType aType) {
    return std::uint32_t{1} << (static_cast<std::uint32_t>(aType) % 32u);
}

}  // namespace game

// Authored by name as well as by number.
template <>
struct eng::EnumNames<game::ELogFilterType> {
    static const std::vector<std::string_view>& Get();
};

namespace game {

// Values for the format items of a log line.
using LogArgs = std::vector<eng::FormatArg>;

}  // namespace game
