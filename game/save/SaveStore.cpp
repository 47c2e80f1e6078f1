/*
 * Holds the player's record in memory and moves it to and from one file through a StorageFile,
 * whose callbacks read into and write from mSaveData. A load that fails moves the old file aside
 * before a fresh record is written in its place; if that move fails, saving goes off and the file
 * is left alone. Load and Reset replace the record object, so references taken from GetUserSave()
 * must be fetched again afterwards. Failed saves go through Failed(), which separates the first
 * failure in a run from later ones.
 */
#include "game/save/SaveStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"
#include "game/save/BinaryStream.h"
#include "game/save/SaveErrors.h"
#include "game/save/SecureFile.h"
#include "game/save/Serializers.h"

namespace game {

// Calls itself on the wrapped exception, so a chain of any depth becomes one line. An inner text
// already contained in the outer one is left out: "Error reading collection data: X" wrapping X
// mentions X once.
std::string DescribeFailure(const std::exception& aError) {
    std::string text = aError.what();
    if (const auto* argument = dynamic_cast<const ArgumentError*>(&aError))
        text += " (parameter " + argument->ParamName() + ")";
    const auto* wrapped = dynamic_cast<const SerializationException*>(&aError);
    if (!wrapped || !wrapped->Inner()) return text;
    try {
        std::rethrow_exception(wrapped->Inner());
    } catch (const std::exception& inner) {
        const std::string innerText = DescribeFailure(inner);
        // Collection failures already carry their inner message.
        if (text.find(innerText) == std::string::npos) text += " " + innerText;
    } catch (...) {
    }
    return text;
}

// The callbacks capture this, so the store must stay at one address for its whole life. The pass
// key and the reason are moved out of aSettings only in the body, after mSaveGame has been built
// from the other settings.
SaveStore::SaveStore(SaveSettings aSettings, SaveListener aListener, eng::FileSystem& aFileSystem)
    : mListener(std::move(aListener)),
      mFileSystem(aFileSystem),
      mSaveData(std::make_shared<UserSave>()),
      mSaveGame(
          aSettings.dataDir, aSettings.savePath, aSettings.fileName + std::string(FILE_EXTENSION), SAVE_VERSION,
          [this](StorageFile&, BinaryReader& aReader, std::int32_t) {
              // Read hands over its record before filling it, so a local takes it first; mSaveData
              // changes only once the whole record has been read.
              std::shared_ptr<UserSave> record;
              SerializerClass<UserSave>::Read(aReader, record);
              mSaveData = record;
          },
          [this](StorageFile&, BinaryWriter& aWriter) { WriteRecord(aWriter); },
          [this](StorageFile&, BinaryWriter& aWriter) { WriteRecord(aWriter); }, aFileSystem) {
    if (!aSettings.savingOffReason.empty()) TurnSavingOff(std::move(aSettings.savingOffReason));
    mSaveGame.SetEncrypted(aSettings.useEncryption);
    mSaveGame.SetPasskey(std::move(aSettings.passKey));
    mSaveGame.SetRecordTypes(&SaveRecordTypes());
    mSaveGame.SetGetSaveSizeInBytes([](StorageFile&) { return 1280; });
}

// Builds a throwaway StorageFile with empty callbacks, so the path comes from the same rule the
// real store uses.
std::string SaveStore::FilePathFor(const SaveSettings& aSettings) {
    const StorageFile file(aSettings.dataDir, aSettings.savePath, aSettings.fileName + std::string(FILE_EXTENSION),
                           SAVE_VERSION, [](StorageFile&, BinaryReader&, std::int32_t) {},
                           [](StorageFile&, BinaryWriter&) {});
    return file.FullPathFile();
}

void SaveStore::WriteRecord(BinaryWriter& aWriter) {
    SerializerClass<UserSave>::Write(aWriter, *mSaveData);
}

void SaveStore::Trace(std::string_view aOp, std::size_t aBytes) {
    if (mListener.onTrace) mListener.onTrace(aOp, FilePath(), aBytes);
}

// Every path ends with a usable record in mSaveData and one onLoad call, whatever happened to the
// file.
SaveStore::ELoadResult SaveStore::Load() {
    mLastError.clear();
    mHasRecord = true;
    if (!IsSaving()) {
        // Without a usable key the file cannot be read, and must not be replaced.
        mSaveData = std::make_shared<UserSave>();
        Trace("fresh", 0);
        if (mListener.onLoad) mListener.onLoad(*mSaveData);
        return ELoadResult::NotSaving;
    }
    try {
        const std::size_t bytes = mSaveGame.Load();
        Trace("load", bytes);
        if (mListener.onLoad) mListener.onLoad(*mSaveData);
        return ELoadResult::Loaded;
    } catch (const std::exception& e) {
        mLastError = DescribeFailure(e);
    }
    // Save() clears mLastError when it works, so the load error is held here and put back; if the
    // save fails, its own error stays instead.
    const std::string loadError = mLastError;
    mSaveData = std::make_shared<UserSave>();
    Trace("fresh", 0);
    bool saved = false;
    if (KeepUnreadableFile()) {
        saved = Save();
        if (saved) mLastError = loadError;
    }
    if (mListener.onLoad) mListener.onLoad(*mSaveData);
    // Checked a second time because KeepUnreadableFile() may have turned saving off since the
    // first check.
    if (!IsSaving()) return ELoadResult::NotSaving;
    return saved ? ELoadResult::Fresh : ELoadResult::FreshNotSaved;
}

// Builds the name from the file, tag, UTC second and padded milliseconds, so 7 ms ends in ".007Z".
std::string SaveStore::KeepAside(eng::FileSystem& aFileSystem, const std::string& aFile, std::string_view aTag) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[40];
    const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
    std::snprintf(stamp + length, sizeof stamp - length, ".%03dZ", static_cast<int>(millis));
    // Names sort by their time: "...Z" before "...Z-01" before "...Z-02".
    const std::string base = aFile + "." + std::string(aTag) + "-";
    std::string kept = base + stamp;
    // MoveNew returns false when the name is taken. The plain name is tried first, then "-01" to
    // "-99", and after those 100 names it gives up.
    for (int n = 1; !aFileSystem.MoveNew(aFile, kept); ++n) {
        if (n > 99) throw eng::FileError("keep", aFile, std::make_error_code(std::errc::file_exists));
        kept = base + stamp + (n < 10 ? "-0" : "-") + std::to_string(n);
    }
    // The oldest copies beyond the last few go.
    const std::string folder = eng::ParentPath(aFile) + "/";
    std::vector<std::string> copies;
    // The prefix includes the tag, so copies kept under another tag are neither counted nor
    // removed.
    for (const std::string& name : aFileSystem.ListFolder(eng::ParentPath(aFile)))
        if ((folder + name).rfind(base, 0) == 0 && !aFileSystem.IsDirectory(folder + name)) copies.push_back(folder + name);
    // With 7 copies, i takes 0 and 1 and five remain. Adding to i avoids size() - KEPT_COPIES,
    // which would wrap round with fewer than five.
    for (std::size_t i = 0; i + KEPT_COPIES < copies.size(); ++i) {
        try {
            aFileSystem.Delete(copies[i]);
        } catch (const std::exception& e) {
            // The move has already succeeded, so a copy that can't be deleted is only logged.
            eng::Log::Warning(std::string("An old kept save could not be removed: ") + e.what());
        }
    }
    return kept;
}

