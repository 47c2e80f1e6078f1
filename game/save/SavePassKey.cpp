#include "game/save/SavePassKey.h"

#include <openssl/rand.h>

#include <cstdlib>
#include <stdexcept>

namespace game {
namespace {

constexpr std::size_t KEY_BYTES = 32;
constexpr std::size_t MAX_KEY_FILE_BYTES = 4096;

std::string Trimmed(const std::vector<std::uint8_t>& aData) {
    std::string text(aData.begin(), aData.end());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

std::string NewRandomKey() {
    std::uint8_t bytes[KEY_BYTES];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for a new save pass key");
    static constexpr char HEX[] = "0123456789abcdef";
    std::string key;
    for (const std::uint8_t b : bytes) {
        key += HEX[b >> 4];
        key += HEX[b & 0xF];
    }
    return key;
}

std::optional<std::string> ReadKeyFile(const std::string& aPath, eng::FileSystem& aFileSystem) {
    if (!aFileSystem.Exists(aPath)) return std::nullopt;
    std::string key = Trimmed(aFileSystem.ReadAll(aPath, MAX_KEY_FILE_BYTES));
    if (key.empty()) return std::nullopt;
    return key;
}

}  // namespace

PassKeySources PassKeySourcesFromEnvironment() {
    PassKeySources sources;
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
    const std::string path = SavePassKeyPath(aSources.configHome);
    const bool existed = aFileSystem.Exists(path);
    if (existed) {
        if (std::optional<std::string> key = ReadKeyFile(path, aFileSystem)) return *key;
    }
    aFileSystem.CreateDirectories(eng::ParentPath(path), 0700);
    const std::string fresh = NewRandomKey();
    const std::string text = fresh + "\n";
    const std::vector<std::uint8_t> data(text.begin(), text.end());
    if (existed) {
        // Present but empty: no save can have been written with it.
        aFileSystem.WriteAtomic(path, data, 0600);
        return fresh;
    }
    if (aFileSystem.WriteNew(path, data, 0600)) return fresh;
    // Another process made the key first: use its key.
    if (std::optional<std::string> key = ReadKeyFile(path, aFileSystem)) return *key;
    throw std::runtime_error("the save pass key file " + path + " is empty");
}

}  // namespace game
