#pragma once
// The HUD's collection button: not pressable while the player scans a
// constellation or points the phone down; a find, the end of the scan, looking
// forward again or closing the collection makes it pressable again.
#include "engine/scene/FieldsFwd.h"
#include "engine/ui/Button.h"

namespace game {

class CollectionButton : public eng::Component {
public:
    static void Describe(eng::Fields<CollectionButton>&) {}

    void EnableBtn();
    void DisableBtn();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Listen(bool aOn);

    eng::Ref<eng::Button> mButton;
    bool mListening = false;
};

}  // namespace game
