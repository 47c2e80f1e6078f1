#pragma once
// Path helpers of the storage file: joining, folder part, name checks and the
// normalised form of a folder below the data folder.
#include <string>
#include <string_view>

namespace game {

struct Path {
    static constexpr char DirectorySeparatorChar = '/';
    // A rooted second part replaces the first; an empty first part gives the second.
    static std::string Combine(std::string_view aFirst, std::string_view aSecond);
    // The folder part; for a path ending with a separator, the path without it.
    static std::string GetDirectoryName(std::string_view aPath);
    static std::string_view GetInvalidPathChars();      // NUL
    static std::string_view GetInvalidFileNameChars();  // NUL and '/'
};

// The persistent data folder when none is given: $XDG_DATA_HOME/skyhunt
// (~/.local/share/skyhunt; a relative XDG_DATA_HOME is ignored), or
// ./skyhunt-data when there is no home either.
std::string DefaultDataFolder();

struct PathExt {
    static constexpr std::string_view VALID_SEPARATORS = "/";
    static bool ContainsInvalidPathChars(std::string_view aPath);
    static bool ContainsInvalidFileNameChars(std::string_view aFileName);
    // Pieces between separators, empty ones dropped, joined by "/" with a final
    // "/": "Save" -> "Save/", "a//b/" -> "a/b/", "" -> "/".
    static std::string Sanitize(std::string_view aPath);
};

}  // namespace game
