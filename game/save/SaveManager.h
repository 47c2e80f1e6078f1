#pragma once
// The owner of the player's progress: one user save in memory and its file on
// disk. It loads the file once at launch (a missing or unreadable one gives a
// fresh save, written at once), saves when asked, or at its next frame after
// SetDirty, and announces loads, saves and resets on the event bus.
#include <cstdint>
#include <memory>
#include <string>

#include "game/core/SceneSingleton.h"
#include "game/events/EGlobalEvent.h"
#include "game/save/SaveStore.h"
#include "game/save/UserSave.h"

namespace game {

class SaveManager : public SceneSingleton<SaveManager> {
public:
    static constexpr const char* TAG = "SaveManager";
    static constexpr std::int32_t SAVE_VERSION = SaveStore::SAVE_VERSION;

    // Reads the file, or starts fresh; never fails because of the file.
    void Load();
    // Writes the save now; false when that failed (logged, the old file kept).
    bool Save();
    // Asks for one save at the next frame.
    void SetDirty() { mIsDirty = true; }
    bool IsDirty() const { return mIsDirty; }
    // Replaces the save with a fresh one on disk and reads it back.
    bool Reset();
    void Snapshot();

    UserSave& GetUserSave();
    UserSave& SaveGame() { return GetUserSave(); }
    const std::string& Path() const;  // the save folder
    int GetConstellationNumberFounded();
    bool IsSantaFounded();
    bool LocalDataReminderShowed() const { return mLocalDataReminderShowed; }
    void SetLocalDataReminderShowed(bool aShowed) { mLocalDataReminderShowed = aShowed; }

    std::string m_SavePath = "Save";
    std::string m_FileName = "GameData";
    bool m_UseEncryption = true;
    // Empty: the install's key (SKYHUNT_SAVE_PASSKEY, or the key kept in the
    // config folder), so that no key lives in the content.
    std::string m_PassKey;

    static void Describe(eng::Fields<SaveManager>& f) {
        f.Field("m_SavePath", &SaveManager::m_SavePath);
        f.Field("m_FileName", &SaveManager::m_FileName);
        f.Field("m_UseEncryption", &SaveManager::m_UseEncryption);
        f.Field("m_PassKey", &SaveManager::m_PassKey);
    }

protected:
    void Init() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void Dispatch(EGlobalEvent aEvent, UserSave& aSave);
    void TraceSave(std::string_view aOp, const std::string& aPath, std::size_t aBytes);

    std::unique_ptr<SaveStore> mSaveGame;
    std::shared_ptr<UserSave> mSaveData;  // before Init made the store
    bool mIsDirty = false;
    bool mLocalDataReminderShowed = false;
};

}  // namespace game
