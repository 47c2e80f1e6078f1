#pragma once
// Star effects on the vertices of a mesh: one copy of the star template per
// vertex, beside this object, following its position (not its turn or scale).
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Template.h"

namespace game {

class stars : public eng::Component {
public:
    const eng::Template* starTemplate = nullptr;  // carries a particle system
    std::vector<eng::Ref<eng::SceneObject>> _starArray;

    static void Describe(eng::Fields<stars>& f) { f.Field("starTemplate", &stars::starTemplate); }

    void OnStart() override;
    void OnUpdate() override;

private:
    // The vertices of this object's mesh (its mesh renderer's, else its figure's stars).
    std::vector<eng::Vector3> MeshVertices() const;
};

}  // namespace game
