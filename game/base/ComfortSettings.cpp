/*
 * Keeps one settings object per world and stores it as JSON in the world's data folder. Comfort
 * fills it on first use through ParseComfortSettings and hands out a reference that callers may
 * change in memory. Those changes reach the disk only when SaveComfort turns the object into text
 * and writes it. ApplyComfortText must be called again after largerText changes for the UI to
 * follow.
 */
#include "game/base/ComfortSettings.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/World.h"

namespace game {
namespace {

using nlohmann::json;

// Anything larger is no settings file of this game.
constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

std::string FileOf(const eng::World& aWorld) {
    return (std::filesystem::path(aWorld.PersistentDataPath()) / ComfortSettings::FILE_NAME).string();
}

void ReadPercent(const json& aObject, const char* aKey, int& aValue) {
    const auto it = aObject.find(aKey);
    if (it == aObject.end() || !it->is_number()) return;
    const double value = it->get<double>();
    // The range is checked before rounding: 72.5 becomes 73, while 100.4 is refused and the
    // default stays.
    if (value >= 0 && value <= 100) aValue = static_cast<int>(value + 0.5);
}

void ReadBool(const json& aObject, const char* aKey, bool& aValue) {
    const auto it = aObject.find(aKey);
    if (it != aObject.end() && it->is_boolean()) aValue = it->get<bool>();
}

}  // namespace

ComfortSettings ParseComfortSettings(const std::string& aText) {
    ComfortSettings settings;
    // With exceptions turned off, malformed text gives a discarded value, which is not an object,
    // so the next check catches it too.
    const json root = json::parse(aText, nullptr, false);
    if (!root.is_object()) return settings;
    ReadPercent(root, "soundVolume", settings.soundVolume);
    ReadPercent(root, "musicVolume", settings.musicVolume);
    ReadBool(root, "vibrateOnFind", settings.vibrateOnFind);
    ReadBool(root, "reducedMotion", settings.reducedMotion);
    ReadBool(root, "largerText", settings.largerText);
    return settings;
}

std::string ComfortSettingsText(const ComfortSettings& aSettings) {
    const json root = {{"soundVolume", aSettings.soundVolume},
                       {"musicVolume", aSettings.musicVolume},
                       {"vibrateOnFind", aSettings.vibrateOnFind},
                       {"reducedMotion", aSettings.reducedMotion},
                       {"largerText", aSettings.largerText}};
    return root.dump(2) + "\n";
}

ComfortSettings& Comfort(eng::World& aWorld) {
    ComfortSettings& settings = aWorld.Local<ComfortSettings>();
    // Without a data folder loaded stays false, so a later call that finds one still reads the
    // file.
    if (settings.loaded || aWorld.PersistentDataPath().empty()) return settings;
    const std::string file = FileOf(aWorld);
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) {
        try {
            const std::vector<std::uint8_t> bytes = eng::FileSystem::Native().ReadAll(file, MAX_FILE_BYTES);
            settings = ParseComfortSettings(std::string(bytes.begin(), bytes.end()));
        } catch (const std::exception& e) {
            eng::Log::Warning(std::string("The settings keep their defaults: ") + e.what());
        }
    }
    // Set last because the assignment above replaces the whole struct, loaded included. A missing
    // file or failed read sets it too, so later calls don't reread and overwrite changes made in
    // memory.
    settings.loaded = true;
    return settings;
}

void ApplyComfortText(eng::World& aWorld) {
    aWorld.GetUi().SetTextScale(Comfort(aWorld).largerText ? ComfortSettings::LARGER_TEXT_SCALE : 1.0f);
}

bool SaveComfort(eng::World& aWorld, std::string& aError) {
    if (aWorld.PersistentDataPath().empty()) {
        aError = "there is no data folder";
        return false;
    }
    // Going through Comfort reads an existing file first if nothing has yet, so its values are
    // what gets written back.
    const std::string text = ComfortSettingsText(Comfort(aWorld));
    try {
        eng::FileSystem::Native().WriteAtomic(
            FileOf(aWorld), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0600);
    } catch (const std::exception& e) {
        aError = e.what();
        return false;
    }
    return true;
}

}  // namespace game
