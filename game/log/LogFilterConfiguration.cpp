/*
 * Keeps the filters in two containers that share ownership: the list holds the authored order and
 * serves lookups by name and index, the map serves lookups by bit flag and is filled by
 * registration. Filters added to the list alone are not found by flag until Initialize runs.
 */
#include "game/log/LogFilterConfiguration.h"

#include <algorithm>

namespace game {

void ReadField(const eng::Json& aValue, std::shared_ptr<LogFilterData>& aOut, eng::FieldContext& aContext) {
    auto filter = std::make_shared<LogFilterData>();
    eng::ReadRecord(aValue, filter.get(), eng::FieldTable<LogFilterData>(), "LogFilterData", aContext);
    // Must follow the record read, since it derives the default name and the colour bytes from the
    // fields.
    filter->OnAfterRead();
    aOut = std::move(filter);
}

void LogFilterConfiguration::Initialize() {
    if (m_LogTypeByBitFlag.size() == m_LogFilterList.size() || m_LogFilterList.empty()) return;
    const auto list = m_LogFilterList;  // registering may append to the list
    for (const auto& filter : list) RegisterFilterData(filter);
}

bool LogFilterConfiguration::RegisterFilterData(std::shared_ptr<LogFilterData> aFilterData) {
    if (!aFilterData) return false;
    // Of two filters with flag 4, the first registered answers lookups by flag; the second is
    // still reachable by name or index. The pointer is copied here because it may be moved into
    // the list below.
    m_LogTypeByBitFlag.try_emplace(aFilterData->BitFlag(), aFilterData);
    if (std::find(m_LogFilterList.begin(), m_LogFilterList.end(), aFilterData) == m_LogFilterList.end())
        m_LogFilterList.push_back(std::move(aFilterData));
    return true;
}

LogFilterData* LogFilterConfiguration::GetFilterByBitFlag(std::uint32_t aBitFlag) const {
    const auto it = m_LogTypeByBitFlag.find(aBitFlag);
    return it == m_LogTypeByBitFlag.end() ? nullptr : it->second.get();
}

LogFilterData* LogFilterConfiguration::GetFilterDataByName(std::string_view aFilterName) const {
    for (const auto& filter : m_LogFilterList)
        if (filter->Name() == aFilterName) return filter.get();
    return nullptr;
}

LogFilterData* LogFilterConfiguration::GetFilterAtIndex(int aIndex) const {
    if (aIndex < 0 || aIndex >= FilterCount()) return nullptr;
    return m_LogFilterList[static_cast<std::size_t>(aIndex)].get();
}

void LogFilterConfiguration::Clear() {
    m_LogTypeByBitFlag.clear();
    m_LogFilterList.clear();
}

}  // namespace game
