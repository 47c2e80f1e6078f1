/*
 * Builds the contest page address by splitting off the fragment, appending the two query values
 * and putting the fragment back. PercentEncode keeps an & or = inside a value from being read as a
 * separator.
 */
#include "game/menus/ContestAddress.h"

namespace game {

std::string PercentEncode(std::string_view aText) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(aText.size());
    for (const char c : aText) {
        const auto b = static_cast<unsigned char>(c);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                                b == '.' || b == '_' || b == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            // High four bits first, then the low four: a space is 0x20 and becomes %20.
            out += HEX[b >> 4];
            out += HEX[b & 0xF];
        }
    }
    return out;
}

std::string ContestAddress(std::string_view aContestUrl, std::string_view aDeviceId, std::int32_t aContestChance) {
    const std::size_t hash = aContestUrl.find('#');
    const std::string_view base = aContestUrl.substr(0, hash);
    const std::string_view fragment = hash == std::string_view::npos ? std::string_view() : aContestUrl.substr(hash);
    std::string url(base);
    // For example, page?a=1#top splits into page?a=1 and #top, gets an &, and keeps #top last. A
    // base already ending in ? or & needs no separator.
    if (base.find('?') == std::string_view::npos)
        url += '?';
    else if (base.back() != '?' && base.back() != '&')
        url += '&';
    url += "UID=" + PercentEncode(aDeviceId) + "&CHANCE=" + PercentEncode(std::to_string(aContestChance));
    url += fragment;
    return url;
}

}  // namespace game
