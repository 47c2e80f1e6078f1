#pragma once
// An outline that follows a mesh's border each frame: the mesh's current
// pose is baked, its border edges found and chained, and the line drawn
// through them, closing where it began. It outlines a revealed figure.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Fields.h"
#include "game/sky/EdgeHelpers.h"

namespace game {

class contourline : public eng::Component {
public:
    eng::Ref<eng::LineRenderer> drawLine;    // authored
    eng::Ref<eng::MeshRenderer> meshHolder;  // the mesh whose border is drawn; this object's by default
    std::vector<eng::Vector3> vertices;      // the last baked vertex positions

    static void Describe(eng::Fields<contourline>& f) {
        f.Field("drawLine", &contourline::drawLine);
        f.Field("meshHolder", &contourline::meshHolder);
    }

    void OnStart() override;
    void OnUpdate() override;
    // Bakes the mesh and rebuilds the line (each frame).
    void UpdateLine();

private:
    std::vector<Edge> mBoundary;           // the mesh's chained border edges
    std::vector<int> mBoundaryTriangles;   // the triangles mBoundary was found for
    std::size_t mBoundaryVertexCount = 0;
};

}  // namespace game
