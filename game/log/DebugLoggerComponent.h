#pragma once
// The debug logger as a component: set up when created, kept across scene loads.
#include <memory>

#include "engine/core/Component.h"
#include "game/log/DebugLogger.h"
#include "engine/scene/FieldsFwd.h"

namespace game {

class DebugLoggerComponent : public eng::Component {
public:
    static void Describe(eng::Fields<DebugLoggerComponent>& f);

    void OnCreate() override;
    void OnDestroy() override { mLogger.reset(); }

    DebugLogger* Logger() const { return mLogger.get(); }

private:
    std::string m_ApplicationTag;
    ELogLevel m_CurrentLevel = ELogLevel::Debug;
    eng::StackTraceMode m_Info = eng::StackTraceMode::None;
    eng::StackTraceMode m_Warning = eng::StackTraceMode::None;
    eng::StackTraceMode m_Error = eng::StackTraceMode::ScriptOnly;
    std::unique_ptr<DebugLogger> mLogger;
};

}  // namespace game
