#pragma once
// A triangle mesh in an object's local space, and the shapes the sky is made of.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace eng {

struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;      // one per vertex, or none
    std::vector<Color> colors;     // one per vertex, or none (white)
    std::vector<int> triangles;    // three indices per triangle, in winding order

    // A sphere seen from inside; uv.y goes from 0 at the bottom pole to 1 at the top.
    static Mesh Sphere(float aRadius, int aRings, int aSegments);
    // A curtain on a vertical cylinder from aFromDegrees to aToDegrees of
    // bearing, between two heights; uv.x runs along it, uv.y from bottom to top.
    static Mesh Band(float aRadius, float aBottom, float aTop, float aFromDegrees, float aToDegrees, int aSegments);
    // A unit square in the XY plane, centred, two triangles.
    static Mesh Quad(float aSize);
    // A disc in the XY plane made of a centre and a fan of aSegments triangles.
    static Mesh Disc(float aRadius, int aSegments);
    // aCount small soft stars scattered over the sky above aMinHeight (as a
    // share of the radius), sizes and brightness varying, from a seed.
    static Mesh StarField(float aRadius, int aCount, float aSize, float aMinHeight, std::uint32_t aSeed);
    // Only the vertices: aCount points scattered the same way (places for effects).
    static Mesh Points(float aRadius, int aCount, float aMinHeight, std::uint32_t aSeed);
};

}  // namespace eng
