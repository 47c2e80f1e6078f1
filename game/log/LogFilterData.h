#pragma once
// One typed filter of the toolkit logger: its bit, time stamp, display colour
// and custom log file switch.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/scene/FieldsFwd.h"
#include "game/log/LogTypes.h"

namespace game {

// What the time stamp of a line shows.
struct LogTime {
    std::int64_t frame = 0;
    float seconds = 0.0f;  // real time since start-up
};

class LogFilterData {
public:
    static constexpr eng::Color DEFAULT_COLOR{0.0f, 0.0f, 0.0f, 0.0f};
    static constexpr std::uint32_t DEFAULT_BIT_FLAG = 0xFFFFFFFFu;

    // For authoring: the name stays empty until OnAfterRead sets it from the type.
    LogFilterData() : LogFilterData(ELogFilterType::SimpleLog, false, false, DEFAULT_COLOR) { m_Name.clear(); }
    LogFilterData(ELogFilterType aType, bool aUseCustomLogFile, bool aIsTimeStampEnable, eng::Color aDisplayColor);
    LogFilterData(ELogFilterType aType, std::uint32_t aBitFlag, bool aUseCustomLogFile, bool aIsTimeStampEnable,
                  eng::Color aDisplayColor);
    virtual ~LogFilterData() = default;

    void ClonePropertiesFrom(const LogFilterData& aSource);

    virtual void ChangeDisplayColor(eng::Color aNewDisplayColor);
    // "{0} {1} :: {2}" with frame, seconds and the text when time stamps are on.
    virtual std::string FormatWithTimeStamp(std::string_view aActualFormat, const LogTime& aNow) const;
    // Wrapped in a colour tag when the filter has a display colour.
    virtual std::string FormatWithDisplayColor(std::string_view aActualFormat) const;

    void EnableTimeStamp() { m_IsTimeStampEnable = true; }
    void DisableTimeStamp() { m_IsTimeStampEnable = false; }
    // An empty name records "<type>LogFilter.log".
    void EnableCustomLogFile(std::string_view aCustomLogFileName = {});
    void DisableCustomLogFile();
    void ChangeTypeAndName(ELogFilterType aNewType);
    void ModifyBitFlag(std::uint32_t aNewBitFlag) { m_BitFlag = aNewBitFlag; }

    bool HasDisplayColor() const { return !(m_LogDisplayColor == DEFAULT_COLOR); }
    std::string Description() const;

    ELogFilterType Type() const { return m_Type; }
    const std::string& Name() const { return m_Name; }
    std::uint32_t BitFlag() const { return m_BitFlag; }
    bool UseCustomLogFile() const { return m_UseCustomLogFile; }
    const std::string& CustomLogFileName() const { return m_CustomLogFileName; }
    bool IsTimeStampEnable() const { return m_IsTimeStampEnable; }
    eng::Color LogDisplayColor() const { return m_LogDisplayColor; }
    const std::array<std::uint8_t, 3>& ConvertedColor() const { return m_ConvertedColor; }

    static void Describe(eng::Fields<LogFilterData>& f);
    // After authored fields are read: the name follows the type unless authored,
    // the byte colour follows the display colour.
    void OnAfterRead();

private:
    ELogFilterType m_Type;
    std::string m_Name;
    std::uint32_t m_BitFlag = DEFAULT_BIT_FLAG;
    bool m_UseCustomLogFile = false;
    std::string m_CustomLogFileName;
    bool m_IsTimeStampEnable = false;
    eng::Color m_LogDisplayColor = DEFAULT_COLOR;
    std::array<std::uint8_t, 3> m_ConvertedColor{};
};

}  // namespace game
