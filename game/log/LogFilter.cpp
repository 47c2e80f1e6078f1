#include "game/log/LogFilter.h"

#include "engine/core/Log.h"

namespace game {

void ReadField(const eng::Json& aValue, std::optional<LogFilterConfiguration>& aOut, eng::FieldContext& aContext) {
    if (eng::JsonIsNull(aValue)) {
        aOut.reset();
        return;
    }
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

LogFilterData* LogFilter::GetLogFilterDataByType(ELogFilterType aFilterType) const {
    return m_Configuration ? m_Configuration->GetFilterDataByType(aFilterType) : nullptr;
}

}  // namespace game
