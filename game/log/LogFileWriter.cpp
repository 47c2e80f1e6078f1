/*
 * Gathers log text in m_LogBuffer and appends it to one file. The logging calls end in ReceiveLog,
 * which buffers the line, calls the listeners and flushes at once for severe types; other lines
 * wait for OnEndOfFrame. mFileMutex keeps appends in order while mBufferMutex guards the buffer
 * and flags. Flush is the one method that holds both, taking the file lock first, and that order
 * must be kept. Nothing reaches the disk before Initialize; lines received earlier stay in the
 * buffer.
 */
#include "game/log/LogFileWriter.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/log/Format.h"
#include "engine/core/Log.h"
#include "game/log/CorvidLogger.h"
#include "game/log/ICorvidLogger.h"

namespace game {
namespace {

// A file name cannot carry a folder: separators and control characters become '_'.
std::string SafeFileName(std::string_view aName) {
    std::string out;
    for (char c : aName) {
        // "logs/today" becomes "logs_today". The cast matters where char is signed: bytes of 0x80
        // and above would be negative there, compare below 0x20 and turn UTF-8 names into
        // underscores.
        const bool bad = c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
        out += bad ? '_' : c;
    }
    if (out.empty()) out = LogFileWriter::DEFAULT_LOG_FILE_NAME;
    return out;
}

// A relative folder made of ordinary names, nothing that climbs out of the root.
bool IsSafeFolder(std::string_view aFolder) {
    // Rejection is by component, so "Resource/Log" passes while "a/../b" is refused even though it
    // would end up inside the root. An empty folder is refused too, which sends the caller to the
    // default.
    if (aFolder.empty()) return false;
    const std::filesystem::path path(aFolder);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

bool IsInside(const std::filesystem::path& aRoot, const std::filesystem::path& aPath) {
    const auto root = aRoot.lexically_normal();
    const auto relative = aPath.lexically_normal().lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

LogFileWriter::LogFileWriter(std::filesystem::path aPersistentDataPath)
    : mPersistentDataPath(std::move(aPersistentDataPath)) {}

LogFileWriter::~LogFileWriter() { Shutdown(); }

void LogFileWriter::Initialize(ICorvidLogger* aLogger, std::string_view aLogFileName,
                               std::string_view aLogFileFolderName, bool aAppendDateTimeToLogFileName) {
    if (m_IsInitialised) return;
    // Kept first so that a folder failure is reported rather than dropped.
    m_Logger = aLogger;
    // The lifeline lets Report notice that the logger is gone. Other loggers offer none, so their
    // owner must keep them alive until Shutdown. The separate flag is needed because a weak_ptr
    // that was never set also reads as expired.
    if (const auto* corvid = dynamic_cast<const CorvidLogger*>(aLogger)) {
        mLoggerLifeline = corvid->Lifeline();
        mLoggerHasLifeline = true;
    }

    std::string folderName(aLogFileFolderName);
    if (!IsSafeFolder(folderName)) {
        Report(": Log folder '" + folderName + "' leaves the data folder; using " + std::string(DEFAULT_LOG_FOLDER_NAME));
        folderName = DEFAULT_LOG_FOLDER_NAME;
    }
    const std::string folder = eng::Format(LOG_FILE_FOLDER_FORMAT, mPersistentDataPath.string(), folderName);
    // The error_code overloads keep file system failures from throwing. Setup carries on after a
    // failure; a later flush that cannot open the file reports it and keeps the text.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) Report(": Error creating folder: " + ec.message());
    }

    m_LogFileName = SafeFileName(aLogFileName);
    // With root /data, folder Resource/Log and name App this gives /data/Resource/Log/App.log.
    m_LogFilePath = eng::Format(aAppendDateTimeToLogFileName ? LOG_FILE_PATH_FORMAT_WITH_DATE : LOG_FILE_PATH_FORMAT,
                                folder, m_LogFileName);
    if (!IsInside(mPersistentDataPath, m_LogFilePath)) {  // cannot happen after the checks above; kept as a guard
        m_LogFilePath = eng::Format(LOG_FILE_PATH_FORMAT, mPersistentDataPath.string(), DEFAULT_LOG_FILE_NAME);
    }
    Report("::SetupLogFile: Log file path: " + m_LogFilePath.string());
    if (!std::filesystem::exists(m_LogFilePath, ec)) {
        Report("::SetupLogFile: Will create log file.");
        // Append mode creates a missing file but does not truncate one that appeared since the
        // test above.
        std::ofstream create(m_LogFilePath, std::ios::binary | std::ios::app);
        if (create) {
            Report("::SetupLogFile: Will create log file created.");
        } else {
            Report(": Unable to create log file " + m_LogFilePath.string() + std::string(EOL_CHAR) +
                   std::strerror(errno));
        }
    }

    {
        // Flush reads this flag under the same mutex, so it cannot use m_LogFilePath before the
        // path is complete.
        std::lock_guard lock(mBufferMutex);
        m_IsInitialised = true;
    }
    Report(": Init completed!");
    SetIsEnabled(true);
    {
        // The count starts from zero here, so the first periodic flush comes a full cycle after
        // setup.
        std::lock_guard lock(mBufferMutex);
        mRoutineRunning = true;
        mEndOfFramesWaited = 0;
    }
}

void LogFileWriter::LogFormat(ELogType aLogType, const eng::Object* /*aContext*/, std::string_view aFormat,
                              const LogArgs& aArgs) {
    LogFormat(aLogType, aFormat, aArgs);
}

void LogFileWriter::LogFormat(ELogType aLogType, std::string_view aFormat, const LogArgs& aArgs) {
    std::string text;
    try {
        // Only the text is kept from here on: the arguments are already formatted in, and
        // ReceiveLog treats braces as ordinary characters.
        text = eng::FormatList(aFormat, aArgs);
    } catch (const eng::FormatError& e) {
        // Keep the line as written rather than lose it.
        text = std::string(aFormat);
        Report(std::string(": ") + e.what());
    }
    ReceiveLog(text, {}, aLogType);
}

void LogFileWriter::LogException(std::string_view aMessage, std::string_view aStackTrace,
                                 const eng::Object* /*aContext*/) {
    ReceiveLog(aMessage, aStackTrace, ELogType::Exception);
}

void LogFileWriter::LogException(const std::exception& aException, const eng::Object* aContext) {
    LogException(aException.what(), eng::CurrentStackTrace(1), aContext);
}

void LogFileWriter::Log(std::string_view aLog, ELogType aLogType) { ReceiveLog(aLog, {}, aLogType); }

void LogFileWriter::ReceiveLog(std::string_view aText, std::string_view aStackTrace, ELogType aLogType) {
    // Anything but Warning and Log is written at once, so a crash right after an error does not
    // take the line with it.
    const bool immediate = aLogType != ELogType::Warning && aLogType != ELogType::Log;
    std::vector<LogReceivedListener> listeners;
    {
        std::lock_guard lock(mBufferMutex);
        if (!m_IsEnabled) return;
        // Listeners are copied so that they run without the lock: one may log, or add and remove
        // listeners, without deadlock. The price is that a listener removed meanwhile may still
        // get this line.
        for (const auto& entry : mListeners) listeners.push_back(entry.second);
        m_LogBuffer.append(aText);
        m_LogBuffer.append(EOL_CHAR);
        // The file gets stack traces for severe lines only; listeners below receive the trace for
        // every type.
        if (immediate && !aStackTrace.empty()) {
            m_LogBuffer.append(aStackTrace);
            m_LogBuffer.append(EOL_CHAR);
        }
    }
    if (!listeners.empty()) {
        const std::string text(aText), trace(aStackTrace);
        for (const auto& listener : listeners) listener(text, trace, aLogType);
    }
    if (immediate) Flush();
}

bool LogFileWriter::IsEnabled() const {
    std::lock_guard lock(mBufferMutex);
    return m_IsEnabled;
}

void LogFileWriter::SetIsEnabled(bool aEnabled) {
    std::lock_guard lock(mBufferMutex);
    // Switching off makes ReceiveLog drop new lines before buffering or listeners; text already
    // buffered is still flushed.
    m_IsEnabled = aEnabled;
}

void LogFileWriter::OnEndOfFrame() {
    {
        std::lock_guard lock(mBufferMutex);
        if (!mRoutineRunning) return;
        // Wait the interval's ends of frame, then one more, then flush.
        if (++mEndOfFramesWaited < m_WriteToFileFrameInterval + 1) return;
        mEndOfFramesWaited = 0;
    }
    Flush();
}

void LogFileWriter::Flush() {
    std::string error;
    {
        // Held through the whole append, so a second flush cannot write newer text ahead of this
        // batch.
        std::lock_guard file(mFileMutex);
        std::string pending;
        {
            std::lock_guard lock(mBufferMutex);
            if (!m_IsInitialised || m_LogBuffer.empty() || m_IsWritingLog) return;
            m_IsWritingLog = true;
            // Swapping empties the buffer in one cheap step, so other threads can go on logging
            // while the slow file write runs without mBufferMutex.
            pending.swap(m_LogBuffer);
        }
        const bool written = AppendToFile(pending, error);
        std::lock_guard lock(mBufferMutex);
        // A failed batch goes back to the front: if "A" failed while "B" arrived, the buffer holds
        // A then B, and the next flush tries both.
        if (!written) m_LogBuffer.insert(0, pending);  // lines that came in meanwhile stay after them
        m_IsWritingLog = false;
    }
    // Reported outside the locks: the report may come back here as a line.
    if (!error.empty()) Report(error);
}

void LogFileWriter::Shutdown() {
    {
        std::lock_guard lock(mBufferMutex);
        mRoutineRunning = false;
    }
    // The periodic flush is stopped first, and the logger is dropped only afterwards so that a
    // failure of this last write can still be reported. Calling Shutdown again, as the destructor
    // does, is harmless.
    Flush();
    m_Logger = nullptr;
}

int LogFileWriter::AddLogReceivedListener(LogReceivedListener aListener) {
    std::lock_guard lock(mBufferMutex);
    mListeners.emplace_back(mNextListenerId, std::move(aListener));
    // Returns the id just stored and then advances, so ids start at 1 and are not handed out again
    // after a removal.
    return mNextListenerId++;
}

void LogFileWriter::RemoveLogReceivedListener(int aId) {
    std::lock_guard lock(mBufferMutex);
    std::erase_if(mListeners, [aId](const auto& entry) { return entry.first == aId; });
}

std::string LogFileWriter::PendingText() const {
    std::lock_guard lock(mBufferMutex);
    return m_LogBuffer;
}

void LogFileWriter::Report(const std::string& aText) const {
    // The text goes in as an argument so that braces in paths or messages stay literal.
    if (!m_Logger || (mLoggerHasLifeline && mLoggerLifeline.expired())) return;
    m_Logger->Log(nullptr, "{0}", {aText});
}

bool LogFileWriter::AppendToFile(const std::string& aText, std::string& aError) const {
    // The file is opened for each append and closed on return. Binary mode keeps EOL_CHAR a single
    // byte on Windows as well.
    std::ofstream out(m_LogFilePath, std::ios::binary | std::ios::app);
    if (!out) {
        aError = ": Unable to open log file " + m_LogFilePath.string() + ": " + std::strerror(errno);
        return false;
    }
    out.write(aText.data(), static_cast<std::streamsize>(aText.size()));
    // Flushing before the test brings out errors, such as a full disk, that would otherwise
    // surface only in the destructor, where they go unnoticed.
    out.flush();
    if (!out) {
        aError = ": Unable to write log file " + m_LogFilePath.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace game
