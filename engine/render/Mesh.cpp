/*
 * Builds the vertex, uv, colour and index lists of the sky shapes, each in a fresh mesh. Indices
 * are worked out from the order in which vertices were pushed, so the two must change together.
 * Bearings run from +Z towards +X with y up, while Quad and Disc lie in the XY plane. StarField
 * and Points draw from one seeded generator, so an added or reordered draw changes every later
 * star or point.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace eng {
namespace {

constexpr float TO_RAD = 3.14159265f / 180.0f;

// A small deterministic generator, so star fields look the same on every run.
struct Lcg {
    std::uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // A float holds the upper 24 bits exactly, so the result is at least 0 and stays below 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

// A direction evenly spread over the part of the sphere above aMinHeight.
Vector3 RandomSkyDirection(Lcg& aRng, float aMinHeight) {
    // Equal slices of height cover equal areas of a sphere, so a uniform y spreads directions
    // evenly; a uniform elevation would crowd them at the zenith.
    const float y = Mathf::Lerp(aMinHeight, 1.0f, aRng.Next());
    const float bearing = aRng.Next() * 360.0f * TO_RAD;
    // A y of 0.6 gives a ring of 0.8; the max keeps a y rounded just past 1 from giving the root
    // of a negative number.
    const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {ring * std::sin(bearing), y, ring * std::cos(bearing)};
}

}  // namespace

Mesh Mesh::Sphere(float aRadius, int aRings, int aSegments) {
    Mesh m;
    // The last column repeats the first one's position but has u = 1 instead of 0, so a texture
    // does not run backwards across the seam. Both counts are divisors and must not be 0.
    for (int r = 0; r <= aRings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(aRings);
        const float elevation = (v - 0.5f) * 180.0f * TO_RAD;
        for (int s = 0; s <= aSegments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(aSegments);
            const float bearing = u * 360.0f * TO_RAD;
            m.vertices.push_back({aRadius * std::cos(elevation) * std::sin(bearing), aRadius * std::sin(elevation),
                                  aRadius * std::cos(elevation) * std::cos(bearing)});
            m.uvs.push_back({u, v});
        }
    }
    const int row = aSegments + 1;
    for (int r = 0; r < aRings; ++r)
        for (int s = 0; s < aSegments; ++s) {
            // With 48 segments a row holds 49 vertices: r = 1, s = 2 gives a = 51, b = 52 and, one
            // ring higher, c = 100, d = 101.
            const int a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            m.triangles.insert(m.triangles.end(), {a, c, b, b, c, d});
        }
    return m;
}

Mesh Mesh::Band(float aRadius, float aBottom, float aTop, float aFromDegrees, float aToDegrees, int aSegments) {
    constexpr int ROWS = 6;  // enough rows for a shader to shape the curtain's height
    Mesh m;
    for (int s = 0; s <= aSegments; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(aSegments);
        const float bearing = Mathf::Lerp(aFromDegrees, aToDegrees, u) * TO_RAD;
        // The curtain sways in and out a little so it does not look like a ribbon on a drum.
        const float radius = aRadius * (1.0f + 0.06f * std::sin(u * 9.0f));
        const Vector3 around{radius * std::sin(bearing), 0, radius * std::cos(bearing)};
        for (int r = 0; r <= ROWS; ++r) {
            const float v = static_cast<float>(r) / ROWS;
            m.vertices.push_back(around + Vector3{0, Mathf::Lerp(aBottom, aTop, v), 0});
            m.uvs.push_back({u, v});
        }
    }
    for (int s = 0; s < aSegments; ++s)
        for (int r = 0; r < ROWS; ++r) {
            // Vertices lie column by column here, not ring by ring as in Sphere, so the next
            // column is ROWS + 1 = 7 away: s = 2, r = 3 gives 17, 18, 24, 25.
            const int a = s * (ROWS + 1) + r, b = a + 1, c = a + ROWS + 1, d = c + 1;
            m.triangles.insert(m.triangles.end(), {a, b, c, c, b, d});
        }
    return m;
}

Mesh Mesh::Quad(float aSize) {
    const float h = aSize * 0.5f;
    Mesh m;
    m.vertices = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
    // v is 0 at the top edge and 1 at the bottom, the reverse of Sphere and Band.
    m.uvs = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    m.triangles = {0, 1, 2, 0, 2, 3};
    return m;
}

Mesh Mesh::Disc(float aRadius, int aSegments) {
    Mesh m;
    m.vertices.push_back({0, 0, 0});
    m.uvs.push_back({0.5f, 0.5f});
    for (int s = 0; s < aSegments; ++s) {
        const float a = static_cast<float>(s) / static_cast<float>(aSegments) * 360.0f * TO_RAD;
        m.vertices.push_back({aRadius * std::cos(a), aRadius * std::sin(a), 0});
        m.uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a)});
    }
    // The remainder closes the fan: 48 segments end with the triangle 0, 1, 48.
    for (int s = 0; s < aSegments; ++s) m.triangles.insert(m.triangles.end(), {0, 1 + (s + 1) % aSegments, 1 + s});
    return m;
}

Mesh Mesh::StarField(float aRadius, int aCount, float aSize, float aMinHeight, std::uint32_t aSeed) {
    Mesh m;
    Lcg rng{aSeed};
    for (int i = 0; i < aCount; ++i) {
        const Vector3 dir = RandomSkyDirection(rng, aMinHeight);
        const Vector3 centre = dir * aRadius;
        // The product of two draws leans towards 0, so most stars are dim and few come near 1.
        const float bright = 0.35f + 0.65f * rng.Next() * rng.Next();
        const float size = aSize * (0.5f + 1.2f * bright);
        // Two axes across the direction of view.
        const Vector3 side = Vector3::Cross(Vector3::Up(), dir).SqrMagnitude() > 1e-6f
                                 ? Vector3::Cross(Vector3::Up(), dir).Normalized()
                                 : Vector3::Right();
        // Straight overhead, Up and dir are parallel and their cross product has no direction to
        // normalise, hence the fallback to Right above.
        const Vector3 up = Vector3::Cross(dir, side).Normalized();
        const int base = static_cast<int>(m.vertices.size());
        const float warm = rng.Next();
        const Color tint = warm < 0.2f ? Color{1.0f, 0.86f, 0.7f, bright} : warm > 0.8f ? Color{0.75f, 0.85f, 1.0f, bright}
                                                                                     : Color{1, 1, 1, bright};
        // A soft round star: a bright centre fading to a clear rim.
        constexpr int RIM = 6;
        // MeshRenderer::Render relies on this layout: seven vertices per star, the centre first
        // and a rim vertex next. A change to RIM or the order must be made there too.
        m.vertices.push_back(centre);
        m.uvs.push_back({0.5f, 0.5f});
        m.colors.push_back(tint);
        for (int s = 0; s < RIM; ++s) {
            const float a = static_cast<float>(s) * 6.2831853f / RIM;
            m.vertices.push_back(centre + side * (std::cos(a) * size * 1.8f) + up * (std::sin(a) * size * 1.8f));
            m.uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a)});
            // The rim keeps the tint and drops only alpha, so the star fades without darkening.
            m.colors.push_back({tint.r, tint.g, tint.b, 0});
            m.triangles.insert(m.triangles.end(), {base, base + 1 + s, base + 1 + (s + 1) % RIM});
        }
    }
    return m;
}

Mesh Mesh::Points(float aRadius, int aCount, float aMinHeight, std::uint32_t aSeed) {
    Mesh m;
    Lcg rng{aSeed};
    for (int i = 0; i < aCount; ++i) {
        m.vertices.push_back(RandomSkyDirection(rng, aMinHeight) * aRadius);
    }
    return m;
}

}  // namespace eng
