#include "game/sky/contourline.h"

#include "engine/core/SceneObject.h"
#include "game/sky/EdgeHelpers.h"

namespace game {

void contourline::OnStart() {
    if (!meshHolder) meshHolder = GetObject().GetComponent<eng::MeshRenderer>();
    if (!drawLine) drawLine = GetObject().GetComponent<eng::LineRenderer>();
}

void contourline::OnUpdate() { UpdateLine(); }

void contourline::UpdateLine() {
    if (!meshHolder || !drawLine) return;
    const eng::Mesh& mesh = meshHolder->GetMesh();
    // The pose of this frame: the mesh's vertices where its object puts them now.
    vertices.resize(mesh.vertices.size());
    const eng::SceneObject& holder = meshHolder->GetObject();
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) vertices[i] = holder.TransformPoint(mesh.vertices[i]);
    const std::vector<Edge> boundary =
        EdgeHelpers::SortEdges(EdgeHelpers::FindBoundary(EdgeHelpers::GetEdges(mesh.triangles), vertices));
    drawLine->m_UseWorldSpace = true;
    const auto valid = [&](int aIndex) { return aIndex >= 0 && static_cast<std::size_t>(aIndex) < vertices.size(); };
    bool inside = true;
    for (const Edge& e : boundary) inside = inside && valid(e.v1) && valid(e.v2);
    if (boundary.empty() || !inside) {
        drawLine->SetPositionCount(0);
        return;
    }
    drawLine->SetPositionCount(static_cast<int>(boundary.size()) + 1);
    for (std::size_t i = 0; i < boundary.size(); ++i)
        drawLine->SetPosition(static_cast<int>(i), vertices[static_cast<std::size_t>(boundary[i].v1)]);
    drawLine->SetPosition(static_cast<int>(boundary.size()), vertices[static_cast<std::size_t>(boundary.back().v2)]);
}

}  // namespace game
