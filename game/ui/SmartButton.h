#pragma once
// The toolkit's button: registers under an EButtonId, plays a click sound and
// has an optional icon whose picture can be swapped.
#include <string>

#include "engine/ui/Image.h"
#include "game/ui/BaseSmartButton.h"
#include "game/ui/EButtonId.h"
#include "game/ui/UiSoundPlayer.h"
#include "engine/scene/Fields.h"

namespace game {

class SmartButton : public BaseSmartButton<EButtonId> {
public:
    static constexpr const char* DEFAULT_SOUND = "sfx_ui_02_selectionbtn";

    eng::Ref<eng::Image> m_Icon;
    std::string m_SoundId = DEFAULT_SOUND;

    static void Describe(eng::Fields<SmartButton>& f) {
        f.Inherit<BaseSmartButton<EButtonId>>();
        f.Field("m_Icon", &SmartButton::m_Icon);
        f.Field("m_SoundId", &SmartButton::m_SoundId);
    }

    const std::string& SoundId() const { return m_SoundId; }
    // The icon's picture; empty when there is no icon.
    std::string IconSprite() const { return m_Icon ? m_Icon->GetSprite() : std::string(); }
    // A missing icon or an empty picture leaves the icon as it is.
    void SetIconSprite(const std::string& aSprite) {
        if (eng::Image* icon = m_Icon.Get(); icon && !aSprite.empty()) icon->SetSprite(aSprite);
    }

    void OnClick() override { PlayUiSound(GetWorld(), m_SoundId); }
};

}  // namespace game
