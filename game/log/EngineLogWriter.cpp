#include "game/log/EngineLogWriter.h"

#include <mutex>

#include "engine/core/Log.h"

namespace game {

// The engine may still be calling a listener on another thread when it is
// unsubscribed; the listener reaches the writer only through this bridge,
// which is cut before the writer goes. Recursive: a line may log again.
struct EngineLogWriter::Bridge {
    std::recursive_mutex mutex;
    EngineLogWriter* writer = nullptr;
};

EngineLogWriter::~EngineLogWriter() { UnsubscribeFromEngineLog(); }

void EngineLogWriter::Initialize(ICorvidLogger* aLogger, std::string_view aLogFileName,
                                 std::string_view aLogFileFolderName, bool aAppendDateTimeToLogFileName) {
    if (IsInitialised()) return;
    LogFileWriter::Initialize(aLogger, aLogFileName, aLogFileFolderName, aAppendDateTimeToLogFileName);
    Report(std::string(EXTRACTOR_NAME) + " Init completed!");
}

void EngineLogWriter::SubscribeToEngineLog() {
    if (mBridge) return;
    mBridge = std::make_shared<Bridge>();
    mBridge->writer = this;
    mToken = eng::Log::Subscribe([bridge = mBridge](const eng::LogMessage& aMessage) {
        std::lock_guard lock(bridge->mutex);
        if (bridge->writer) bridge->writer->ReceiveLog(aMessage.text, aMessage.stackTrace, ToLogType(aMessage.level));
    });
}

void EngineLogWriter::UnsubscribeFromEngineLog() {
    if (!mBridge) return;
    eng::Log::Unsubscribe(mToken);
    {
        std::lock_guard lock(mBridge->mutex);  // waits for a call in progress
        mBridge->writer = nullptr;
    }
    mBridge.reset();
}

}  // namespace game
