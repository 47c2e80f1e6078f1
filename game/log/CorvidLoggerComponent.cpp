#include "game/log/CorvidLoggerComponent.h"

#include "engine/world/World.h"
#include "game/log/LogFileWriterComponent.h"
#include "game/log/LogFilter.h"

namespace game {

CorvidLogger& CorvidLoggerComponent::Logger() {
    if (!mLogger) {
        mLogger = std::make_unique<CorvidLogger>(GetWorld().PersistentDataPath());
        // The logger switches filters at run time: its own copy, never the shared asset.
        if (m_LogFilter) mLogFilter = m_LogFilter->Clone();
        mLogger->SetAuthoredLogFilter(mLogFilter.get());
        mLogger->SetAuthoredLogEnabled(m_IsLogEnabled);
        mLogger->SetClock([this] {
            const eng::Time& time = GetWorld().GetTime();
            return LogTime{time.frameCount, static_cast<float>(time.realtimeSinceStartup)};
        });
        mLogger->SetWriterFactory([this](const LogFilterData& aFilter) {
            eng::SceneObject* child = GetWorld().CreateObject(aFilter.Name(), &GetObject());
            return child->AddComponent<LogFileWriterComponent>()->SharedWriter();
        });
    }
    return *mLogger;
}

void CorvidLoggerComponent::OnCreate() {
    Logger();  // subscribes to the engine log now
    if (m_LogFilter) Initialize(nullptr, nullptr);
}

void CorvidLoggerComponent::Initialize(BracketTagFormatUtility* aBracketTagFormatHelper, ILogFilter* aLogFilter) {
    Logger().Initialize(aBracketTagFormatHelper, aLogFilter);
    if (!GetObject().GetParent()) GetWorld().MarkSurvivesSceneLoads(&GetObject());
}

void CorvidLoggerComponent::OnDestroy() {
    // The logger writes its writers' last lines before it goes.
    mLogger.reset();
}

}  // namespace game
