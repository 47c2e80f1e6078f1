#include "game/save/SaveManager.h"
#include "game/save/StoragePath.h"

#include "engine/log/Trace.h"
#include "game/events/EventManager.h"
#include "game/save/SavePassKey.h"
#include "game/save/SaveRunFaults.h"
#include "game/ui/SaveFailureNotice.h"

namespace game {
namespace {

// Tells the bus a save was loaded, saved or reset.
template <EGlobalEvent E>
void DispatchSaveEvent(UserSave& aSave) {
    // The event is a template argument, so each instance is a plain function that takes only the
    // save and fits a listener field directly.
    EventManager::Instance()->Dispatch<E>(&aSave);
}

}  // namespace

namespace {

// A save folder must stay inside the data folder.
std::string CheckSavePath(const std::string& aPath) {
    // The checks return the reason for a refusal, or "" to accept. System calls end a path at the
    // first NUL, so the path opened would differ from the one checked.
    if (aPath.find('\0') != std::string::npos) return "holds a NUL character";
    // Compares whole segments: "a/../b" is refused at its second segment, while "a..b" passes. The
    // <= lets the empty segment after a trailing slash, or an empty path, go through the loop as
    // well.
    for (std::size_t start = 0; start <= aPath.size();) {
        std::size_t end = aPath.find('/', start);
        if (end == std::string::npos) end = aPath.size();
        if (aPath.compare(start, end - start, "..") == 0) return "must stay inside the data folder (no '..')";
        start = end + 1;
    }
    return "";
}

// A plain, non-empty file name: no folder in it.
std::string CheckFileName(const std::string& aName) {
    if (aName.empty()) return "must not be empty";
    // The explicit length 2 keeps the NUL in the search set; without it the literal would end
    // after the slash.
    if (aName.find_first_of(std::string("/\0", 2)) != std::string::npos) return "must be a plain file name (no '/')";
    if (aName == "." || aName == "..") return "must be a plain file name";
    return "";
}

}  // namespace

void SaveManager::Describe(eng::Fields<SaveManager>& f) {
    f.Field("m_SavePath", &SaveManager::m_SavePath, CheckSavePath);
    f.Field("m_FileName", &SaveManager::m_FileName, CheckFileName);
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
    // A key set on the manager wins and is passed on even with encryption off. Otherwise one is
    // looked up or made only when encryption is on.
    if (!m_PassKey.empty()) {
        settings.passKey = m_PassKey;
    } else if (m_UseEncryption) {
        try {
            settings.passKey = GetOrCreateSavePassKey(PassKeySourcesFromEnvironment());
        } catch (const std::exception& e) {
            // The save stays as it is (it may be readable with the key once
            // repaired); the game plays on without saving.
            settings.savingOffReason = std::string("the save pass key could not be read or made: ") + e.what();
        }
    }

    SaveListener listener;
    listener.onLoad = DispatchSaveEvent<EGlobalEvent::OnSaveGameLoad>;
    listener.onSave = DispatchSaveEvent<EGlobalEvent::OnSaveGameSave>;
    listener.onReset = DispatchSaveEvent<EGlobalEvent::OnSaveGameReset>;
    eng::Trace* trace = world.GetTrace();
    // Captures the pointer by value, and it may be null, so each call tests it.
    listener.onTrace = [trace](std::string_view aOp, const std::string& aPath, std::size_t aBytes) {
        if (trace) trace->Write("save", {{"op", aOp}, {"path", aPath}, {"bytes", aBytes}});
    };
    // The callback keeps this address, so the world's counter has to outlive the store.
    SaveRunFaults* faults = &world.Local<SaveRunFaults>();
    listener.onSaveFailed = [faults] { ++faults->failedSaves; };
    // Shown from the next frame's update: a save may fail while the world is quitting.
    listener.onFirstSaveFailure = [this](const std::string&) { mShowFailureNotice = true; };
    // A file system placed in the world replaces the native one.
    eng::FileSystem* fileSystem = world.Local<SaveFileSystem>().fileSystem;
    mSaveGame = std::make_unique<SaveStore>(std::move(settings), std::move(listener),
                                            fileSystem ? *fileSystem : eng::FileSystem::Native());
}

SaveStore& SaveManager::Store() {
    // A manager reached before Init (a temporary instance) still has a store.
    if (!mSaveGame) Init();
    return *mSaveGame;
}

void SaveManager::Load() { Store().Load(); }

bool SaveManager::Save() {
    // Quitting during the title comes before the save is read: the blank record
    // in memory would be written over the player's progress.
    if (!Store().HasRecord()) return false;
    return Store().Save();
}

void SaveManager::SetDirty() { Store().SetDirty(); }

void SaveManager::Reset() { Store().Reset(); }

void SaveManager::Snapshot() { Store().GetUserSave().Watcher(ETypeWatcher::InGame); }

UserSave& SaveManager::GetUserSave() { return Store().GetUserSave(); }

const std::string& SaveManager::Path() { return Store().Path(); }

int SaveManager::GetConstellationNumberFounded() { return Store().GetConstellationNumberFounded(); }

bool SaveManager::IsSantaFounded() { return Store().IsSantaFounded(); }

void SaveManager::OnUpdate() {
    if (mSaveGame && mSaveGame->HasRecord()) mSaveGame->SaveIfDirty();
    if (mShowFailureNotice) {
        mShowFailureNotice = false;
        SaveFailureNotice::Show(GetWorld());
    }
}

}  // namespace game
