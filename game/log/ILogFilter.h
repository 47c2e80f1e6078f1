/*
 * Abstract switchboard for log filters, keeping the on/off bits apart from the data that describes
 * each filter, so that a caller can test a type without looking up its data.
 */
#pragma once
#include <cstdint>

#include "game/log/LogTypes.h"

namespace game {

class LogFilterData;
class LogFilterConfiguration;

// The enabled set of filter bits and the filters behind them.
class ILogFilter {
public:
    virtual ~ILogFilter() = default;

    virtual void Initialize() = 0;
    virtual void EnableAllFilter() = 0;
    virtual void DisableAllFilter() = 0;
    virtual void EnableFilter(ELogFilterType aFilterType) = 0;
    virtual void DisableFilter(ELogFilterType aFilterType) = 0;
    virtual void FilterByBitField(std::uint32_t aBitField) = 0;
    virtual bool IsFilterEnabled(ELogFilterType aFilterType) const = 0;
    virtual bool IsFilterDisabled(ELogFilterType aFilterType) const = 0;
    virtual bool IsInitialized() const = 0;
    // Callers must expect null: LogFilter returns it when it has no configuration or nothing is
    // registered for the type.
    virtual LogFilterData* GetLogFilterDataByType(ELogFilterType aFilterType) const = 0;
    virtual LogFilterConfiguration* GetConfiguration() = 0;
};

}  // namespace game
