/*
 * Turns scene meshes, lines and glows into screen-space vertices appended to the frame's DrawList.
 * Scene points go through the view's Project first, and what fails there is left out. MeshCommand
 * lets untextured meshes, lines and triangles share one command, while AddGlow does its own
 * sharing for dots; both look only at the last command, so the list keeps the order of the calls.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderable.h"

namespace eng {
namespace {

bool OffScreen(const Vector2& aA, const Vector2& aB, const Vector2& aC, Vector2 aScreen) {
    // All three corners must lie beyond the same edge: a triangle with corners past different
    // edges may still cross the screen, so it is kept.
    return (aA.x < 0 && aB.x < 0 && aC.x < 0) || (aA.y < 0 && aB.y < 0 && aC.y < 0) ||
           (aA.x > aScreen.x && aB.x > aScreen.x && aC.x > aScreen.x) ||
           (aA.y > aScreen.y && aB.y > aScreen.y && aC.y > aScreen.y);
}

}  // namespace

DrawCommand& RenderContext::MeshCommand(BlendMode aBlend) {
    // Consecutive untextured meshes of one blend share a command: fewer calls into the target.
    if (!mList.commands.empty()) {
        DrawCommand& last = mList.commands.back();
        if (last.kind == DrawKind::Mesh && last.blend == aBlend && last.sprite.empty() && !last.image &&
            last.vertices.size() < 60000)
            return last;
    }
    DrawCommand& c = mList.commands.emplace_back();
    c.kind = DrawKind::Mesh;
    c.blend = aBlend;
    return c;
}

void RenderContext::AddMesh(const Mesh& aMesh, const SceneObject& aObject, const std::vector<Color>& aColors,
                            BlendMode aBlend, const std::string& aTexture, const Bitmap* aImage,
                            std::uint64_t aRevision) {
    const std::size_t n = aMesh.vertices.size();
    std::vector<Vector2> pixels(n);
    std::vector<char> visible(n);
    for (std::size_t i = 0; i < n; ++i) {
        float depth = 0;
        visible[i] = mView.Project(aObject.TransformPoint(aMesh.vertices[i]), pixels[i], depth);
    }
    DrawCommand* c = nullptr;
    if (aTexture.empty() && !aImage) {
        c = &MeshCommand(aBlend);
    } else {
        c = &mList.commands.emplace_back();
        c->blend = aBlend;
        c->sprite = aTexture;
        // The command keeps the pointer, not the pixels, so the bitmap must live until the list is
        // drawn.
        c->image = aImage;
        c->imageRevision = aRevision;
    }
    // Vertices are copied on first use so that culled parts cost nothing downstream.
    std::vector<int> remap(n, -1);
    const int base = static_cast<int>(c->vertices.size());
    (void)base;
    // An incomplete triple at the end is ignored.
    for (std::size_t t = 0; t + 2 < aMesh.triangles.size(); t += 3) {
        const int a = aMesh.triangles[t], b = aMesh.triangles[t + 1], d = aMesh.triangles[t + 2];
        // Nothing is clipped here: one corner that fails to project drops the whole triangle.
        if (!visible[a] || !visible[b] || !visible[d]) continue;
        if (OffScreen(pixels[a], pixels[b], pixels[d], mView.Screen())) continue;
        for (int index : {a, b, d}) {
            if (remap[index] < 0) {
                // With 10 vertices already in the command, the first mesh vertex used becomes 10
                // and later triangles reuse that index.
                remap[index] = static_cast<int>(c->vertices.size());
                const Color color = index < static_cast<int>(aColors.size()) ? aColors[index] : Color::White();
                const Vector2 uv = index < static_cast<int>(aMesh.uvs.size()) ? aMesh.uvs[index] : Vector2{};
                c->vertices.push_back({pixels[index], color, uv});
            }
            c->indices.push_back(remap[index]);
        }
    }
}

void RenderContext::AddLine(Vector3 aFrom, Vector3 aTo, float aWidth, Color aColor, BlendMode aBlend) {
    Vector2 a, b;
    float da = 0, db = 0;
    // Lines are not clipped either: if one end fails to project, the whole line is dropped.
    if (!mView.Project(aFrom, a, da) || !mView.Project(aTo, b, db)) return;
    AddScreenLine(a, b, aWidth, aColor, aBlend);
}

void RenderContext::AddScreenLine(Vector2 aFrom, Vector2 aTo, float aWidth, Color aColor, BlendMode aBlend) {
    const Vector2 along = aTo - aFrom;
    const float length = along.Magnitude();
    if (length < 1e-3f) return;
    const Vector2 n = Vector2{-along.y, along.x} / length;
    // A solid core and a transparent fringe on each side make the line smooth.
    const float core = std::max(aWidth * 0.5f - 0.5f, 0.25f);
    // Width 3 gives a core of 1 and a fringe of 2 on either side, half faded at 1.5, which is half
    // the width.
    const float fringe = core + 1.0f;
    // Keeping the colour and clearing only alpha stops the fringe from shifting towards black.
    const Color clear{aColor.r, aColor.g, aColor.b, 0};
    DrawCommand& c = MeshCommand(aBlend);
    const int base = static_cast<int>(c.vertices.size());
    const float offsets[4] = {-fringe, -core, core, fringe};
    for (int side = 0; side < 4; ++side) {
        const Color color = (side == 0 || side == 3) ? clear : aColor;
        c.vertices.push_back({aFrom + n * offsets[side], color, {}});
        c.vertices.push_back({aTo + n * offsets[side], color, {}});
    }
    for (int strip = 0; strip < 3; ++strip) {
        // Vertices come in from/to pairs, so strip 1 joins pairs 1 and 2: base + 2 to base + 5.
        const int p = base + strip * 2;
        c.indices.insert(c.indices.end(), {p, p + 1, p + 2, p + 2, p + 1, p + 3});
    }
}

void RenderContext::AddScreenTriangle(Vector2 aA, Vector2 aB, Vector2 aC, Color aColor, BlendMode aBlend) {
    const Vector2 corners[3] = {aA, aB, aC};
    const float turn = (aB.x - aA.x) * (aC.y - aA.y) - (aB.y - aA.y) * (aC.x - aA.x);
    // The value is twice the signed area; leaving out slivers also rules out zero-length edges,
    // whose length is divided by below.
    if (std::fabs(turn) < 1e-3f) return;
    // For (0,0), (10,0), (0,10) turn is 100; the first edge's normal (0,1) points towards the
    // third corner, so it is flipped.
    const float outward = turn > 0 ? -1.0f : 1.0f;  // the normal (-y, x) of an edge points in on a positive turn
    const Color clear{aColor.r, aColor.g, aColor.b, 0};
    DrawCommand& c = MeshCommand(aBlend);
    const int base = static_cast<int>(c.vertices.size());
    for (const Vector2& corner : corners) c.vertices.push_back({corner, aColor, {}});
    c.indices.insert(c.indices.end(), {base, base + 1, base + 2});
    // Each edge gets a strip fading to clear one pixel outside it.
    for (int edge = 0; edge < 3; ++edge) {
        const Vector2 from = corners[edge], to = corners[(edge + 1) % 3];
        const Vector2 along = to - from;
        const Vector2 n = Vector2{-along.y, along.x} / along.Magnitude() * outward;
        const int p = static_cast<int>(c.vertices.size());
        c.vertices.push_back({from, aColor, {}});
        c.vertices.push_back({to, aColor, {}});
        c.vertices.push_back({from + n, clear, {}});
        c.vertices.push_back({to + n, clear, {}});
        c.indices.insert(c.indices.end(), {p, p + 1, p + 2, p + 2, p + 1, p + 3});
    }
}

void RenderContext::AddGlow(Vector3 aAt, float aRadius, Color aColor, BlendMode aBlend) {
    Vector2 centre;
    float depth = 0;
    if (!mView.Project(aAt, centre, depth) || aRadius <= 0.05f) return;
    const Vector2 screen = mView.Screen();
    // The radius widens the screen's bounds, so a glow centred just outside still shows its rim.
    if (centre.x < -aRadius || centre.y < -aRadius || centre.x > screen.x + aRadius || centre.y > screen.y + aRadius)
        return;
    // Consecutive glows of one blend share a command: one soft dot picture drawn many times.
    DrawCommand* c = mList.commands.empty() ? nullptr : &mList.commands.back();
    if (!c || c->kind != DrawKind::Dots || c->blend != aBlend) {
        c = &mList.commands.emplace_back();
        c->kind = DrawKind::Dots;
        c->blend = aBlend;
    }
    // A dot is one vertex without indices; its radius travels in the first uv component.
    c->vertices.push_back({centre, aColor, {aRadius, 0}});
}

void RenderContext::AddGlowSized(Vector3 aAt, float aWorldRadius, Color aColor, BlendMode aBlend) {
    Vector2 centre;
    float depth = 0;
    if (!mView.Project(aAt, centre, depth)) return;
    // Converted at this depth: 0.2 units at 50 pixels per unit make a radius of 10 pixels.
    AddGlow(aAt, aWorldRadius * mView.PixelsPerUnit(depth), aColor, aBlend);
}

}  // namespace eng
