#pragma once
// A free-standing writer for the general application log, fed by the engine log.
#include <string_view>

#include "game/log/EngineLogWriter.h"
#include "game/log/LogFileWriterComponent.h"

namespace eng {
class SceneObject;
class World;
}  // namespace eng

namespace game {

class EngineLogWriterComponent : public LogFileWriterComponent {
public:
    static constexpr std::string_view OBJECT_NAME = "EngineLogWriter";

    // A new object carrying the writer, initialised, under aParent when given
    // (else kept across scene loads), enabled and subscribed to the engine log.
    static EngineLogWriterComponent* CreateInstance(eng::World& aWorld, ICorvidLogger* aLogger,
                                                    eng::SceneObject* aParent, std::string_view aLogFileName,
                                                    std::string_view aLogFileFolderName,
                                                    bool aAppendDateTimeToLogFileName);

    void OnDestroy() override;

    EngineLogWriter& EngineWriter() { return static_cast<EngineLogWriter&>(Writer()); }

protected:
    std::shared_ptr<LogFileWriter> MakeWriter() override;
};

}  // namespace game
