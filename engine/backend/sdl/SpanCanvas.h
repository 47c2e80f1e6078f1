#pragma once
// Span drawing of our own over a 32-bit picture in memory, for the software
// renderer's sky: colour-interpolated triangles (opaque, blended or added)
// filled row by row over the pixels they cover, soft round dots, and the
// 4x-smaller backdrop enlarged. SDL's software renderer fills each triangle
// over its whole bounding box and draws a dot as a scaled, tinted texture;
// these touch only the pixels that change. The channels sit where the
// screen's format puts them (aShifts): the picture may be the screen itself.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace eng {

struct ChannelShifts {
    int r = 0, g = 8, b = 16, a = 24;  // bit offsets of each byte in a pixel
};

class SpanCanvas {
public:
    // aPixels: aHeight rows of aPitch pixels (aPitch >= aWidth).
    SpanCanvas(std::uint32_t* aPixels, int aWidth, int aHeight, int aPitch, ChannelShifts aShifts)
        : mPixels(aPixels), mWidth(aWidth), mHeight(aHeight), mPitch(aPitch), mShifts(aShifts) {}

    // Every pixel the opaque colour.
    void Fill(Color aColor);

    // The command's triangles (three indices each), their vertex colours interpolated
    // over each triangle and blended as aBlend says.
    void Triangles(const DrawCommand& aCommand);
    // The command's dots: a soft round glow per vertex (centre, colour, uv.x the radius).
    void Dots(const DrawCommand& aCommand);

    // aSmall enlarged aScale times from the top-left corner, each of its pixels a square
    // block (the blocks past the edges cut off).
    void Enlarge(const SpanCanvas& aSmall, int aScale);

    // The dots' profile: the alpha (0..1) at aDistance (0 centre, 1 rim) from a dot's centre.
    static float DotAlpha(float aDistance);

private:
    // Every pixel aPixel, as it is.
    void FillPixels(std::uint32_t aPixel);
    void Dot(const DrawVertex& aDot, BlendMode aBlend);
    // The square a dot covers on the screen (corner and side in pixels); false when it shows nothing.
    static bool DotSquare(const DrawVertex& aDot, int& aLeft, int& aTop, int& aSize);
    // A dot's alpha bytes over its square of aSize x aSize pixels.
    static const std::vector<std::uint8_t>& DotMask(int aSize);
    std::uint32_t* Row(int aY) const { return mPixels + static_cast<std::ptrdiff_t>(aY) * mPitch; }
    void Triangle(const DrawVertex& a0, const DrawVertex& a1, const DrawVertex& a2, BlendMode aBlend);

    std::uint32_t* mPixels;
    int mWidth, mHeight, mPitch;
    ChannelShifts mShifts;
};

}  // namespace eng
