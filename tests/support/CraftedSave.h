#pragma once
// Saves written before a headless run, as a player who has played before
// would have them: made with the game's own save store and pass key.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/save/SaveStore.h"
#include "game/save/UserSave.h"
#include "tests/support/CliSandbox.h"
#include "tests/support/HeadlessRun.h"

namespace testsupport {

inline constexpr const char* CRAFTED_SAVE_PASS_KEY = "crafted-save-key";

// Writes the save of the runs of aSandbox: a fresh record changed by aChange,
// encrypted with a pass key those runs then use.
inline void CraftSave(testing_support::CliSandbox& aSandbox, const std::function<void(game::UserSave&)>& aChange) {
    aSandbox.passKey = CRAFTED_SAVE_PASS_KEY;
    game::SaveSettings settings;
    settings.dataDir = aSandbox.Data();
    settings.passKey = CRAFTED_SAVE_PASS_KEY;
    game::SaveStore store(settings);
    (void)store.Load();
    aChange(store.GetUserSave());
    ASSERT_TRUE(store.Save());
}

// The same for a headless run's sandbox.
inline void CraftSave(HeadlessRun& aRun, const std::function<void(game::UserSave&)>& aChange) {
    CraftSave(aRun.Sandbox(), aChange);
}

// A player past the tutorial of the first launch: the menu opens no popup by itself.
inline void TutorialDone(game::UserSave& aSave) { aSave.SetTutoAlreadyShown(true); }

}  // namespace testsupport
