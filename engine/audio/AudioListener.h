#pragma once
// Where the player's ears are: the position and facing of its object. Of the
// enabled listeners the one enabled last is the active one; with none, the
// ears stand at the origin facing +Z.
#include "engine/core/Component.h"
#include "engine/scene/FieldsFwd.h"

namespace eng {

class AudioListener : public Component {
public:
    static void Describe(Fields<AudioListener>& f) { (void)f; }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
