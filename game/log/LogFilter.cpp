/*
 * Reads, registers and copies a filter set. A configuration is optional throughout: without one,
 * Initialize logs an error and lookups return null.
 */
#include "game/log/LogFilter.h"

#include "engine/core/Log.h"

namespace game {

void ReadField(const eng::Json& aValue, std::optional<LogFilterConfiguration>& aOut, eng::FieldContext& aContext) {
    if (eng::JsonIsNull(aValue)) {
        aOut.reset();
        return;
    }
    // Read into a local first, so aOut is replaced only by a configuration that has been read to
    // the end.
    LogFilterConfiguration configuration;
    eng::ReadField(aValue, configuration, aContext);
    aOut = std::move(configuration);
}

void LogFilter::Initialize() {
    if (!m_Configuration) {
        eng::Log::Error("LogFilter::Error -> Configuration hasn't been set!");
        return;
    }
    m_Configuration->Initialize();
}

std::unique_ptr<LogFilter> LogFilter::Clone() const {
    auto copy = std::make_unique<LogFilter>();
    copy->m_EnabledFilterBitFlags = m_EnabledFilterBitFlags;
    if (m_Configuration) {
        // Each LogFilterData is duplicated; sharing the pointers would let a colour change in the
        // copy show up in the asset.
        LogFilterConfiguration configuration;
        for (int i = 0; i < m_Configuration->FilterCount(); ++i)
            if (const LogFilterData* data = m_Configuration->GetFilterAtIndex(i))
                configuration.AddToList(std::make_shared<LogFilterData>(*data));
        copy->m_Configuration = std::move(configuration);
        // The flag map is not copied but rebuilt from the new filters, and only when the source
        // had registered its own.
        if (m_Configuration->IsInitialized()) copy->Initialize();
    }
    return copy;
}

LogFilterData* LogFilter::GetLogFilterDataByType(ELogFilterType aFilterType) const {
    return m_Configuration ? m_Configuration->GetFilterDataByType(aFilterType) : nullptr;
}

}  // namespace game
