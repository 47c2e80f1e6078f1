/*
 * Abstract logging surface without state of its own: an implementation is given a tag formatter
 * and a filter, and callers then log by severity or by filter type. LogFileWriter takes such a
 * logger to report its own progress and failures.
 */
#pragma once
#include <string_view>

#include "game/log/LogTypes.h"

namespace game {

class BracketTagFormatUtility;
class ILogFilter;

// The toolkit logger's operations. The context is an optional scene object the
// line is about; the arguments fill the format's items.
class ICorvidLogger {
public:
    virtual ~ICorvidLogger() = default;

    virtual void Initialize(BracketTagFormatUtility* aBracketTagFormatHelper, ILogFilter* aLogFilter) = 0;
    virtual ILogFilter* GetFilter() = 0;
    virtual void EnableLog() = 0;
    virtual void DisableLog() = 0;
    virtual bool IsLogEnabled() const = 0;
    // Default arguments come from the static type of the call, so a different default in an
    // override is ignored by callers that hold an ICorvidLogger.
    virtual void LogAssertion(const eng::Object* aContext, std::string_view aLogFormat, const LogArgs& aArgs = {}) = 0;
    virtual void LogError(const eng::Object* aContext, std::string_view aLogFormat, const LogArgs& aArgs = {}) = 0;
    virtual void LogException(const eng::Object* aContext, std::string_view aLogFormat, const LogArgs& aArgs = {}) = 0;
    virtual void LogWarning(const eng::Object* aContext, std::string_view aLogFormat, const LogArgs& aArgs = {}) = 0;
    virtual void Log(ELogFilterType aFilterType, const eng::Object* aContext, std::string_view aLogFormat,
                     const LogArgs& aArgs = {}) = 0;
    // LogFileWriter::Report passes nullptr first and lands here, because nullptr does not convert
    // to the enum of the other overload.
    virtual void Log(const eng::Object* aContext, std::string_view aLogFormat, const LogArgs& aArgs = {}) = 0;
    virtual void LogAndBreak(ELogFilterType aFilterType, const eng::Object* aContext, std::string_view aLogFormat,
                             const LogArgs& aArgs = {}) = 0;
    virtual void LogAndBreak(const eng::Object* aContext, std::string_view aLogFormat, const LogArgs& aArgs = {}) = 0;
};

}  // namespace game
