/*
 * String helpers for '/'-separated paths, plus the choice of the default data folder.
 * DefaultDataFolder asks the environment and falls back to the working directory; the Path and
 * PathExt functions work on the text alone, so a path need not exist.
 */
#include "game/save/StoragePath.h"

#include <filesystem>

#include "engine/core/FileSystem.h"

namespace game {

std::string DefaultDataFolder() {
    const std::string dataHome = eng::XdgDataHome();
    if (!dataHome.empty()) return dataHome + "/skyhunt";
    return (std::filesystem::current_path() / "skyhunt-data").string();
}

std::string Path::Combine(std::string_view aFirst, std::string_view aSecond) {
    if (aSecond.empty()) return std::string(aFirst);
    if (aFirst.empty() || aSecond.front() == DirectorySeparatorChar) return std::string(aSecond);
    std::string joined(aFirst);
    if (joined.back() != DirectorySeparatorChar) joined += DirectorySeparatorChar;
    joined += aSecond;
    return joined;
}

std::string Path::GetDirectoryName(std::string_view aPath) {
    const auto slash = aPath.find_last_of(DirectorySeparatorChar);
    if (slash == std::string_view::npos) return {};
    // The root's slash is kept as the folder: "/a" gives "/", while "/" alone has no parent and
    // gives "".
    if (slash == 0) return aPath.size() > 1 ? "/" : "";
    return std::string(aPath.substr(0, slash));
}

// The explicit length is needed: built from the literal alone, the view would stop at the NUL and
// be empty.
std::string_view Path::GetInvalidPathChars() { return std::string_view("\0", 1); }
std::string_view Path::GetInvalidFileNameChars() { return std::string_view("\0/", 2); }

bool PathExt::ContainsInvalidPathChars(std::string_view aPath) {
    return aPath.find_first_of(Path::GetInvalidPathChars()) != std::string_view::npos;
}

bool PathExt::ContainsInvalidFileNameChars(std::string_view aFileName) {
    return aFileName.find_first_of(Path::GetInvalidFileNameChars()) != std::string_view::npos;
}

std::string PathExt::Sanitize(std::string_view aPath) {
    std::string out;
    std::size_t start = 0;
    // For "a//b/" the pieces are "a", an empty one, "b" and an empty one at start 5, the size; end
    // + 1 then ends the loop.
    while (start <= aPath.size()) {
        auto end = aPath.find_first_of(VALID_SEPARATORS, start);
        if (end == std::string_view::npos) end = aPath.size();
        if (end > start) {
            out.append(aPath.substr(start, end - start));
            out += '/';
        }
        start = end + 1;
    }
    return out.empty() ? "/" : out;
}

}  // namespace game
