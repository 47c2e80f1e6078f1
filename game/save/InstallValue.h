#pragma once
// Small per-install values kept in the config folder (the save key, the
// device identifier): made once at random, written with mode 0600 and read
// back on every later run.
#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/FileSystem.h"

namespace game {

// aBytes random bytes as lower-case hex; throws std::runtime_error naming aWhat when none can be had.
[[nodiscard]] std::string RandomHex(std::size_t aBytes, const std::string& aWhat);

// The value kept at aPath when aValid accepts it; otherwise aMake's value,
// written there first (a file that holds no valid value is replaced; when
// another process makes the file at the same time, its value wins).
// Throws (eng::FileError, std::runtime_error) when it can be neither read nor made.
std::string GetOrCreateInstallValue(const std::string& aPath, const std::function<bool(const std::string&)>& aValid,
                                    const std::function<std::string()>& aMake, eng::FileSystem& aFileSystem);

// The value kept at aPath (trimmed of trailing blanks), "" when the file is absent.
[[nodiscard]] std::string ReadInstallValue(const std::string& aPath, eng::FileSystem& aFileSystem);

}  // namespace game
