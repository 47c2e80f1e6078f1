// The software renderer's own span drawing of the sky.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/backend/sdl/SpanCanvas.h"

namespace {

using eng::BlendMode;
using eng::Color;
using eng::DrawCommand;
using eng::DrawKind;
using eng::DrawVertex;

constexpr int W = 16, H = 16;

struct Picture {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(W * H);
    eng::SpanCanvas canvas{pixels.data(), W, H, W, eng::ChannelShifts{}};
    int Channel(int aX, int aY, int aShift) const { return static_cast<int>(pixels[aY * W + aX] >> aShift & 255); }
    int Red(int aX, int aY) const { return Channel(aX, aY, 0); }
    int Blue(int aX, int aY) const { return Channel(aX, aY, 16); }
};

// A square of two triangles sharing its diagonal, the left edge aLeft and the right aRight.
DrawCommand Square(BlendMode aBlend, Color aLeft, Color aRight) {
    DrawCommand c;
    c.kind = DrawKind::Mesh;
    c.blend = aBlend;
    c.vertices = {DrawVertex{{0, 0}, aLeft, {}}, DrawVertex{{16, 0}, aRight, {}}, DrawVertex{{16, 16}, aRight, {}},
                  DrawVertex{{0, 16}, aLeft, {}}};
    c.indices = {0, 1, 2, 0, 2, 3};
    return c;
}

TEST(SpanCanvas, TrianglesCoverEachPixelOnceAndInterpolateTheirColours) {
    // Added twice over the shared diagonal, a pixel would show twice the light.
    Picture added;
    added.canvas.Fill(Color{0, 0, 0, 1});
    added.canvas.Triangles(Square(BlendMode::Additive, Color{0.5f, 0, 0, 1}, Color{0.5f, 0, 0, 1}));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) ASSERT_EQ(added.Red(x, y), 128) << x << "," << y;

    // An opaque gradient from black on the left to white on the right, sampled at pixel centres.
    Picture gradient;
    gradient.canvas.Fill(Color{0, 0, 1, 1});
    gradient.canvas.Triangles(Square(BlendMode::Opaque, Color{0, 0, 0, 1}, Color{1, 1, 1, 1}));
    for (int x = 0; x < W; ++x) EXPECT_NEAR(gradient.Red(x, 5), (x + 0.5) / 16 * 255, 1) << x;
    EXPECT_EQ(gradient.Blue(0, 0), gradient.Red(0, 0));  // grey: nothing of the blue fill left

    // Half-clear red over blue blends them.
    Picture blended;
    blended.canvas.Fill(Color{0, 0, 1, 1});
    blended.canvas.Triangles(Square(BlendMode::Alpha, Color{1, 0, 0, 0.5f}, Color{1, 0, 0, 0.5f}));
    EXPECT_NEAR(blended.Red(8, 8), 128, 1);
    EXPECT_NEAR(blended.Blue(8, 8), 127, 1);
}

TEST(SpanCanvas, DotsAreBrightAtTheirCentreClearAtTheirRimAndCutAtTheEdges) {
    Picture p;
    p.canvas.Fill(Color{0, 0, 0, 1});
    DrawCommand dots;
    dots.kind = DrawKind::Dots;
    dots.blend = BlendMode::Additive;
    dots.vertices = {DrawVertex{{8, 8}, Color{1, 0, 0, 1}, {6, 0}}, DrawVertex{{-2, 20}, Color{1, 0, 0, 1}, {5, 0}}};
    p.canvas.Dots(dots);
    EXPECT_GT(p.Red(8, 8), 200);
    EXPECT_GT(p.Red(7, 7), p.Red(4, 7));
    EXPECT_EQ(p.Red(8, 14), 0);  // past the rim
    EXPECT_EQ(p.Red(0, 0), 0);
    EXPECT_EQ(p.Red(0, 15), 0);  // the dot below the picture is cut off, not wrapped
}

TEST(SpanCanvas, TheBackdropIsEnlargedInBlocksCutAtTheEdges) {
    std::vector<std::uint32_t> small = {1, 2, 3, 4, 5, 6, 7, 8, 9};  // 3x3
    eng::SpanCanvas from(small.data(), 3, 3, 3, eng::ChannelShifts{});
    std::vector<std::uint32_t> big(10 * 9);
    eng::SpanCanvas to(big.data(), 10, 9, 10, eng::ChannelShifts{});
    to.Enlarge(from, 4);
    EXPECT_EQ(big[0], 1u);
    EXPECT_EQ(big[3], 1u);
    EXPECT_EQ(big[4], 2u);
    EXPECT_EQ(big[9], 3u);
    EXPECT_EQ(big[3 * 10 + 5], 2u);
    EXPECT_EQ(big[4 * 10 + 0], 4u);
    EXPECT_EQ(big[8 * 10 + 9], 9u);
}

}  // namespace
