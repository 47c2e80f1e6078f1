#pragma once
// The device's unique identifier as the contest page receives it: random,
// made once per install and kept in the config folder beside the save key
// (<configHome>/skyhunt/device.id, mode 0600). Never a hardware serial or the
// machine's id, so it tells nothing about the computer and a reinstall (or a
// removed file) gives a new one.
#include <string>

#include "engine/core/FileSystem.h"

namespace game {

std::string DeviceIdentifierPath(const std::string& aConfigHome);

// Reads this install's identifier, making and keeping it on first use (or when
// the file holds no identifier). Throws (eng::FileError, std::runtime_error)
// when there is no config folder or it cannot be written.
std::string GetOrCreateDeviceIdentifier(const std::string& aConfigHome,
                                        eng::FileSystem& aFileSystem = eng::FileSystem::Native());

// A fresh random identifier (32 lower-case hex digits).
[[nodiscard]] std::string NewDeviceIdentifier();

}  // namespace game
