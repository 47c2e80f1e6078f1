/*
 * Turns the two log enums into text: a name table for authored fields, and two switches for code
 * that has a value in hand. The filter names stand in both the table and a switch, so a new filter
 * type needs an entry in each.
 */
#include "game/log/LogTypes.h"

const std::vector<std::string_view>& eng::EnumNames<game::ELogFilterType>::Get() {
    // Order must follow the enum values: index 3 is "Warning" because ELogFilterType::Warning is
    // 3.
    static const std::vector<std::string_view> names = {"Assertion", "Error",   "Exception", "Warning",
                                                        "SimpleLog", "AppFlow", "count"};
    return names;
}

namespace game {

std::string_view ToString(ELogFilterType aType) {
    switch (aType) {
        case ELogFilterType::Assertion: return "Assertion";
        case ELogFilterType::Error: return "Error";
        case ELogFilterType::Exception: return "Exception";
        case ELogFilterType::Warning: return "Warning";
        case ELogFilterType::SimpleLog: return "SimpleLog";
        case ELogFilterType::AppFlow: return "AppFlow";
        case ELogFilterType::count: return "count";
    }
    return "Unknown";
}

std::string_view ToString(ELogType aType) {
    switch (aType) {
        case ELogType::Error: return "Error";
        case ELogType::Assert: return "Assert";
        case ELogType::Warning: return "Warning";
        case ELogType::Log: return "Log";
        case ELogType::Exception: return "Exception";
    }
    return "Unknown";
}

}  // namespace game
