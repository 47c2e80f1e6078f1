#pragma once
// `skyhunt save dump`: a save file as one JSON object, read with the game's
// own readers. It only reads; the file is never rewritten.
#include <exception>
#include <iosfwd>
#include <string>

namespace game {

constexpr int DUMP_FAILED = 2;  // exit status when the file cannot be read

// Prints the JSON to aOut; returns 0, or DUMP_FAILED after printing the error object.
int DumpSaveFile(const std::string& aPath, const std::string& aPassKey, std::ostream& aOut);

// What kind of failure stopped a load: "not-found", "unsupported-layout",
// "tampered", "bad-key", "truncated" or "corrupt".
std::string SaveFailureKind(std::exception_ptr aFailure);

}  // namespace game