bool SaveStore::KeepUnreadableFile() {
    // With no file there is nothing to keep, and Load() may write the fresh save straight away.
    if (!mSaveGame.Exists()) return true;
    // The fresh save replaces the file at once; a copy of the old one lets
    // support put it back (a wrong pass key, for one, is not the player's loss).
    try {
        const std::string kept = KeepAside(mFileSystem, FilePath(), UNREADABLE_TAG);
        eng::Log::Warning("Unreadable save kept as " + kept + ": " + mLastError);
        return true;
    } catch (const std::exception& e) {
        // From here IsSaving() is false, so later saves can't overwrite the file that could not be
        // moved.
        TurnSavingOff("the unreadable save " + FilePath() + " could not be kept aside (" + e.what() + ")");
        return false;
    }
}

// The reason doubles as the off switch: IsSaving() tests whether it is empty, so aReason must have
// text. Nothing in this class turns saving on again.
void SaveStore::TurnSavingOff(std::string aReason) {
    mSavingOffReason = std::move(aReason);
    eng::Log::Error("Progress is not being saved: " + mSavingOffReason);
}

// onSaveFailed runs for each failure, onFirstSaveFailure only when mFailing was clear; a
// successful Save() or Reset() clears it.
bool SaveStore::Failed(const std::string& aReason) {
    if (mListener.onSaveFailed) mListener.onSaveFailed();
    if (!mFailing) {
        mFailing = true;
        if (mListener.onFirstSaveFailure) mListener.onFirstSaveFailure(aReason);
    }
    return false;
}

