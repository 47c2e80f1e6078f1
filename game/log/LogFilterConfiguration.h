#pragma once
// The filters of a LogFilter asset: by bit flag and in authored order.
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/log/LogFilterData.h"
#include "engine/scene/Fields.h"

namespace game {

// Authored filters: a record of LogFilterData fields each.
void ReadField(const eng::Json& aValue, std::shared_ptr<LogFilterData>& aOut, eng::FieldContext& aContext);

class LogFilterConfiguration {
public:
    static void Describe(eng::Fields<LogFilterConfiguration>& f) {
        f.Field("m_LogFilterList", &LogFilterConfiguration::m_LogFilterList);
    }

    // Registers every listed filter, unless that was done already or the list is empty.
    void Initialize();
    bool IsInitialized() const { return m_LogTypeByBitFlag.size() == m_LogFilterList.size(); }

    // Adds the filter under its bit flag unless that flag is taken, and to the list if absent.
    bool RegisterFilterData(std::shared_ptr<LogFilterData> aFilterData);
    // The authored list; Initialize registers it.
    void AddToList(std::shared_ptr<LogFilterData> aFilterData) { m_LogFilterList.push_back(std::move(aFilterData)); }

    LogFilterData* GetFilterByBitFlag(std::uint32_t aBitFlag) const;
    LogFilterData* GetFilterDataByType(ELogFilterType aType) const { return GetFilterByBitFlag(BitFlagOf(aType)); }
    LogFilterData* GetFilterDataByName(std::string_view aFilterName) const;
    LogFilterData* GetFilterAtIndex(int aIndex) const;
    int FilterCount() const { return static_cast<int>(m_LogFilterList.size()); }
    void Clear();

private:
    std::unordered_map<std::uint32_t, std::shared_ptr<LogFilterData>> m_LogTypeByBitFlag;
    std::vector<std::shared_ptr<LogFilterData>> m_LogFilterList;
};

}  // namespace game
