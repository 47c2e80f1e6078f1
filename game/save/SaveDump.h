#pragma once
// `skyhunt save dump`: a save file as one JSON object, read with the game's
// own readers. It only reads; the file is never rewritten.
#include <exception>
#include <iosfwd>
#include <string>

namespace game {

constexpr int DUMP_FAILED = 2;  // exit status when the file cannot be read

// Prints the JSON to aOut; returns 0, or DUMP_FAILED after printing the error object.
// Records missing from the save print as null and are listed under "unreadable".
int DumpSaveFile(const std::string& aPath, const std::string& aPassKey, std::ostream& aOut);

// What kind of failure stopped a load: "not-found", "not-a-file", "cannot-read",
// "unsupported-layout", "tampered", "cannot-decrypt" (wrong key or damaged
// cipher text), "no-key", "truncated" or "corrupt".
std::string SaveFailureKind(std::exception_ptr aFailure);

}  // namespace game
