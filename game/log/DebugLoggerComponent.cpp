/*
 * Builds a DebugLogger from the component's fields on creation and names the values of the two
 * enums among them. The settings are copied once, so later field changes don't reach the running
 * logger.
 */
#include "game/log/DebugLoggerComponent.h"

#include "engine/world/World.h"
#include "engine/scene/Fields.h"

template <>
struct eng::EnumNames<game::ELogLevel> {
    static const std::vector<std::string_view>& Get() {
        // Position equals enum value: names[2] is "Warning", as ELogLevel::Warning is 2.
        static const std::vector<std::string_view> names = {"None", "Error", "Warning", "Info", "Debug"};
        return names;
    }
};

template <>
struct eng::EnumNames<eng::StackTraceMode> {
    static const std::vector<std::string_view>& Get() {
        static const std::vector<std::string_view> names = {"None", "ScriptOnly", "Full"};
        return names;
    }
};

namespace game {

void DebugLoggerComponent::Describe(eng::Fields<DebugLoggerComponent>& f) {
    f.Field("m_ApplicationTag", &DebugLoggerComponent::m_ApplicationTag);
    f.Field("m_CurrentLevel", &DebugLoggerComponent::m_CurrentLevel);
    f.Field("m_Info", &DebugLoggerComponent::m_Info);
    f.Field("m_Warning", &DebugLoggerComponent::m_Warning);
    f.Field("m_Error", &DebugLoggerComponent::m_Error);
}

void DebugLoggerComponent::OnCreate() {
    // Filled by position: the three stack-trace modes share a type, so swapping them would still
    // compile.
    DebugLogger::Settings settings{m_ApplicationTag, m_CurrentLevel, m_Info, m_Warning, m_Error};
    // The clock captures this, so the logger must not outlive the component; OnDestroy resets it.
    mLogger = std::make_unique<DebugLogger>(std::move(settings), [this] { return GetWorld().GetClock().Now(); });
    if (!GetObject().GetParent()) GetWorld().MarkSurvivesSceneLoads(&GetObject());
}

}  // namespace game
