#include "game/save/SaveManager.h"

#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "game/events/EventManager.h"
#include "game/save/SavePassKey.h"

namespace game {

void SaveManager::Init() {
    SaveSettings settings;
    settings.dataDir = GetWorld().PersistentDataPath();
    settings.savePath = m_SavePath;
    settings.fileName = m_FileName;
    settings.useEncryption = m_UseEncryption;
    settings.passKey = m_PassKey;
    if (m_UseEncryption && settings.passKey.empty()) {
        try {
            settings.passKey = GetOrCreateSavePassKey(PassKeySourcesFromEnvironment());
        } catch (const std::exception& e) {
            // Saves then fail with their own error; the key itself is never shown.
            eng::Log::Error(std::string(TAG) + ": no save pass key could be read or made: " + e.what());
        }
    }
    SaveListener listener;
    listener.onLoad = [this](UserSave& aSave) { Dispatch(EGlobalEvent::OnSaveGameLoad, aSave); };
    listener.onSave = [this](UserSave& aSave) { Dispatch(EGlobalEvent::OnSaveGameSave, aSave); };
    listener.onReset = [this](UserSave& aSave) { Dispatch(EGlobalEvent::OnSaveGameReset, aSave); };
    listener.onTrace = [this](std::string_view aOp, const std::string& aPath, std::size_t aBytes) {
        TraceSave(aOp, aPath, aBytes);
    };
    mSaveGame = std::make_unique<SaveStore>(std::move(settings), std::move(listener));
    mSaveData.reset();
}

void SaveManager::OnStart() {
    if (!mSaveGame && !mSaveData) mSaveData = std::make_shared<UserSave>();
}

void SaveManager::OnUpdate() {
    if (mIsDirty) Save();
}

void SaveManager::Dispatch(EGlobalEvent aEvent, UserSave& aSave) {
    EventManager::Instance()->Dispatch(aEvent, {&aSave});
}

void SaveManager::TraceSave(std::string_view aOp, const std::string& aPath, std::size_t aBytes) {
    if (eng::Trace* trace = GetWorld().GetTrace())
        trace->Write("save", {{"op", aOp}, {"path", aPath}, {"bytes", aBytes}});
}

void SaveManager::Load() {
    if (!mSaveGame) Init();
    mSaveGame->Load();
}

bool SaveManager::Save() {
    mIsDirty = false;
    if (!mSaveGame) Init();
    return mSaveGame->Save();
}

bool SaveManager::Reset() {
    if (!mSaveGame) Init();
    return mSaveGame->Reset();
}

void SaveManager::Snapshot() { GetUserSave().Watcher(ETypeWatcher::InGame); }

UserSave& SaveManager::GetUserSave() {
    if (mSaveGame) return mSaveGame->GetUserSave();
    if (!mSaveData) mSaveData = std::make_shared<UserSave>();
    return *mSaveData;
}

const std::string& SaveManager::Path() const {
    static const std::string none;
    return mSaveGame ? mSaveGame->Path() : none;
}

int SaveManager::GetConstellationNumberFounded() {
    int count = 0;
    for (const auto& [id, data] : GetUserSave().GetDictConstellationData())
        if (id >= 0 && id < UserSave::CONSTELLATION_COUNT && data && data->isFound) ++count;
    return count;
}

bool SaveManager::IsSantaFounded() {
    const auto& dict = GetUserSave().GetDictConstellationData();
    auto it = dict.find(UserSave::SANTA_CLAUS);
    return it != dict.end() && it->second && it->second->isFound;
}

}  // namespace game
