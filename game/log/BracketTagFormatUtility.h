#pragma once
// Escapes brace groups that are not format items ('{name}' -> '{{name}}') so
// that a message's own braces cannot break the formatting of a log line.
#include <regex>
#include <string>
#include <string_view>

namespace game {

class BracketTagFormatUtility {
public:
    static constexpr std::string_view TAG_FORMAT_DETECTION_PATTERN = R"(\d+:*[\d\w]*:*[\d\w]*)";
    static constexpr std::string_view INCONSISTENT_TAGS_WARNING =
        "HalcyonLogger::BracketTagFormatHelper: The format of your tags are inconsistent. This might lead to error "
        "when calling the log functions of ";
    static constexpr std::string_view ENGINE_LOG_MODULE = "eng::Log";

    BracketTagFormatUtility();

    // Returns the escaped text; unbalanced braces are reported as a warning and
    // the text is returned as escaped so far.
    std::string FormatBraketTag(std::string_view aFormat);

private:
    void ResetTag();

    int m_StartTagIndex = -1;
    int m_EndTagIndex = -1;
    int m_OpeningTagCount = 0;
    int m_ClosingTagCount = 0;
    std::string m_Format;
    std::regex m_TagFormatDetectionRegex;
};

}  // namespace game
