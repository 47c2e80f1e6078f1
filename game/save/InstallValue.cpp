/*
 * Keeps one small text value per install in a file: it returns the stored value if the caller's
 * check accepts it, and otherwise makes and writes a new one. The caller supplies both the check
 * and the maker, so this code knows nothing of the value's format.
 */
#include "game/save/InstallValue.h"

#include <stdexcept>
#include <vector>

#include "game/save/Crypto.h"

namespace game {
namespace {

constexpr std::size_t MAX_VALUE_FILE_BYTES = 4096;

}  // namespace

std::string RandomHex(std::size_t aBytes, const std::string& aWhat) {
    std::vector<std::uint8_t> bytes(aBytes);
    try {
        GetCrypto().RandomBytes(bytes);
    } catch (const std::exception& e) {
        throw std::runtime_error("no random bytes for " + aWhat + " (" + e.what() + ")");
    }
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : bytes) {
        // High half first: the byte 0x3A becomes "3a", and 16 bytes give 32 digits.
        text += HEX[b >> 4];
        text += HEX[b & 0xF];
    }
    return text;
}

std::string ReadInstallValue(const std::string& aPath, eng::FileSystem& aFileSystem) {
    if (!aFileSystem.Exists(aPath)) return {};
    const std::vector<std::uint8_t> data = aFileSystem.ReadAll(aPath, MAX_VALUE_FILE_BYTES);
    std::string text(data.begin(), data.end());
    // Strips the newline that GetOrCreateInstallValue appends, which would otherwise make a strict
    // format check fail.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

std::string GetOrCreateInstallValue(const std::string& aPath, const std::function<bool(const std::string&)>& aValid,
                                    const std::function<std::string()>& aMake, eng::FileSystem& aFileSystem) {
    // Remembered because it decides how to write: an invalid file is replaced, whereas a new one
    // must not overwrite a file that appears in the meantime.
    const bool existed = aFileSystem.Exists(aPath);
    if (existed) {
        std::string value = ReadInstallValue(aPath, aFileSystem);
        if (aValid(value)) return value;
    }
    aFileSystem.CreateDirectories(eng::ParentPath(aPath), 0700);
    const std::string fresh = aMake();
    const std::string text = fresh + "\n";
    const std::vector<std::uint8_t> data(text.begin(), text.end());
    if (existed) {
        aFileSystem.WriteAtomic(aPath, data, 0600);
        return fresh;
    }
    if (aFileSystem.WriteNew(aPath, data, 0600)) return fresh;
    // Not having created the file, this call adopts the value now stored there and discards its
    // own, so two processes starting together agree on one value.
    std::string value = ReadInstallValue(aPath, aFileSystem);
    if (aValid(value)) return value;
    throw std::runtime_error("the file " + aPath + " holds no usable value");
}

}  // namespace game
