#pragma once
// The save pass key: SKYHUNT_SAVE_PASSKEY when set, else a random key made for
// this install on first use and kept in the config folder with mode 0600.
// The key is never logged, traced or put in a failure message.
#include <optional>
#include <string>

#include "engine/core/FileSystem.h"

namespace game {

constexpr const char* SAVE_PASSKEY_VARIABLE = "SKYHUNT_SAVE_PASSKEY";

struct PassKeySources {
    std::optional<std::string> variable;  // the environment variable's value, if set
    std::string configHome;               // $XDG_CONFIG_HOME or its fallback
};

PassKeySources PassKeySourcesFromEnvironment();
std::string SavePassKeyPath(const std::string& aConfigHome);  // <configHome>/skyhunt/save.key

// Throws (eng::FileError, std::runtime_error) when no key can be read or made.
std::string GetOrCreateSavePassKey(const PassKeySources& aSources,
                                   eng::FileSystem& aFileSystem = eng::FileSystem::Native());
// The same without creating anything: nullopt when this install has no key yet.
std::optional<std::string> FindSavePassKey(const PassKeySources& aSources,
                                           eng::FileSystem& aFileSystem = eng::FileSystem::Native());

}  // namespace game
