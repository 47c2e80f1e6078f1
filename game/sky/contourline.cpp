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
    // The object's transform is affine: its origin and the images of the three
    // axes place every vertex, with four walks up the hierarchy instead of one each.
    const eng::Vector3 origin = holder.TransformPoint({0, 0, 0});
    const eng::Vector3 axisX = holder.TransformPoint({1, 0, 0}) - origin;
    const eng::Vector3 axisY = holder.TransformPoint({0, 1, 0}) - origin;
    const eng::Vector3 axisZ = holder.TransformPoint({0, 0, 1}) - origin;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const eng::Vector3& v = mesh.vertices[i];
        vertices[i] = origin + axisX * v.x + axisY * v.y + axisZ * v.z;
    }
    // The border is found again only when the mesh changes: the pose moves,
    // turns and scales the mesh as a whole, which keeps its border edges.
    if (mesh.triangles != mBoundaryTriangles || mesh.vertices.size() != mBoundaryVertexCount) {
        mBoundary = EdgeHelpers::SortEdges(EdgeHelpers::FindBoundary(EdgeHelpers::GetEdges(mesh.triangles), vertices));
        mBoundaryTriangles = mesh.triangles;
        mBoundaryVertexCount = mesh.vertices.size();
    }
    const std::vector<Edge>& boundary = mBoundary;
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
