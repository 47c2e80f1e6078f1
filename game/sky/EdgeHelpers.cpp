/*
 * Turns a triangle index list into directed edges, cancels the edges that two triangles share, and
 * chains what is left. Each step returns a new list that can feed the next.
 */
#include "game/sky/EdgeHelpers.h"

#include <utility>

namespace game {

std::vector<Edge> EdgeHelpers::GetEdges(const std::vector<int>& aIndices) {
    std::vector<Edge> edges;
    edges.reserve(aIndices.size());
    // The bound drops an incomplete last triangle: 7 indices give two triangles and 6 edges.
    for (std::size_t i = 0; i + 2 < aIndices.size(); i += 3) {
        const int a = aIndices[i], b = aIndices[i + 1], c = aIndices[i + 2];
        const int t = static_cast<int>(i);
        edges.push_back({a, b, t});
        edges.push_back({b, c, t});
        edges.push_back({c, a, t});
    }
    return edges;
}

std::vector<Edge> EdgeHelpers::FindBoundary(const std::vector<Edge>& aEdges, const std::vector<eng::Vector3>& aVertices) {
    (void)aVertices;  // kept for the callers' sake: shared edges are found by index
    std::vector<Edge> edges = aEdges;
    for (int i = static_cast<int>(edges.size()) - 1; i >= 1;) {
        int partner = -1;
        for (int j = i - 1; j >= 0; --j)
            if (edges[static_cast<std::size_t>(i)].v1 == edges[static_cast<std::size_t>(j)].v2 &&
                edges[static_cast<std::size_t>(i)].v2 == edges[static_cast<std::size_t>(j)].v1) {
                partner = j;
                break;
            }
        if (partner >= 0) {
            // The higher index goes first, so partner still points at its edge. The next edge to
            // test is then at i - 2.
            edges.erase(edges.begin() + i);
            edges.erase(edges.begin() + partner);
            i -= 2;
        } else {
            i -= 1;
        }
    }
    return edges;
}

std::vector<Edge> EdgeHelpers::SortEdges(const std::vector<Edge>& aEdges) {
    std::vector<Edge> edges = aEdges;
    for (std::size_t i = 0; i + 2 < edges.size(); ++i) {
        // For (0,1), (2,0), (1,3), (3,2) the swaps give (0,1), (1,3), (3,2), (2,0). Without a
        // successor the edge at i + 1 stays and starts a new chain.
        for (std::size_t j = i + 1; j < edges.size(); ++j)
            if (edges[j].v1 == edges[i].v2) {
                if (j != i + 1) std::swap(edges[j], edges[i + 1]);
                break;
            }
    }
    return edges;
}

}  // namespace game
