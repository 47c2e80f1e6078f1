#pragma once
// Mesh edge operations for outlines: the edges of a triangle list, the ones
// on the border (used by one triangle only), and the border as a chain.
#include <vector>

#include "engine/math/Vector.h"

namespace game {

struct Edge {
    int v1 = 0;             // vertex indices, in the direction of the triangle's winding
    int v2 = 0;
    int triangleIndex = 0;  // position in the index array of the triangle's first index

    bool operator==(const Edge&) const = default;
};

class EdgeHelpers {
public:
    // Three edges per whole triangle: (a, b), (b, c), (c, a).
    [[nodiscard]] static std::vector<Edge> GetEdges(const std::vector<int>& aIndices);
    // The edges with no partner running the other way: the border. Vertex
    // indices are compared, not positions.
    [[nodiscard]] static std::vector<Edge> FindBoundary(const std::vector<Edge>& aEdges, const std::vector<eng::Vector3>& aVertices);
    // The edges reordered so that each one starts where the one before ends.
    [[nodiscard]] static std::vector<Edge> SortEdges(const std::vector<Edge>& aEdges);
};

}  // namespace game
