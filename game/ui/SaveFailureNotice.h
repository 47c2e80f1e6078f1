#pragma once
// A short notice over whatever screen is showing: "Progress could not be
// saved". The player can keep playing under it; it lets every touch through
// and goes away by itself.
#include "engine/core/Component.h"

namespace eng {
class World;
}

namespace game {

class SaveFailureNotice : public eng::Component {
public:
    static constexpr const char* OBJECT_NAME = "SaveFailureNotice";
    static constexpr const char* TERM = "Localization/saveNotice_progressNotSaved";
    static constexpr const char* FALLBACK_TEXT = "Progress could not be saved";
    static constexpr double SHOW_SECONDS = 5.0;

    // Shows the notice (made on first use, kept across scene loads) for SHOW_SECONDS.
    static void Show(eng::World& aWorld);
    // Whether it is on screen now.
    [[nodiscard]] static bool IsShowing(const eng::World& aWorld);

    void OnUpdate() override;

private:
    double mHideAt = 0;
};

}  // namespace game
