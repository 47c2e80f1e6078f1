#pragma once
// The title screen shown while the game starts: it hides itself one second
// after loading has ended (each end-of-loading event starts its own wait).
#include "engine/core/Routine.h"
#include "game/screens/BaseScreen.h"
#include "engine/scene/Fields.h"

namespace game {

class TitleLoadingScreen : public BaseScreen {
public:
    static constexpr float HIDE_DELAY_SECONDS = 1.0f;

    static void Describe(eng::Fields<TitleLoadingScreen>& f) { f.Inherit<BaseScreen>(); }

    void OnCreate() override;

protected:
    void OnDestroy() override;

private:
    void OnLoadingEnded();
    eng::Routine HideAfterDelay();
};

}  // namespace game
