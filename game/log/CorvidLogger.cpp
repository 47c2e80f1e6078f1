/*
 * Sends log lines through typed filters to the engine log and, where a filter asks for it, to a
 * log file. The public log methods pick a filter entry and a severity; LogLine then checks,
 * stamps, escapes, colours, formats and writes the line, and calls OnLogDoneDelegate last.
 * Initialize caches the filter entries, and a file writer is made on the first line that needs it.
 * Separately, a subscription held for the logger's lifetime passes engine messages to one static
 * listener shared by all loggers.
 */
#include "game/log/CorvidLogger.h"

#include <chrono>
#include <mutex>
#include <stdexcept>

#include "engine/log/Format.h"
#include "game/log/LogFileWriter.h"
#include "game/log/LogFilter.h"

namespace game {
namespace {

// The one static listener for engine log messages, read from any thread.
struct ErrorDoneSlot {
    std::mutex mutex;
    // Shared, so a listener replaced during a call stays alive until that call returns.
    std::shared_ptr<const CorvidLogger::ErrorDoneListener> listener;
};

ErrorDoneSlot& Slot() {
    static ErrorDoneSlot* slot = new ErrorDoneSlot();  // never destroyed: messages may come during exit
    return *slot;
}

}  // namespace

CorvidLogger::CorvidLogger(std::filesystem::path aPersistentDataPath)
    : mPersistentDataPath(std::move(aPersistentDataPath)) {
    const auto start = std::chrono::steady_clock::now();
    // Default clock: frame 0 and the seconds since construction, until SetClock replaces it.
    mClock = [start] {
        const std::chrono::duration<float> elapsed = std::chrono::steady_clock::now() - start;
        return LogTime{0, elapsed.count()};
    };
    mEngineLogToken = eng::Log::Subscribe(&CorvidLogger::EngineLogHandler);
}

CorvidLogger::~CorvidLogger() {
    // Unsubscribing first keeps messages caused by the final flushes from reaching the static
    // listener through this logger.
    eng::Log::Unsubscribe(mEngineLogToken);
    // Final flushes may still report through this logger, so they run while it is whole.
    for (auto& [filter, writer] : m_LogWritterByLogFilter) writer->Shutdown();
    // This drops only the logger's references; a writer that its factory also holds can live on.
    m_LogWritterByLogFilter.clear();
    mOwnedWriters.clear();
}

// An empty function removes the listener.
void CorvidLogger::SetOnErrorDoneDelegate(ErrorDoneListener aListener) {
    auto next = aListener ? std::make_shared<const ErrorDoneListener>(std::move(aListener)) : nullptr;
    std::lock_guard lock(Slot().mutex);
    Slot().listener = std::move(next);
}

// Copies the pointer under the lock but calls outside it, so a listener may itself log or set a
// new listener without deadlocking on the mutex.
void CorvidLogger::EngineLogHandler(const eng::LogMessage& aMessage) {
    std::shared_ptr<const ErrorDoneListener> listener;
    {
        std::lock_guard lock(Slot().mutex);
        listener = Slot().listener;
    }
    if (listener) (*listener)(ToLogType(aMessage.level), std::string(aMessage.text), std::string(aMessage.stackTrace));
}

void CorvidLogger::Initialize(BracketTagFormatUtility* aBracketTagFormatHelper, ILogFilter* aLogFilter) {
    if (aBracketTagFormatHelper) m_BracketTagFormatHelper = aBracketTagFormatHelper;
    // A null argument keeps the authored filter. An ILogFilter that is not a LogFilter casts to
    // null and ends in the throw below.
    if (aLogFilter) m_LogFilter = dynamic_cast<LogFilter*>(aLogFilter);
    if (!m_LogFilter) throw std::invalid_argument(std::string(INITIALIZE_ERROR));
    // Looked up once, so the typed log methods need no search for each line. Until then these
    // entries are null and lines go out undecorated.
    m_AssertionFilterData = m_LogFilter->GetLogFilterDataByType(ELogFilterType::Assertion);
    m_ExceptionFilterData = m_LogFilter->GetLogFilterDataByType(ELogFilterType::Exception);
    m_ErrorFilterData = m_LogFilter->GetLogFilterDataByType(ELogFilterType::Error);
    m_WarningFilterData = m_LogFilter->GetLogFilterDataByType(ELogFilterType::Warning);
    m_SimpleLogFilterData = m_LogFilter->GetLogFilterDataByType(ELogFilterType::SimpleLog);
    // Turns logging on, whatever SetAuthoredLogEnabled or DisableLog set before.
    m_IsLogEnabled = true;
}

ILogFilter* CorvidLogger::GetFilter() { return m_LogFilter; }

void CorvidLogger::LogAssertion(const eng::Object*, std::string_view aLogFormat, const LogArgs& aArgs) {
    LogLine(ELogFilterType::Assertion, m_AssertionFilterData, eng::LogLevel::Error, aLogFormat, aArgs);
}

void CorvidLogger::LogError(const eng::Object*, std::string_view aLogFormat, const LogArgs& aArgs) {
    LogLine(ELogFilterType::Error, m_ErrorFilterData, eng::LogLevel::Error, aLogFormat, aArgs);
}

void CorvidLogger::LogException(const eng::Object*, std::string_view aLogFormat, const LogArgs& aArgs) {
    LogLine(ELogFilterType::Exception, m_ExceptionFilterData, eng::LogLevel::Error, aLogFormat, aArgs);
}

void CorvidLogger::LogWarning(const eng::Object*, std::string_view aLogFormat, const LogArgs& aArgs) {
    LogLine(ELogFilterType::Warning, m_WarningFilterData, eng::LogLevel::Warning, aLogFormat, aArgs);
}

void CorvidLogger::Log(ELogFilterType aFilterType, const eng::Object*, std::string_view aLogFormat,
                       const LogArgs& aArgs) {
    // The type is chosen by the caller, so its entry is looked up on each call instead of being
    // cached.
    LogFilterData* filter = m_LogFilter ? m_LogFilter->GetLogFilterDataByType(aFilterType) : nullptr;
    LogLine(aFilterType, filter, eng::LogLevel::Info, aLogFormat, aArgs);
}

void CorvidLogger::Log(const eng::Object*, std::string_view aLogFormat, const LogArgs& aArgs) {
    LogLine(ELogFilterType::SimpleLog, m_SimpleLogFilterData, eng::LogLevel::Info, aLogFormat, aArgs);
}

void CorvidLogger::LogAndBreak(ELogFilterType aFilterType, const eng::Object* aContext, std::string_view aLogFormat,
                               const LogArgs& aArgs) {
    Log(aFilterType, aContext, aLogFormat, aArgs);
}

void CorvidLogger::LogAndBreak(const eng::Object* aContext, std::string_view aLogFormat, const LogArgs& aArgs) {
    Log(aContext, aLogFormat, aArgs);
}

void CorvidLogger::LogLine(ELogFilterType aFilterType, LogFilterData* aFilter, eng::LogLevel aLevel,
                           std::string_view aLogFormat, const LogArgs& aArgs) {
    if (!m_IsLogEnabled) return;
    // With no filter asset set, every type passes.
    if (m_LogFilter && !m_LogFilter->IsFilterEnabled(aFilterType)) return;

    // A type without a registered filter still logs, undecorated.
    std::string format(aLogFormat);
    // The order matters: the stamp is added before escaping, so its braces are covered too, while
    // the colour is added after and must not bring in braces of its own. "{name} {0}" becomes
    // "{{name}} {0}", which leaves only {0} for the arguments.
    if (aFilter) format = aFilter->FormatWithTimeStamp(format, mClock());
    format = m_BracketTagFormatHelper->FormatBraketTag(format);
    if (aFilter) format = aFilter->FormatWithDisplayColor(format);

    std::string line;
    std::string formatError;
    try {
        line = eng::FormatList(format, aArgs);
    } catch (const eng::FormatError& e) {
        line = format;  // the line as written, rather than nothing
        formatError = e.what();
    }

    if (aFilter && aFilter->UseCustomLogFile()) {
        if (LogFileWriter* writer = WriterFor(*aFilter)) writer->Log(line, ELogType::Log);
    }
    eng::Log::Write(aLevel, line);
    // Reported after the line it concerns, and straight to the engine log, so a format error
    // cannot re-enter LogLine.
    if (!formatError.empty()) eng::Log::Error("CorvidLogger: " + formatError);
    // The filter is null for a type without an entry, so listeners must accept that.
    if (OnLogDoneDelegate) OnLogDoneDelegate(aFilter, line);
}

// Writers are keyed by the entry's address, so an entry must stay in place while the logger uses
// it.
LogFileWriter* CorvidLogger::GetWriter(const LogFilterData* aFilter) const {
    const auto it = m_LogWritterByLogFilter.find(aFilter);
    return it == m_LogWritterByLogFilter.end() ? nullptr : it->second.get();
}

LogFileWriter* CorvidLogger::WriterFor(const LogFilterData& aFilter) {
    if (LogFileWriter* existing = GetWriter(&aFilter)) return existing;
    std::shared_ptr<LogFileWriter> writer;
    if (mWriterFactory) {
        writer = mWriterFactory(aFilter);
    } else {
        writer = std::make_shared<LogFileWriter>(mPersistentDataPath);
        // Only default writers are listed here, as OnEndOfFrame advances just these.
        mOwnedWriters.push_back(writer);
    }
    // A null from the factory is not stored, so the filter's next line asks the factory again.
    if (!writer) return nullptr;
    // Known before it initialises: its reports may come back through this filter.
    m_LogWritterByLogFilter[&aFilter] = writer;
    writer->Initialize(this, aFilter.Name(), LOG_FILE_FOLDER, true);
    return writer.get();
}

void CorvidLogger::OnEndOfFrame() {
    for (auto& writer : mOwnedWriters) writer->OnEndOfFrame();
}

}  // namespace game
