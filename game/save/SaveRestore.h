#pragma once
// `skyhunt save restore FILE`: puts a kept copy of a save back in place, after
// checking that it reads with the current pass key. The save it replaces is
// kept aside first, the way an unreadable save is.
#include <iosfwd>
#include <optional>
#include <string>

namespace game {

constexpr int RESTORE_UNREADABLE = 2;  // FILE cannot be read, or not with the current key
constexpr int RESTORE_NOT_WRITTEN = 3;  // the current save could not be kept or replaced

// Says what it did on aOut, what failed on aErr; returns 0 or one of the statuses above.
int RestoreSaveFile(const std::string& aFile, const std::string& aSaveFile, const std::optional<std::string>& aPassKey,
                    std::ostream& aOut, std::ostream& aErr);

}  // namespace game
