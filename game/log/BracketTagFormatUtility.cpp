/*
 * Doubles the outer braces of groups that hold no format item, in one pass over a copy of the
 * text. The scan counts opening and closing braces until they match, handles that group, then
 * resets. Its state lives in members, so an instance can serve only one call at a time.
 */
#include "game/log/BracketTagFormatUtility.h"

#include "engine/core/Log.h"

namespace game {

BracketTagFormatUtility::BracketTagFormatUtility()
    : m_TagFormatDetectionRegex(std::string(TAG_FORMAT_DETECTION_PATTERN), std::regex::ECMAScript | std::regex::optimize) {}

void BracketTagFormatUtility::ResetTag() {
    m_StartTagIndex = -1;
    m_EndTagIndex = -1;
    m_OpeningTagCount = 0;
    m_ClosingTagCount = 0;
}

std::string BracketTagFormatUtility::FormatBraketTag(std::string_view aFormat) {
    ResetTag();
    m_Format.assign(aFormat);
    for (int i = 0; i < static_cast<int>(m_Format.size()); ++i) {
        const char c = m_Format[static_cast<std::size_t>(i)];
        if (c == '{') {
            if (m_StartTagIndex == -1) {
                m_StartTagIndex = i;
                m_OpeningTagCount = 1;
            } else {
                ++m_OpeningTagCount;
            }
        } else if (c == '}') {
            // A stray '}' before any '{' still counts: only a complete tag resets.
            m_ClosingTagCount = m_EndTagIndex == -1 ? 1 : m_ClosingTagCount + 1;
            m_EndTagIndex = i;
            // Equal counts mean at least one '{' was seen, so the start index is valid here.
            if (m_ClosingTagCount == m_OpeningTagCount) {
                const auto start = static_cast<std::size_t>(m_StartTagIndex);
                const auto length = static_cast<std::size_t>(m_EndTagIndex - m_StartTagIndex + 1);
                const auto tagBegin = m_Format.cbegin() + static_cast<std::ptrdiff_t>(start);
                const bool isFormatItem =
                    std::regex_search(tagBegin, tagBegin + static_cast<std::ptrdiff_t>(length), m_TagFormatDetectionRegex);
                // An even number of braces is already escaped: "{{name}}" stays, while "{name}"
                // becomes "{{name}}" and "{0}" stays for its digit.
                if (!isFormatItem && m_OpeningTagCount % 2 == 1) {
                    // The closing brace goes in first, because inserting at start would shift the
                    // end position.
                    m_Format.insert(start + length, 1, '}');
                    m_Format.insert(start, 1, '{');
                    // For "{a}", i moves from 2 to 4, the last brace of "{{a}}".
                    i += 2;  // continue after the closing brace just added
                }
                ResetTag();
            }
        }
    }
    if (m_OpeningTagCount != m_ClosingTagCount) {
        eng::Log::Warning(std::string(INCONSISTENT_TAGS_WARNING) + std::string(ENGINE_LOG_MODULE) + ". ");
    }
    return m_Format;
}

}  // namespace game
