#pragma once
// Says why the camera's place shows only its temporary picture: its notice is
// shown while the device camera is wanted and cannot play (there is none, it
// cannot open, it was refused or unplugged), and hidden while it plays or
// nobody asks for it (the scanner stopped under a popup).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Fields.h"

namespace eng {
class SceneObject;
}

namespace game {

class NoCameraNotice : public eng::Component {
public:
    eng::Ref<eng::SceneObject> m_Notice;

    static void Describe(eng::Fields<NoCameraNotice>& f) { f.Field("m_Notice", &NoCameraNotice::m_Notice); }

    void OnUpdate() override;
};

}  // namespace game
