#pragma once
// The title screen shown while the game starts: it hides itself one second
// after loading has ended (each end-of-loading event starts its own wait), once
// the main menu is on screen under it.
#include "engine/core/Routine.h"
#include "game/screens/BaseScreen.h"
#include "engine/scene/Fields.h"

namespace game {

class TitleLoadingScreen : public BaseScreen {
public:
    static constexpr float HIDE_DELAY_SECONDS = 1.0f;
    // The longest the title waits for the main menu after its delay.
    static constexpr double MENU_WAIT_SECONDS = 5.0;

    static void Describe(eng::Fields<TitleLoadingScreen>& f) { f.Inherit<BaseScreen>(); }

    void OnCreate() override;

protected:
    void OnDestroy() override;

private:
    void OnLoadingEnded();
    eng::Routine HideAfterDelay();
};

}  // namespace game
