/*
 * Pairs a 32-bit mask with an optional configuration. The two are independent: switching a filter
 * changes only the mask, and looking up its data reads only the configuration, so a filter may be
 * enabled without having any data. Both are loaded by field name, after which the configured
 * filters are registered for lookup.
 */
#pragma once
// The logger's filter asset: the enabled bit set and the filter configuration.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/scene/DataAsset.h"
#include "game/log/ILogFilter.h"
#include "game/log/LogFilterConfiguration.h"
#include "engine/scene/Fields.h"

namespace game {

// An absent or null configuration reads as none.
void ReadField(const eng::Json& aValue, std::optional<LogFilterConfiguration>& aOut, eng::FieldContext& aContext);

class LogFilter : public eng::DataAsset, public ILogFilter {
public:
    static void Describe(eng::Fields<LogFilter>& f) {
        // The strings are the keys under which assets store these values, so renaming one stops
        // existing assets from filling that member.
        f.Field("m_EnabledFilterBitFlags", &LogFilter::m_EnabledFilterBitFlags);
        f.Field("m_Configuration", &LogFilter::m_Configuration);
    }
    // Loaded assets register their filters at once.
    void OnAfterLoad() override { Initialize(); }
    // A copy, filters included, that its owner may switch without changing
    // this (shared) asset.
    [[nodiscard]] std::unique_ptr<LogFilter> Clone() const;

    static constexpr std::uint32_t ALL_FILTERS = 0xFFFFFFFFu;

    void Initialize() override;
    void EnableAllFilter() override { m_EnabledFilterBitFlags = ALL_FILTERS; }
    void DisableAllFilter() override { m_EnabledFilterBitFlags = 0; }
    void EnableFilter(ELogFilterType aFilterType) override { m_EnabledFilterBitFlags |= BitFlagOf(aFilterType); }
    // With flags 0x6 and a type whose bit is 0x2, the mask becomes 0x4. Disabling it again changes
    // nothing.
    void DisableFilter(ELogFilterType aFilterType) override { m_EnabledFilterBitFlags &= ~BitFlagOf(aFilterType); }
    // Replaces the whole mask, so types whose bits are absent from aBitField are switched off.
    void FilterByBitField(std::uint32_t aBitField) override { m_EnabledFilterBitFlags = aBitField; }
    bool IsFilterEnabled(ELogFilterType aFilterType) const override {
        return (m_EnabledFilterBitFlags & BitFlagOf(aFilterType)) != 0;
    }
    bool IsFilterDisabled(ELogFilterType aFilterType) const override { return !IsFilterEnabled(aFilterType); }
    // A missing configuration counts as not initialised, while a present but empty one counts as
    // initialised, since both of its containers have size 0.
    bool IsInitialized() const override { return m_Configuration && m_Configuration->IsInitialized(); }
    LogFilterData* GetLogFilterDataByType(ELogFilterType aFilterType) const override;
    // Points into this object, so edits through it change this filter and it must not be kept
    // beyond the filter's life.
    LogFilterConfiguration* GetConfiguration() override { return m_Configuration ? &*m_Configuration : nullptr; }

    // Authoring.
    void SetConfiguration(LogFilterConfiguration aConfiguration) { m_Configuration = std::move(aConfiguration); }
    std::uint32_t EnabledFilterBitFlags() const { return m_EnabledFilterBitFlags; }

private:
    // Zero means that no type passes until a filter is enabled or a mask is loaded.
    std::uint32_t m_EnabledFilterBitFlags = 0;
    std::optional<LogFilterConfiguration> m_Configuration;
};

}  // namespace game
