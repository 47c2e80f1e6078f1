#pragma once
// One frame as drawing commands in screen pixels (origin top-left, y down):
// what the renderer builds and every target rasterises the same way.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace eng {

struct Bitmap;

struct DrawVertex {
    Vector2 position;  // pixels
    Color color;
    Vector2 uv;  // texture coordinates, 0..1, when the command has a texture
};

// Dots: soft round glows, one a vertex (centre, colour, uv.x the radius in pixels).
enum class DrawKind : std::uint8_t { Mesh, Sprite, Text, Dots };
// Opaque writes the colour as it is: the cheapest, for what covers the screen (the dome).
enum class BlendMode : std::uint8_t { Alpha, Additive, Opaque };
// Where a label sits in its rectangle; the same nine places as a UI label.
enum class DrawAlign : std::uint8_t { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct DrawCommand {
    DrawKind kind = DrawKind::Mesh;
    BlendMode blend = BlendMode::Alpha;
    // Mesh: triangles (three indices each) over the vertices.
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    // A mesh's texture: a picture by name, or a picture that changes (the
    // camera's), recognised by its address and revision.
    const Bitmap* image = nullptr;
    std::uint64_t imageRevision = 0;
    // Sprite and text.
    Rect rect;
    Color color = Color::White();
    std::string sprite;    // picture name; empty: the plain colour
    std::string material;  // a named effect ("Highlight", "NewBadgeGlow")
    std::string text;      // UTF-8
    float fontSize = 0;    // pixels
    float pixelScale = 1;  // pixels per canvas unit: nine-slice borders scale with it
    DrawAlign align = DrawAlign::Center;
};

struct DrawList {
    Color clearColor = Color::Black();
    std::vector<DrawCommand> commands;
    // An edge filter runs over the sky before the UI is drawn, on targets that
    // can post-process; the sky's commands are the first skyCommandCount.
    bool edgeDetect = false;
    std::size_t skyCommandCount = 0;
    // The sky's soft backdrop (the dome and the auroras) is the first
    // backdropCommandCount commands, in pixels of a picture backdropScale times
    // smaller than the screen, stretched over it: a fraction of the pixels to
    // fill, and nothing of it to see in soft gradients.
    std::size_t backdropCommandCount = 0;
    int backdropScale = 1;
    double time = 0;  // seconds, for effects that pulse
};

}  // namespace eng
