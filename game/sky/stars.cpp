/*
 * Spawns one star object per mesh vertex at start, then each frame moves star i to vertex i plus
 * this object's position. The pairing is by index, so it relies on MeshVertices keeping its order
 * between calls.
 */
#include "game/sky/stars.h"

#include "engine/core/SceneObject.h"
#include "engine/world/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/sky/ConstellationFigureView.h"

namespace game {

std::vector<eng::Vector3> stars::MeshVertices() const {
    if (auto* mesh = GetObject().GetComponent<eng::MeshRenderer>()) return mesh->GetMesh().vertices;
    if (auto* figure = GetObject().GetComponent<ConstellationFigureView>()) return figure->StarPositions();
    return {};
}

void stars::OnStart() {
    if (!starTemplate) return;
    for (const eng::Vector3& vertex : MeshVertices()) {
        eng::SceneObject* star = GetWorld().Instantiate(*starTemplate);
        star->SetPosition(vertex);
        star->SetRotation(eng::Quaternion::Identity());
        star->SetParent(GetObject().GetParent(), true);
        _starArray.emplace_back(star);
    }
}

void stars::OnUpdate() {
    const std::vector<eng::Vector3> vertices = MeshVertices();
    const eng::Vector3 at = GetObject().GetPosition();
    // With the object at (10, 0, 0), vertex (1, 2, 0) puts its star at (11, 2, 0). Vertices beyond
    // the stars made at start get none.
    for (std::size_t i = 0; i < _starArray.size() && i < vertices.size(); ++i)
        if (_starArray[i]) _starArray[i]->SetPosition(vertices[i] + at);
}

}  // namespace game
