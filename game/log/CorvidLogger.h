#pragma once
// The toolkit's filtered logger: lines go to the engine log through typed
// filters that add time stamps, colour tags and per-filter log files. It also
// forwards every engine log message to one static listener.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "game/log/BracketTagFormatUtility.h"
#include "game/log/ICorvidLogger.h"
#include "game/log/LogFilterData.h"

namespace game {

class LogFileWriter;
class LogFilter;

class CorvidLogger : public ICorvidLogger {
public:
    static constexpr std::string_view INITIALIZE_ERROR =
        "ERROR! HalcyonLogger::Initialize: Log Filter wasn't set correctly. Make sure to link the object in the "
        "inspector or pass an override to the Initialize function.";
    static constexpr std::string_view LOG_FILE_FOLDER = "Resource/Log";

    using LogDoneListener = std::function<void(const LogFilterData* aFilter, const std::string& aLine)>;
    using ErrorDoneListener =
        std::function<void(ELogType aLogType, const std::string& aMessage, const std::string& aStackTrace)>;
    using Clock = std::function<LogTime()>;
    // Makes the file writer of a filter (uninitialised); the default makes a plain one.
    using WriterFactory = std::function<std::shared_ptr<LogFileWriter>(const LogFilterData& aFilter)>;

    // Subscribes to the engine log at once; aPersistentDataPath is where log files go.
    explicit CorvidLogger(std::filesystem::path aPersistentDataPath);
    ~CorvidLogger() override;
    CorvidLogger(const CorvidLogger&) = delete;
    CorvidLogger& operator=(const CorvidLogger&) = delete;

    // Throws std::invalid_argument with INITIALIZE_ERROR when no filter asset is known.
    void Initialize(BracketTagFormatUtility* aBracketTagFormatHelper, ILogFilter* aLogFilter) override;
    ILogFilter* GetFilter() override;
    void EnableLog() override { m_IsLogEnabled = true; }
    void DisableLog() override { m_IsLogEnabled = false; }
    bool IsLogEnabled() const override { return m_IsLogEnabled; }

    void LogAssertion(const eng::Object* aContext, std::string_view aLogFormat, const LogArgs& aArgs = {}) override;
    void LogError(const eng::Object* aContext, std::string_view aLogFormat, const LogArgs& aArgs = {}) override;
    void LogException(const eng::Object* aContext, std::string_view aLogFormat, const LogArgs& aArgs = {}) override;
    void LogWarning(const eng::Object* aContext, std::string_view aLogFormat, const LogArgs& aArgs = {}) override;
    void Log(ELogFilterType aFilterType, const eng::Object* aContext, std::string_view aLogFormat,
             const LogArgs& aArgs = {}) override;
    void Log(const eng::Object* aContext, std::string_view aLogFormat, const LogArgs& aArgs = {}) override;
    // There is no editor to pause: these log like Log.
    void LogAndBreak(ELogFilterType aFilterType, const eng::Object* aContext, std::string_view aLogFormat,
                     const LogArgs& aArgs = {}) override;
    void LogAndBreak(const eng::Object* aContext, std::string_view aLogFormat, const LogArgs& aArgs = {}) override;

    // Authoring and wiring.
    void SetAuthoredLogFilter(LogFilter* aLogFilter) { m_LogFilter = aLogFilter; }
    void SetAuthoredLogEnabled(bool aEnabled) { m_IsLogEnabled = aEnabled; }
    void SetClock(Clock aClock) { mClock = std::move(aClock); }
    void SetWriterFactory(WriterFactory aFactory) { mWriterFactory = std::move(aFactory); }
    const std::filesystem::path& PersistentDataPath() const { return mPersistentDataPath; }

    LogDoneListener OnLogDoneDelegate;
    // Called for every engine log message, on the thread that logged it.
    static void SetOnErrorDoneDelegate(ErrorDoneListener aListener);

    // The writer of a filter once it has been used, or none.
    LogFileWriter* GetWriter(const LogFilterData* aFilter) const;
    // Advances the writers made by the default factory (a factory's writers run themselves).
    void OnEndOfFrame();
    // Expires when the logger is destroyed; writers check it before reporting.
    std::weak_ptr<const void> Lifeline() const { return mLifeline; }

private:
    void LogLine(ELogFilterType aFilterType, LogFilterData* aFilter, eng::LogLevel aLevel, std::string_view aLogFormat,
                 const LogArgs& aArgs);
    LogFileWriter* WriterFor(const LogFilterData& aFilter);
    static void EngineLogHandler(const eng::LogMessage& aMessage);

    bool m_IsLogEnabled = true;
    LogFilter* m_LogFilter = nullptr;
    LogFilterData* m_AssertionFilterData = nullptr;
    LogFilterData* m_ExceptionFilterData = nullptr;
    LogFilterData* m_ErrorFilterData = nullptr;
    LogFilterData* m_WarningFilterData = nullptr;
    LogFilterData* m_SimpleLogFilterData = nullptr;
    std::map<const LogFilterData*, std::shared_ptr<LogFileWriter>> m_LogWritterByLogFilter;
    BracketTagFormatUtility mOwnBracketTagFormatHelper;
    BracketTagFormatUtility* m_BracketTagFormatHelper = &mOwnBracketTagFormatHelper;

    std::filesystem::path mPersistentDataPath;
    Clock mClock;
    WriterFactory mWriterFactory;
    std::vector<std::shared_ptr<LogFileWriter>> mOwnedWriters;
    std::uint64_t mEngineLogToken = 0;
    std::shared_ptr<const int> mLifeline = std::make_shared<const int>(0);
};

}  // namespace game
