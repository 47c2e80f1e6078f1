#pragma once
// The player's save on disk and in memory: load (or start fresh), save, reset.
// The save manager component wraps it with the event bus and the frame hook;
// everything here runs without either.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/FileSystem.h"
#include "game/save/StorageFile.h"
#include "game/save/UserSave.h"

namespace game {

struct SaveSettings {
    std::string dataDir;                // the persistent data folder
    std::string savePath = "Save";      // folder below it
    std::string fileName = "GameData";  // FILE_EXTENSION is appended
    bool useEncryption = true;
    std::string passKey;  // never logged or traced
};

// Called around loads, saves and resets; each gets the record concerned.
struct SaveListener {
    std::function<void(UserSave&)> onLoad;
    std::function<void(UserSave&)> onSave;   // just before the record is written
    std::function<void(UserSave&)> onReset;  // with the record being replaced
    // op is "load", "write" or "fresh"; bytes is the file's size (0 for fresh).
    std::function<void(std::string_view aOp, const std::string& aPath, std::size_t aBytes)> onTrace;
};

class SaveStore {
public:
    static constexpr std::int32_t SAVE_VERSION = 0;
    static constexpr std::string_view FILE_EXTENSION = ".foo";
    // Where an unreadable save is kept when a fresh one replaces it.
    static constexpr std::string_view UNREADABLE_SUFFIX = ".unreadable";

    enum class ELoadResult {
        Loaded,         // the file was read
        Fresh,          // it could not be read: a fresh save was made and written
        FreshNotSaved,  // as Fresh, but writing it failed (logged); the game goes on with it
    };

    // The save file these settings lead to (for `save dump --data-dir`).
    static std::string FilePathFor(const SaveSettings& aSettings);

    explicit SaveStore(SaveSettings aSettings, SaveListener aListener = {},
                       eng::FileSystem& aFileSystem = eng::FileSystem::Native());

    // Never throws because of the file: an unreadable one ends in a fresh save.
    ELoadResult Load();
    // Logs "Save savegame!", then "Save completed!" or an error line saying what
    // failed; false on failure, with the previous file intact.
    bool Save();
    // Replaces the save with a fresh one on disk and reads it back; false when
    // the write failed (logged).
    bool Reset();
    void SetDirty() { mIsDirty = true; }
    bool IsDirty() const { return mIsDirty; }
    // The frame hook: one save for any number of SetDirty() since the last one.
    void SaveIfDirty();

    UserSave& GetUserSave() { return *mSaveData; }
    const UserSave& GetUserSave() const { return *mSaveData; }
    StorageFile& SaveGame() { return mSaveGame; }
    const std::string& Path() const { return mSaveGame.FullPathDir(); }
    const std::string& FilePath() const { return mSaveGame.FullPathFile(); }
    // Why the last load started fresh or the last save failed; empty otherwise.
    const std::string& LastError() const { return mLastError; }

    int GetConstellationNumberFounded() const;
    bool IsSantaFounded() const;

private:
    void WriteRecord(BinaryWriter& aWriter);
    void KeepUnreadableFile();
    void Trace(std::string_view aOp, std::size_t aBytes);

    SaveListener mListener;
    eng::FileSystem& mFileSystem;
    std::shared_ptr<UserSave> mSaveData;
    StorageFile mSaveGame;
    bool mIsDirty = false;
    std::string mLastError;
};

// The message of a failure and of every failure it wraps, outermost first.
std::string DescribeFailure(const std::exception& aError);

}  // namespace game
