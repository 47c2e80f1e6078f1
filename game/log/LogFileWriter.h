#pragma once
// Collects log lines and appends them to a log file below the persistent data
// folder: ordinary lines every second end of frame, errors, assertions and
// exceptions at once. Lines may arrive from any thread. Its own progress and
// failures go to the logger it was given, never into the file.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "game/log/LogTypes.h"

namespace game {

class ICorvidLogger;

class LogFileWriter {
public:
    static constexpr std::string_view LOG_FILE_FOLDER_FORMAT = "{0}/{1}";
    static constexpr std::string_view LOG_FILE_PATH_FORMAT = "{0}/{1}.log";
    // The name keeps the literal "_[2]": only folder and name are filled in.
    static constexpr std::string_view LOG_FILE_PATH_FORMAT_WITH_DATE = "{0}/{1}_[2].log";
    static constexpr std::string_view DEFAULT_LOG_FILE_NAME = "Application";
    static constexpr std::string_view DEFAULT_LOG_FOLDER_NAME = "Resource/Log";
    static constexpr std::string_view EOL_CHAR = "\n";

    using LogReceivedListener =
        std::function<void(const std::string& aText, const std::string& aStackTrace, ELogType aLogType)>;

    explicit LogFileWriter(std::filesystem::path aPersistentDataPath);
    // Writes what is still buffered.
    virtual ~LogFileWriter();
    LogFileWriter(const LogFileWriter&) = delete;
    LogFileWriter& operator=(const LogFileWriter&) = delete;

    // Prepares folder and file and starts flushing; a second call does nothing.
    // The folder must be relative and stay inside the persistent data folder.
    virtual void Initialize(ICorvidLogger* aLogger, std::string_view aLogFileName, std::string_view aLogFileFolderName,
                            bool aAppendDateTimeToLogFileName);

    void LogFormat(ELogType aLogType, const eng::Object* aContext, std::string_view aFormat, const LogArgs& aArgs);
    void LogFormat(ELogType aLogType, std::string_view aFormat, const LogArgs& aArgs);
    void LogException(std::string_view aMessage, std::string_view aStackTrace, const eng::Object* aContext = nullptr);
    // The stack trace is the one at the call, the closest a caught exception has.
    void LogException(const std::exception& aException, const eng::Object* aContext = nullptr);
    void Log(std::string_view aLog, ELogType aLogType);
    // One received line, as the engine log hands it over.
    void ReceiveLog(std::string_view aText, std::string_view aStackTrace, ELogType aLogType);

    bool IsEnabled() const;
    void SetIsEnabled(bool aEnabled);
    std::uint32_t WriteToFileFrameInterval() const { return m_WriteToFileFrameInterval; }
    // Takes effect from the next flush cycle.
    void SetWriteToFileFrameInterval(std::uint32_t aInterval) { m_WriteToFileFrameInterval = aInterval; }

    // The flushing routine: called at the end of every frame.
    void OnEndOfFrame();
    void Flush();
    // Stops flushing, writes what is left and drops the logger (destruction does this too).
    void Shutdown();

    int AddLogReceivedListener(LogReceivedListener aListener);
    void RemoveLogReceivedListener(int aId);

    bool IsInitialised() const { return m_IsInitialised; }
    const std::filesystem::path& LogFilePath() const { return m_LogFilePath; }
    const std::string& LogFileName() const { return m_LogFileName; }
    std::string PendingText() const;

protected:
    void Report(const std::string& aText) const;

private:
    bool AppendToFile(const std::string& aText, std::string& aError) const;

    std::filesystem::path mPersistentDataPath;
    bool m_IsEnabled = true;
    std::filesystem::path m_LogFilePath;
    bool m_IsWritingLog = false;
    std::string m_LogBuffer;
    std::string m_LogFileName{DEFAULT_LOG_FILE_NAME};
    bool m_IsInitialised = false;
    ICorvidLogger* m_Logger = nullptr;
    std::weak_ptr<const void> mLoggerLifeline;  // set when the logger offers one
    bool mLoggerHasLifeline = false;
    std::uint32_t m_WriteToFileFrameInterval = 1;

    bool mRoutineRunning = false;
    std::uint32_t mEndOfFramesWaited = 0;
    std::vector<std::pair<int, LogReceivedListener>> mListeners;
    int mNextListenerId = 1;
    mutable std::mutex mBufferMutex;  // buffer, flags and listeners
    std::mutex mFileMutex;            // one append at a time, in order
};

}  // namespace game
