#pragma once
// The player's progress: one UserSave in memory and one save file on disk,
// loaded once at launch, written when asked and at every deferred request.
// Loads, saves and resets are announced on the event bus.
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/FieldsFwd.h"
#include "game/base/SceneSingleton.h"
#include "game/save/SaveStore.h"

namespace game {

// The file system the world's save manager writes through: the real one unless
// set before the manager starts (tests put one that fails on demand here).
struct SaveFileSystem {
    eng::FileSystem* fileSystem = nullptr;
};

class SaveManager : public SceneSingleton<SaveManager> {
public:
    static constexpr const char* TAG = "SaveManager";
    static constexpr std::int32_t SAVE_VERSION = SaveStore::SAVE_VERSION;

    // Authored. The pass key is a setting of the install (SKYHUNT_SAVE_PASSKEY or
    // the per-install key file); an authored m_PassKey only replaces it when set.
    std::string m_SavePath = "Save";
    std::string m_FileName = "GameData";
    bool m_UseEncryption = true;
    std::string m_PassKey;

    static void Describe(eng::Fields<SaveManager>& f);

    // Loads the save, or starts a fresh one (written at once) when it can't be read.
    void Load();
    // Writes the save now; false (with an error line) when that failed, and
    // false, writing nothing, before the save has been loaded.
    bool Save();
    void SetDirty();
    // Replaces the save with a fresh one on disk and reloads it.
    void Reset();
    void Snapshot();

    UserSave& GetUserSave();
    const std::string& Path();  // the save folder
    bool LocalDataReminderShowed() const { return mLocalDataReminderShowed; }
    void SetLocalDataReminderShowed(bool aShowed) { mLocalDataReminderShowed = aShowed; }
    int GetConstellationNumberFounded();
    bool IsSantaFounded();

    void OnUpdate() override;

protected:
    void Init() override;

private:
    SaveStore& Store();

    std::unique_ptr<SaveStore> mSaveGame;
    bool mLocalDataReminderShowed = false;
    bool mShowFailureNotice = false;  // a save failed after working: tell the player once
};

}  // namespace game
