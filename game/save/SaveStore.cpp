#include "game/save/SaveStore.h"

#include "engine/core/Log.h"
#include "game/save/BinaryStream.h"
#include "game/save/SaveErrors.h"
#include "game/save/Serializers.h"

namespace game {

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

SaveStore::SaveStore(SaveSettings aSettings, SaveListener aListener, eng::FileSystem& aFileSystem)
    : mListener(std::move(aListener)),
      mFileSystem(aFileSystem),
      mSaveData(std::make_shared<UserSave>()),
      mSaveGame(
          aSettings.dataDir, aSettings.savePath, aSettings.fileName + std::string(FILE_EXTENSION), SAVE_VERSION,
          [this](StorageFile&, BinaryReader& aReader, std::int32_t) {
              std::shared_ptr<UserSave> record;
              SerializerClass<UserSave>::Read(aReader, record);
              mSaveData = record;
          },
          [this](StorageFile&, BinaryWriter& aWriter) { WriteRecord(aWriter); },
          [this](StorageFile&, BinaryWriter& aWriter) { WriteRecord(aWriter); }, aFileSystem) {
    mSaveGame.SetEncrypted(aSettings.useEncryption);
    mSaveGame.SetPasskey(std::move(aSettings.passKey));
    mSaveGame.SetRecordTypes(&SaveRecordTypes());
    mSaveGame.SetGetSaveSizeInBytes([](StorageFile&) { return 1280; });
}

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

SaveStore::ELoadResult SaveStore::Load() {
    mLastError.clear();
    try {
        const std::size_t bytes = mSaveGame.Load();
        Trace("load", bytes);
        if (mListener.onLoad) mListener.onLoad(*mSaveData);
        return ELoadResult::Loaded;
    } catch (const std::exception& e) {
        mLastError = DescribeFailure(e);
    }
    KeepUnreadableFile();
    mSaveData = std::make_shared<UserSave>();
    Trace("fresh", 0);
    const std::string loadError = mLastError;
    const bool saved = Save();
    if (saved) mLastError = loadError;
    if (mListener.onLoad) mListener.onLoad(*mSaveData);
    return saved ? ELoadResult::Fresh : ELoadResult::FreshNotSaved;
}

void SaveStore::KeepUnreadableFile() {
    if (!mSaveGame.Exists()) return;
    // The fresh save replaces the file at once; a copy of the old one lets
    // support look at it (a wrong pass key, for one, is not the player's loss).
    const std::string kept = FilePath() + std::string(UNREADABLE_SUFFIX);
    try {
        mFileSystem.Move(FilePath(), kept);
        eng::Log::Warning("Unreadable save kept as " + kept + ": " + mLastError);
    } catch (const std::exception& e) {
        eng::Log::Warning(std::string("Unreadable save could not be kept: ") + e.what());
    }
}

bool SaveStore::Save() {
    eng::Log::Info("Save savegame!");
    mIsDirty = false;
    try {
        if (mListener.onSave) mListener.onSave(*mSaveData);
        const std::size_t bytes = mSaveGame.Save();
        mSaveData->Watcher(ETypeWatcher::Saved);
        Trace("write", bytes);
    } catch (const std::exception& e) {
        mLastError = DescribeFailure(e);
        eng::Log::Error("Save failed: " + mLastError);
        return false;
    }
    mLastError.clear();
    eng::Log::Info("Save completed!");
    return true;
}

bool SaveStore::Reset() {
    if (mListener.onReset) mListener.onReset(*mSaveData);
    mSaveData = std::make_shared<UserSave>();
    Trace("fresh", 0);
    std::size_t bytes = 0;
    try {
        bytes = mSaveGame.Reset();  // writes the fresh record, then reads the file back
    } catch (const std::exception& e) {
        mLastError = DescribeFailure(e);
        eng::Log::Error("Save reset failed: " + mLastError);
        return false;  // the game goes on with the fresh record
    }
    Trace("write", bytes);
    Trace("load", bytes);
    mLastError.clear();
    if (mListener.onLoad) mListener.onLoad(*mSaveData);
    return true;
}

void SaveStore::SaveIfDirty() {
    if (mIsDirty) Save();
}

int SaveStore::GetConstellationNumberFounded() const {
    int found = 0;
    const auto& dict = mSaveData->GetDictConstellationData();
    for (std::int32_t key = 0; key < UserSave::CONSTELLATION_COUNT; ++key) {
        const auto entry = dict.find(key);
        if (entry != dict.end() && entry->second->isFound) ++found;
    }
    return found;
}

bool SaveStore::IsSantaFounded() const {
    const auto& dict = mSaveData->GetDictConstellationData();
    const auto entry = dict.find(UserSave::SANTA_CLAUS);
    return entry != dict.end() && entry->second->isFound;
}

}  // namespace game
