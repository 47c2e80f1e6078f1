/*
 * Builds a sky or effect shape from its fields, colours it per vertex and hands it to the render
 * context; the lookups of the property block live here too. The mesh is made once, at creation or
 * at the first GetMesh, unless SetMesh supplies one, and mBuilt records that. Render works out the
 * colours again at each call, since the aurora moves with time and the block's values may change.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/scene/Fields.h"

namespace eng {

Color MaterialPropertyBlock::GetColor(std::string_view aName, Color aDefault) const {
    const auto it = mColors.find(aName);
    return it == mColors.end() ? aDefault : it->second;
}

// The pointer leads into the block's own map: Clear invalidates it, and SetRamp under the same
// name changes what it shows. Null means that no such ramp is set.
const std::vector<Color>* MaterialPropertyBlock::GetRamp(std::string_view aName) const {
    const auto it = mRamps.find(aName);
    return it == mRamps.end() ? nullptr : &it->second;
}

Color MaterialPropertyBlock::Sample(const std::vector<Color>& aRamp, float aT) {
    if (aRamp.empty()) return Color::White();
    if (aRamp.size() == 1) return aRamp.front();
    // With three stops, aT = 0.75 gives t = 1.5, so i = 1 and the colour lies halfway between the
    // second and third stops.
    const float t = Mathf::Clamp01(aT) * static_cast<float>(aRamp.size() - 1);
    // The cap keeps i + 1 inside the ramp: at aT = 1 with three stops, t is 2 but i stays 1, and
    // the fraction of 1 lands on the last stop.
    const std::size_t i = std::min(static_cast<std::size_t>(t), aRamp.size() - 2);
    return Color::Lerp(aRamp[i], aRamp[i + 1], t - static_cast<float>(i));
}

void MeshRenderer::Describe(Fields<MeshRenderer>& f) {
    // The check returns an empty string for a known name and a message otherwise. A new shape
    // needs its name both here and in BuildShape, which makes an empty mesh for names it does not
    // know.
    f.Field("m_Shape", &MeshRenderer::m_Shape, [](const std::string& v) {
        for (const char* known : {"Sphere", "Band", "Quad", "Disc", "StarField", "Points", "None"})
            if (v == known) return std::string();
        return "unknown shape '" + v + "' (Sphere, Band, Quad, Disc, StarField, Points or None)";
    });
    // Render compares these names. Unlit has no branch of its own there: it is what remains when
    // neither SkyDome nor Aurora matches.
    f.Field("m_Shader", &MeshRenderer::m_Shader, [](const std::string& v) {
        for (const char* known : {"Unlit", "SkyDome", "Aurora"})
            if (v == known) return std::string();
        return "unknown shader '" + v + "' (Unlit, SkyDome or Aurora)";
    });
    f.Field("m_Texture", &MeshRenderer::m_Texture);
    f.Field("m_Color", &MeshRenderer::m_Color);
    f.Field("m_Additive", &MeshRenderer::m_Additive);
    f.Field("m_RenderQueue", &MeshRenderer::m_RenderQueue);
    f.Field("m_Radius", &MeshRenderer::m_Radius);
    f.Field("m_Rings", &MeshRenderer::m_Rings);
    f.Field("m_Segments", &MeshRenderer::m_Segments);
    f.Field("m_Bottom", &MeshRenderer::m_Bottom);
    f.Field("m_Top", &MeshRenderer::m_Top);
    f.Field("m_From", &MeshRenderer::m_From);
    f.Field("m_To", &MeshRenderer::m_To);
    f.Field("m_Count", &MeshRenderer::m_Count);
    f.Field("m_Size", &MeshRenderer::m_Size);
    f.Field("m_MinHeight", &MeshRenderer::m_MinHeight);
    f.Field("m_Seed", &MeshRenderer::m_Seed);
}

// The test keeps a mesh that SetMesh supplied before creation.
void MeshRenderer::OnCreate() {
    if (!mBuilt) BuildShape();
}

void MeshRenderer::BuildShape() {
    // Nothing here resets the flag, so changing a shape field after the build leaves the mesh as
    // it is.
    mBuilt = true;
    // The limits apply to local copies, so the fields keep their authored values: m_Rings = 0
    // builds with 2 rings.
    const int rings = std::clamp(m_Rings, 2, 256), segments = std::clamp(m_Segments, 3, 512);
    if (m_Shape == "Sphere") mMesh = Mesh::Sphere(m_Radius, rings, segments);
    else if (m_Shape == "Band") mMesh = Mesh::Band(m_Radius, m_Bottom, m_Top, m_From, m_To, segments);
    else if (m_Shape == "Quad") mMesh = Mesh::Quad(m_Radius * 2);
    else if (m_Shape == "Disc") mMesh = Mesh::Disc(m_Radius, segments);
    else if (m_Shape == "StarField")
        mMesh = Mesh::StarField(m_Radius, std::clamp(m_Count, 0, 20000), m_Size, m_MinHeight,
                                static_cast<std::uint32_t>(m_Seed));
    else if (m_Shape == "Points")
        mMesh = Mesh::Points(m_Radius, std::clamp(m_Count, 0, 20000), m_MinHeight, static_cast<std::uint32_t>(m_Seed));
    else mMesh = {};
}

// Builds on demand, so a caller that comes before OnCreate still gets the shape.
const Mesh& MeshRenderer::GetMesh() {
    if (!mBuilt) BuildShape();
    return mMesh;
}

// Marking the mesh as built stops OnCreate and GetMesh from replacing it with the authored shape.
// Render still goes by m_Shape, so under StarField without a sky shader the mesh must keep seven
// vertices a star.
void MeshRenderer::SetMesh(Mesh aMesh) {
    mMesh = std::move(aMesh);
    mBuilt = true;
}

Color MeshRenderer::DomeColor(const MaterialPropertyBlock& aBlock, float aHeight, float aRadius) {
    const Color top = aBlock.GetColor("_MaxColor", Color{0.1f, 0.1f, 0.35f, 1});
    const Color bottom = aBlock.GetColor("_MinColor", Color{0.02f, 0.02f, 0.08f, 1});
    // Height as a share of the radius, -1 to 1 on the dome; a radius of zero or less counts as the
    // horizon. Below it the weight -h * 2 reaches 1 at h = -0.5, halfway down.
    const float h = aRadius > 0 ? aHeight / aRadius : 0;
    // Below the horizon the floor darkens the horizon colour; above, the sky
    // eases towards the zenith colour (faster near the horizon, as skies do).
    if (h < 0) return Color::Lerp(bottom, bottom * Color{0.45f, 0.45f, 0.45f, 1}, -h * 2);
    // The square root makes the change quick near the horizon: a quarter of the way up, h = 0.25
    // gives 0.5, already an even mix of both colours.
    return Color::Lerp(bottom, top, std::sqrt(h));
}

void MeshRenderer::Render(RenderContext& aContext) {
    if (m_Color.a <= 0.001f) return;  // a clear mesh only holds a shape (an outline's)
    const Mesh& mesh = GetMesh();
    const std::size_t n = mesh.vertices.size();
    // Kept as a member so that its storage is reused from one draw to the next.
    mColors.resize(n);
    BlendMode blend = m_Additive ? BlendMode::Additive : BlendMode::Alpha;
    // The two sky shaders are tested before the shape and set their own blend, so m_Additive has
    // no effect on them.
    if (m_Shader == "SkyDome") {
        blend = BlendMode::Opaque;  // the dome is the sky's back: nothing shows through it
        // Uses the vertex's local height, so moving or turning the object does not change the
        // dome's colours.
        for (std::size_t i = 0; i < n; ++i) mColors[i] = DomeColor(mBlock, mesh.vertices[i].y, m_Radius) * m_Color;
    } else if (m_Shader == "Aurora") {
        blend = BlendMode::Additive;
        // The ramp runs up the curtain, its first stop at the bottom; without one a fixed green is
        // used.
        const std::vector<Color>* ramp = mBlock.GetRamp("_aurora_ramp");
        const float t = static_cast<float>(aContext.Time());
        for (std::size_t i = 0; i < n; ++i) {
            const Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2{};
            Color c = ramp ? MaterialPropertyBlock::Sample(*ramp, uv.y) : Color{0.3f, 1, 0.7f, 1};
            // Bright low edge, fading upwards; the curtain ends fade out; a slow ripple runs along it.
            const float height = uv.y < 0.15f ? uv.y / 0.15f : std::pow(1.0f - (uv.y - 0.15f) / 0.85f, 1.4f);
            // Zero at both ends of the curtain and 1 in the middle, where uv.x is 0.5.
            const float ends = std::sin(Mathf::Clamp01(uv.x) * 3.14159265f);
            // The product of the sines stays within -1 to 1, so the ripple stays between 0.3 and 1
            // and never puts the curtain out. Their time terms have opposite signs, so the two
            // waves run in opposite directions.
            const float ripple = 0.65f + 0.35f * std::sin(uv.x * 23.0f + t * 0.8f) * std::sin(uv.x * 7.0f - t * 0.5f);
            // The alpha is replaced, not multiplied, so any alpha in the ramp's stops has no
            // effect.
            c.a = m_Color.a * height * ends * ripple;
            mColors[i] = Color{c.r * m_Color.r, c.g * m_Color.g, c.b * m_Color.b, c.a};
        }
    } else if (m_Shape == "StarField") {
        // Each star is a fan of seven vertices, its centre first: drawn as one soft dot.
        for (std::size_t i = 0; i + 1 < n; i += 7) {
            const Color tint = (i < mesh.colors.size() ? mesh.colors[i] : Color::White()) * m_Color;
            // The distance from the centre to the first rim vertex, in the mesh's own units; only
            // the centre goes through the object's transform.
            const float radius = Vector3::Distance(mesh.vertices[i], mesh.vertices[i + 1]);
            aContext.AddGlowSized(GetObject().TransformPoint(mesh.vertices[i]), radius, tint,
                                  m_Additive ? BlendMode::Additive : BlendMode::Alpha);
        }
        // The dots stand in for the triangles, so the mesh must not be added as well.
        return;
    } else {
        // A mesh without vertex colours counts as white and so takes on m_Color alone.
        for (std::size_t i = 0; i < n; ++i) mColors[i] = (i < mesh.colors.size() ? mesh.colors[i] : Color::White()) * m_Color;
    }
    aContext.AddMesh(mesh, GetObject(), mColors, blend, m_Texture, mImage, mImageRevision);
}

}  // namespace eng
