#pragma once
// The log file writer as a component: its flushing routine runs at the end of
// every frame while the object is active, and destruction writes what is left.
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/log/LogFileWriter.h"

namespace game {

class LogFileWriterComponent : public eng::Component {
public:
    void OnEnable() override;
    void OnDestroy() override;

    void Initialize(ICorvidLogger* aLogger, std::string_view aLogFileName, std::string_view aLogFileFolderName,
                    bool aAppendDateTimeToLogFileName);

    LogFileWriter& Writer() { return *SharedWriter(); }
    // Shared with the logger that asked for it, so neither outlives the other's use.
    const std::shared_ptr<LogFileWriter>& SharedWriter();

protected:
    virtual std::shared_ptr<LogFileWriter> MakeWriter();

private:
    eng::Routine FlushRoutine();

    std::shared_ptr<LogFileWriter> mWriter;
    eng::RoutineHandle mRoutine;
};

}  // namespace game
