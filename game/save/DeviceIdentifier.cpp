#include "game/save/DeviceIdentifier.h"

#include <stdexcept>

#include "game/save/InstallValue.h"

namespace game {
namespace {

constexpr std::size_t ID_BYTES = 16;

bool IsIdentifier(const std::string& aText) {
    return aText.size() == ID_BYTES * 2 && aText.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

std::string DeviceIdentifierPath(const std::string& aConfigHome) { return aConfigHome + "/skyhunt/device.id"; }

std::string NewDeviceIdentifier() { return RandomHex(ID_BYTES, "a device identifier"); }

std::string GetOrCreateDeviceIdentifier(const std::string& aConfigHome, eng::FileSystem& aFileSystem) {
    if (aConfigHome.empty())
        throw std::runtime_error("no config folder for the device identifier (set XDG_CONFIG_HOME or HOME)");
    // A damaged file is replaced: nothing but the contest page ever saw the old value.
    return GetOrCreateInstallValue(DeviceIdentifierPath(aConfigHome), IsIdentifier, NewDeviceIdentifier, aFileSystem);
}

}  // namespace game
