#pragma once
// A log file writer for the general application log: it can take every
// engine log message straight from the engine's message event.
#include <cstdint>
#include <memory>

#include "game/log/LogFileWriter.h"

namespace game {

class EngineLogWriter : public LogFileWriter {
public:
    static constexpr std::string_view EXTRACTOR_NAME = "EngineLogWriter";

    using LogFileWriter::LogFileWriter;
    ~EngineLogWriter() override;

    void Initialize(ICorvidLogger* aLogger, std::string_view aLogFileName, std::string_view aLogFileFolderName,
                    bool aAppendDateTimeToLogFileName) override;

    // Receives every engine log message, from whichever thread logs it.
    void SubscribeToEngineLog();
    void UnsubscribeFromEngineLog();
    bool IsSubscribedToEngineLog() const { return mBridge != nullptr; }

private:
    struct Bridge;
    std::shared_ptr<Bridge> mBridge;
    std::uint64_t mToken = 0;
};

}  // namespace game
