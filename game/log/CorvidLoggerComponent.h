#pragma once
// The filtered logger as a component. It subscribes to the engine log when
// created; with an authored filter asset it initialises itself, otherwise
// Initialize must be called with one. File writers become child objects.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/log/CorvidLogger.h"
#include "game/log/LogFilter.h"
#include "engine/scene/Fields.h"

namespace game {

class LogFileWriterComponent;

class CorvidLoggerComponent : public eng::Component {
public:
    static void Describe(eng::Fields<CorvidLoggerComponent>& f) {
        f.Field("m_IsLogEnabled", &CorvidLoggerComponent::m_IsLogEnabled);
        f.Field("m_LogFilter", &CorvidLoggerComponent::m_LogFilter);
    }

    void OnCreate() override;
    void OnDestroy() override;

    void Initialize(BracketTagFormatUtility* aBracketTagFormatHelper, ILogFilter* aLogFilter);
    CorvidLogger& Logger();

private:
    bool m_IsLogEnabled = true;
    const LogFilter* m_LogFilter = nullptr;
    std::unique_ptr<LogFilter> mLogFilter;  // m_LogFilter's copy, which the logger switches
    std::unique_ptr<CorvidLogger> mLogger;
};

}  // namespace game
