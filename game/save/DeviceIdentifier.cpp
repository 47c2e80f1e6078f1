#include "game/save/DeviceIdentifier.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace game {
namespace {

constexpr std::size_t ID_BYTES = 16;
constexpr std::size_t MAX_ID_FILE_BYTES = 4096;

bool IsIdentifier(const std::string& aText) {
    return aText.size() == ID_BYTES * 2 && aText.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string ReadIdentifier(const std::string& aPath, eng::FileSystem& aFileSystem) {
    const std::vector<std::uint8_t> data = aFileSystem.ReadAll(aPath, MAX_ID_FILE_BYTES);
    std::string text(data.begin(), data.end());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

std::string DeviceIdentifierPath(const std::string& aConfigHome) { return aConfigHome + "/skyhunt/device.id"; }

std::string NewDeviceIdentifier() {
    std::uint8_t bytes[ID_BYTES];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for a device identifier");
    static constexpr char HEX[] = "0123456789abcdef";
    std::string id;
    for (const std::uint8_t b : bytes) {
        id += HEX[b >> 4];
        id += HEX[b & 0xF];
    }
    return id;
}

std::string GetOrCreateDeviceIdentifier(const std::string& aConfigHome, eng::FileSystem& aFileSystem) {
    if (aConfigHome.empty())
        throw std::runtime_error("no config folder for the device identifier (set XDG_CONFIG_HOME or HOME)");
    const std::string path = DeviceIdentifierPath(aConfigHome);
    const bool existed = aFileSystem.Exists(path);
    if (existed) {
        std::string id = ReadIdentifier(path, aFileSystem);
        if (IsIdentifier(id)) return id;
    }
    aFileSystem.CreateDirectories(eng::ParentPath(path), 0700);
    const std::string fresh = NewDeviceIdentifier();
    const std::string text = fresh + "\n";
    const std::vector<std::uint8_t> data(text.begin(), text.end());
    if (existed) {
        // Damaged: nothing but the contest page ever saw it, so a new one is made.
        aFileSystem.WriteAtomic(path, data, 0600);
        return fresh;
    }
    if (aFileSystem.WriteNew(path, data, 0600)) return fresh;
    // Another process made it first: use that one.
    std::string id = ReadIdentifier(path, aFileSystem);
    if (IsIdentifier(id)) return id;
    throw std::runtime_error("the device identifier file " + path + " holds no identifier");
}

}  // namespace game