bool SaveStore::Save() {
    // Cleared before the attempt, so a failed save is not retried every frame, and a SetDirty()
    // made during onSave still counts for the next one.
    mIsDirty = false;
    if (!IsSaving()) return Failed(mSavingOffReason);  // logged once, when saving went off
    eng::Log::Info("Save savegame!");
    try {
        if (mListener.onSave) mListener.onSave(*mSaveData);
        const std::size_t bytes = mSaveGame.Save();
        mSaveData->Watcher(ETypeWatcher::Saved);
        Trace("write", bytes);
    } catch (const std::exception& e) {
        mLastError = DescribeFailure(e);
        // One line for a run of failures (a full disk fails every save until space is freed).
        if (!mFailing) eng::Log::Error("Save failed: " + mLastError);
        return Failed(mLastError);
    }
    mLastError.clear();
    mFailing = false;
    eng::Log::Info("Save completed!");
    return true;
}

// onReset sees the old record before it is dropped. The dirty flag is left alone, so a pending
// request still leads to a save.
bool SaveStore::Reset() {
    mHasRecord = true;
    if (mListener.onReset) mListener.onReset(*mSaveData);
    mSaveData = std::make_shared<UserSave>();
    Trace("fresh", 0);
    if (!IsSaving()) {
        if (mListener.onLoad) mListener.onLoad(*mSaveData);
        return Failed(mSavingOffReason);
    }
    std::size_t bytes = 0;
    try {
        bytes = mSaveGame.Reset();  // writes the fresh record, then reads the file back
    } catch (const std::exception& e) {
        mLastError = DescribeFailure(e);
        if (!mFailing) eng::Log::Error("Save reset failed: " + mLastError);
        return Failed(mLastError);  // the game goes on with the fresh record
    }
    // One size serves both traces, since the reset wrote the file and read the same file back.
    Trace("write", bytes);
    Trace("load", bytes);
    mLastError.clear();
    mFailing = false;
    if (mListener.onLoad) mListener.onLoad(*mSaveData);
    return true;
}

void SaveStore::SaveIfDirty() {
    if (mIsDirty) Save();
}

// Decrypts the container, then reads the storage version and the record in the order they were
// written. aStorageVersion is set before the record is read, so the caller has it even if the
// record then fails.
std::shared_ptr<UserSave> ReadSaveBytes(const std::vector<std::uint8_t>& aFile, const std::string& aPassKey,
                                        SecureFileInfo* aInfo, std::int32_t* aStorageVersion) {
    const std::vector<std::uint8_t> plain = SecureFile::ReadSecureFile(aPassKey, aFile, aInfo);
    BinaryReader reader(plain, &SaveRecordTypes());
    const std::int32_t storageVersion = reader.ReadInt32();
    if (aStorageVersion) *aStorageVersion = storageVersion;
    std::shared_ptr<UserSave> save;
    SerializerClass<UserSave>::Read(reader, save);
    if (!save) throw FormatError("the save holds no record");
    return save;
}

// Walks the keys from 0 to CONSTELLATION_COUNT - 1 instead of the entries, so an entry outside
// that range is not counted. A missing or null entry counts as not found.
int SaveStore::GetConstellationNumberFounded() const {
    int found = 0;
    const auto& dict = mSaveData->GetDictConstellationData();
    for (std::int32_t key = 0; key < UserSave::CONSTELLATION_COUNT; ++key) {
        const auto entry = dict.find(key);
        if (entry != dict.end() && entry->second && entry->second->isFound) ++found;
    }
    return found;
}

// find() is used instead of indexing, so asking about a missing key neither adds an entry nor
// fails; the answer is false.
bool SaveStore::IsSantaFounded() const {
    const auto& dict = mSaveData->GetDictConstellationData();
    const auto entry = dict.find(UserSave::SANTA_CLAUS);
    return entry != dict.end() && entry->second && entry->second->isFound;
}

}  // namespace game
