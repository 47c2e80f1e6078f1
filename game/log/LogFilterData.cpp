/*
 * Stamps and colours the text of a log line by one filter's settings and keeps those settings
 * consistent. Construction, cloning and authored data all send their colour through
 * ChangeDisplayColor, which derives the three bytes the colour tag is built from, so the float
 * colour and its bytes agree. Both formatting methods return the text unchanged when their option
 * is off, so a caller can chain them without testing first.
 */
#include "game/log/LogFilterData.h"

#include "engine/log/Format.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Fields.h"

namespace game {
namespace {

// Bytes by truncation, as the colour tags have always been written; clamped so
// that an out-of-range authored colour cannot overflow the byte.
std::uint8_t ColorByte(float aComponent) {
    // 0.5 gives 127.5 and is stored as 127; 1.7 is clamped to 1 and gives 255.
    return static_cast<std::uint8_t>(eng::Mathf::Clamp01(aComponent) * 255.0f);
}

}  // namespace

LogFilterData::LogFilterData(ELogFilterType aType, bool aUseCustomLogFile, bool aIsTimeStampEnable,
                             eng::Color aDisplayColor)
    : LogFilterData(aType, DEFAULT_BIT_FLAG, aUseCustomLogFile, aIsTimeStampEnable, aDisplayColor) {}

LogFilterData::LogFilterData(ELogFilterType aType, std::uint32_t aBitFlag, bool aUseCustomLogFile,
                             bool aIsTimeStampEnable, eng::Color aDisplayColor)
    : m_Type(aType),
      m_Name(ToString(aType)),
      m_BitFlag(aBitFlag),
      m_UseCustomLogFile(aUseCustomLogFile),
      m_IsTimeStampEnable(aIsTimeStampEnable) {
    // A virtual call made during construction runs this class's version, even when a derived class
    // overrides it.
    ChangeDisplayColor(aDisplayColor);
}

void LogFilterData::Describe(eng::Fields<LogFilterData>& f) {
    f.Field("m_Type", &LogFilterData::m_Type);
    f.Field("m_Name", &LogFilterData::m_Name);
    f.Field("m_BitFlag", &LogFilterData::m_BitFlag);
    f.Field("m_UseCustomLogFile", &LogFilterData::m_UseCustomLogFile);
    f.Field("m_CustomLogFileName", &LogFilterData::m_CustomLogFileName);
    f.Field("m_IsTimeStampEnable", &LogFilterData::m_IsTimeStampEnable);
    f.Field("m_LogDisplayColor", &LogFilterData::m_LogDisplayColor);
}

void LogFilterData::OnAfterRead() {
    if (m_Name.empty()) m_Name = ToString(m_Type);
    // Reading the fields fills only the float colour, so it is assigned to itself here to rebuild
    // the bytes.
    ChangeDisplayColor(m_LogDisplayColor);
}

// Type, name and bit flag stay the target's own, so a clone of the settings keeps its identity.
void LogFilterData::ClonePropertiesFrom(const LogFilterData& aSource) {
    m_UseCustomLogFile = aSource.m_UseCustomLogFile;
    m_CustomLogFileName = aSource.m_CustomLogFileName;
    m_IsTimeStampEnable = aSource.m_IsTimeStampEnable;
    ChangeDisplayColor(aSource.m_LogDisplayColor);
}

void LogFilterData::ChangeDisplayColor(eng::Color aNewDisplayColor) {
    m_LogDisplayColor = aNewDisplayColor;
    m_ConvertedColor = {ColorByte(aNewDisplayColor.r), ColorByte(aNewDisplayColor.g), ColorByte(aNewDisplayColor.b)};
}

std::string LogFilterData::FormatWithTimeStamp(std::string_view aActualFormat, const LogTime& aNow) const {
    if (!m_IsTimeStampEnable) return std::string(aActualFormat);
    return eng::Format("{0} {1} :: {2}", aNow.frame, aNow.seconds, aActualFormat);
}

std::string LogFilterData::FormatWithDisplayColor(std::string_view aActualFormat) const {
    // Only the all-zero default counts as no colour: opaque black is still tagged, as 000000, and
    // (1, 0.5, 0) becomes FF7F00.
    if (!HasDisplayColor()) return std::string(aActualFormat);
    return eng::Format("<color=#{0:X2}{1:X2}{2:X2}>{3}</color>", m_ConvertedColor[0], m_ConvertedColor[1],
                       m_ConvertedColor[2], aActualFormat);
}

void LogFilterData::EnableCustomLogFile(std::string_view aCustomLogFileName) {
    m_UseCustomLogFile = true;
    // The default name is built from the type at this moment; a later ChangeTypeAndName leaves it
    // as it was.
    m_CustomLogFileName =
        aCustomLogFileName.empty() ? eng::Format("{0}LogFilter.log", ToString(m_Type)) : std::string(aCustomLogFileName);
}

void LogFilterData::DisableCustomLogFile() {
    m_UseCustomLogFile = false;
    m_CustomLogFileName.clear();
}

// The bit flag does not follow the type; ModifyBitFlag changes it separately.
void LogFilterData::ChangeTypeAndName(ELogFilterType aNewType) {
    m_Type = aNewType;
    m_Name = ToString(aNewType);
}

std::string LogFilterData::Description() const {
    return eng::Format(
        "FilterType {0}: Bit Flag: {1} Use Custom Log File: {2} Custom Log File Name: {3} Should Add Timestamp: {4} "
        "Display Color: {5}",
        m_Name, m_BitFlag, m_UseCustomLogFile, m_CustomLogFileName, m_IsTimeStampEnable, m_LogDisplayColor.ToString());
}

}  // namespace game
