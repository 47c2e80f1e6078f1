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
#include <vector>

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
    // Set when no usable pass key exists: the save file is then left as it is
    // and nothing is written; this says why (never the key itself).
    std::string savingOffReason;
};

// Called around loads, saves and resets; each gets the record concerned.
struct SaveListener {
    std::function<void(UserSave&)> onLoad;
    std::function<void(UserSave&)> onSave;   // just before the record is written
    std::function<void(UserSave&)> onReset;  // with the record being replaced
    // op is "load", "write" or "fresh"; bytes is the file's size (0 for fresh).
    std::function<void(std::string_view aOp, const std::string& aPath, std::size_t aBytes)> onTrace;
    // Whenever a write of the save did not happen (failed, or saving is off).
    std::function<void()> onSaveFailed;
    // The first failure after a save that worked (or since the start), with its reason:
    // the player is told once, not at every later failure.
    std::function<void(const std::string& aReason)> onFirstSaveFailure;
};

class SaveStore {
public:
    static constexpr std::int32_t SAVE_VERSION = 0;
    static constexpr std::string_view FILE_EXTENSION = ".foo";
    // Tags of the copies kept beside the save: FILE.TAG-TIME, the last KEPT_COPIES of each tag.
    static constexpr std::string_view UNREADABLE_TAG = "unreadable";  // a save that could not be read
    static constexpr std::string_view REPLACED_TAG = "replaced";      // a save replaced by `save restore`
    static constexpr std::size_t KEPT_COPIES = 5;

    enum class ELoadResult {
        Loaded,         // the file was read
        Fresh,          // it could not be read: a fresh save was made and written
        FreshNotSaved,  // as Fresh, but writing it failed (logged); the game goes on with it
        NotSaving,      // saving is off (no usable pass key, or an unreadable save could not be
                        // kept aside): the file is left alone, the game plays on a fresh record
    };

    // The save file these settings lead to (for `save dump --data-dir`).
    static std::string FilePathFor(const SaveSettings& aSettings);
    // Moves aFile aside as aFile.TAG-TIME (UTC, never over anything), drops all
    // but the newest KEPT_COPIES of that tag and returns where it went.
    // Throws eng::FileError when it cannot be moved.
    static std::string KeepAside(eng::FileSystem& aFileSystem, const std::string& aFile, std::string_view aTag);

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
    // Whether a record has been read or made (Load, Reset): before that the
    // record in memory is a blank stand-in, never to be written over the file.
    [[nodiscard]] bool HasRecord() const { return mHasRecord; }
    void SetDirty() { mIsDirty = true; }
    bool IsDirty() const { return mIsDirty; }
    // The frame hook: one save for any number of SetDirty() since the last one.
    void SaveIfDirty();
    // False once saving is off; SavingOffReason() then says why.
    [[nodiscard]] bool IsSaving() const { return mSavingOffReason.empty(); }
    [[nodiscard]] const std::string& SavingOffReason() const { return mSavingOffReason; }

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
    bool KeepUnreadableFile();
    void TurnSavingOff(std::string aReason);
    bool Failed(const std::string& aReason);  // reports a save that did not happen; returns false
    void Trace(std::string_view aOp, std::size_t aBytes);

    SaveListener mListener;
    eng::FileSystem& mFileSystem;
    std::shared_ptr<UserSave> mSaveData;
    StorageFile mSaveGame;
    bool mIsDirty = false;
    bool mHasRecord = false;
    std::string mLastError;
    std::string mSavingOffReason;
    bool mFailing = false;  // the last save failed and that was said; cleared by a save that works
};

// Reads a whole save file's bytes with the game's own readers; throws what they throw.
struct SecureFileInfo;
std::shared_ptr<UserSave> ReadSaveBytes(const std::vector<std::uint8_t>& aFile, const std::string& aPassKey,
                                        SecureFileInfo* aInfo = nullptr, std::int32_t* aStorageVersion = nullptr);

// The message of a failure and of every failure it wraps, outermost first.
std::string DescribeFailure(const std::exception& aError);

}  // namespace game
