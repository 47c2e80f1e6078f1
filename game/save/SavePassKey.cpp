/*
 * Picks the save pass key from two sources in a fixed order: a non-empty environment value first,
 * then the key file below the config folder. FindSavePassKey and GetOrCreateSavePassKey must keep
 * that same order, or a save written under one key would be looked up under another. They part
 * only at the end, where the first returns nullopt and the second makes a key or throws.
 */
#include "game/save/SavePassKey.h"

#include <cstdlib>
#include <stdexcept>

#include "game/save/InstallValue.h"

namespace game {
namespace {

constexpr std::size_t KEY_BYTES = 32;

std::optional<std::string> ReadKeyFile(const std::string& aPath, eng::FileSystem& aFileSystem) {
    std::string key = ReadInstallValue(aPath, aFileSystem);
    if (key.empty()) return std::nullopt;
    return key;
}

}  // namespace

PassKeySources PassKeySourcesFromEnvironment() {
    PassKeySources sources;
    // getenv gives null for an unset variable, and a std::string cannot be built from null. A
    // variable set to nothing is stored, but both lookups pass over it.
    if (const char* value = std::getenv(SAVE_PASSKEY_VARIABLE)) sources.variable = value;
    sources.configHome = eng::XdgConfigHome();
    return sources;
}

std::string SavePassKeyPath(const std::string& aConfigHome) { return aConfigHome + "/skyhunt/save.key"; }

std::optional<std::string> FindSavePassKey(const PassKeySources& aSources, eng::FileSystem& aFileSystem) {
    if (aSources.variable && !aSources.variable->empty()) return *aSources.variable;
    if (aSources.configHome.empty()) return std::nullopt;
    return ReadKeyFile(SavePassKeyPath(aSources.configHome), aFileSystem);
}

std::string GetOrCreateSavePassKey(const PassKeySources& aSources, eng::FileSystem& aFileSystem) {
    if (aSources.variable && !aSources.variable->empty()) return *aSources.variable;
    if (aSources.configHome.empty())
        throw std::runtime_error("no config folder for the save pass key (set XDG_CONFIG_HOME or HOME)");
    // Present but empty: no save can have been written with it, so a new key is made.
    return GetOrCreateInstallValue(
        SavePassKeyPath(aSources.configHome), [](const std::string& aKey) { return !aKey.empty(); },
        [] { return RandomHex(KEY_BYTES, "a new save pass key"); }, aFileSystem);
}

}  // namespace game
