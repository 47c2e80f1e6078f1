#include "game/save/SaveManager.h"
#include "game/save/StoragePath.h"

#include "engine/log/Trace.h"
#include "game/events/EventManager.h"
#include "game/save/SavePassKey.h"

namespace game {
namespace {

// Tells the bus a save was loaded, saved or reset.
template <EGlobalEvent E>
void DispatchSaveEvent(UserSave& aSave) {
    EventManager::Instance()->Dispatch<E>(&aSave);
}

}  // namespace

void SaveManager::Describe(eng::Fields<SaveManager>& f) {
    f.Field("m_SavePath", &SaveManager::m_SavePath);
    f.Field("m_FileName", &SaveManager::m_FileName);
    f.Field("m_UseEncryption", &SaveManager::m_UseEncryption);
    f.Field("m_PassKey", &SaveManager::m_PassKey);
}

void SaveManager::Init() {
    eng::World& world = GetWorld();
    SaveSettings settings;
    settings.dataDir = world.PersistentDataPath().empty() ? DefaultDataFolder() : world.PersistentDataPath();
    settings.savePath = m_SavePath;
    settings.fileName = m_FileName;
    settings.useEncryption = m_UseEncryption;
    if (!m_PassKey.empty()) {
        settings.passKey = m_PassKey;
    } else if (m_UseEncryption) {
        try {
            settings.passKey = GetOrCreateSavePassKey(PassKeySourcesFromEnvironment());
        } catch (const std::exception& e) {
            // Saves will fail and say so; the game goes on.
            eng::Log::Error(std::string("The save pass key could not be read or made: ") + e.what());
        }
    }

    SaveListener listener;
    listener.onLoad = DispatchSaveEvent<EGlobalEvent::OnSaveGameLoad>;
    listener.onSave = DispatchSaveEvent<EGlobalEvent::OnSaveGameSave>;
    listener.onReset = DispatchSaveEvent<EGlobalEvent::OnSaveGameReset>;
    eng::Trace* trace = world.GetTrace();
    listener.onTrace = [trace](std::string_view aOp, const std::string& aPath, std::size_t aBytes) {
        if (trace) trace->Write("save", {{"op", aOp}, {"path", aPath}, {"bytes", aBytes}});
    };
    mSaveGame = std::make_unique<SaveStore>(std::move(settings), std::move(listener));
}

SaveStore& SaveManager::Store() {
    // A manager reached before Init (a temporary instance) still has a store.
    if (!mSaveGame) Init();
    return *mSaveGame;
}

void SaveManager::Load() { Store().Load(); }

bool SaveManager::Save() { return Store().Save(); }

void SaveManager::SetDirty() { Store().SetDirty(); }

void SaveManager::Reset() { Store().Reset(); }

void SaveManager::Snapshot() { Store().GetUserSave().Watcher(ETypeWatcher::InGame); }

UserSave& SaveManager::GetUserSave() { return Store().GetUserSave(); }

const std::string& SaveManager::Path() { return Store().Path(); }

int SaveManager::GetConstellationNumberFounded() { return Store().GetConstellationNumberFounded(); }

bool SaveManager::IsSantaFounded() { return Store().IsSantaFounded(); }

void SaveManager::OnUpdate() {
    if (mSaveGame) mSaveGame->SaveIfDirty();
}

}  // namespace game
