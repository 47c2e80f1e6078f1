#pragma once
// A small anti-aliased rasteriser over an RGBA picture: every shape is a
// signed distance in pixels turned into coverage, blended "over" what is
// already there. Plain arithmetic with no clock, randomness or platform
// drawing, so the same calls give the same bytes every time.
#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/media/Bitmap.h"

namespace game::art {

// A colour with straight alpha, 0..1 per channel.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
    // The same colour at alpha times aFactor.
    [[nodiscard]] Rgba Fade(float aFactor) const { return {r, g, b, a * aFactor}; }
};
// 0xRRGGBBAA.
[[nodiscard]] Rgba Hex(std::uint32_t aRgba);
// Linear mix of two colours, t in [0, 1].
[[nodiscard]] Rgba Mix(Rgba aA, Rgba aB, float aT);

class Raster {
public:
    using Vec = eng::Vector2;
    // A picture of that size, transparent.
    Raster(int aWidth, int aHeight);

    [[nodiscard]] int Width() const { return mImage.width; }
    [[nodiscard]] int Height() const { return mImage.height; }
    [[nodiscard]] const eng::Bitmap& Picture() const { return mImage; }
    // Hands the picture over; the raster is empty afterwards.
    [[nodiscard]] eng::Bitmap Take() { return std::move(mImage); }

    // Every pixel from aTop at the first row to aBottom at the last (replaces).
    void VerticalGradient(Rgba aTop, Rgba aBottom);
    void Disc(Vec aCentre, float aRadius, Rgba aColor);
    void Ring(Vec aCentre, float aRadius, float aWidth, Rgba aColor);
    // Part of a ring from aFrom to aTo degrees (0 = right, counter-clockwise on screen), round ends.
    void Arc(Vec aCentre, float aRadius, float aWidth, float aFrom, float aTo, Rgba aColor);
    // A stroke with round caps.
    void Line(Vec aFrom, Vec aTo, float aWidth, Rgba aColor);
    // A filled simple polygon (either winding).
    void Polygon(const std::vector<Vec>& aPoints, Rgba aColor);
    void RoundRect(Vec aMin, Vec aMax, float aRadius, Rgba aColor);
    // A rounded rectangle shaded from aTop at its top edge to aBottom at its bottom edge.
    void RoundRectGradient(Vec aMin, Vec aMax, float aRadius, Rgba aTop, Rgba aBottom);
    // The outline of a rounded rectangle, aWidth wide, inside the rectangle.
    void RoundRectStroke(Vec aMin, Vec aMax, float aRadius, float aWidth, Rgba aColor);
    // A soft light: full colour at the centre fading smoothly to nothing at aRadius.
    void Glow(Vec aCentre, float aRadius, Rgba aColor);
    // A four-pointed twinkle: a small core, two crossed tapered rays and a glow.
    void Sparkle(Vec aCentre, float aRadius, Rgba aColor);

    // Softens the alpha channel with three box blurs of aRadius pixels (close to a Gaussian); colours stay.
    void BlurAlpha(int aRadius);
    // Blends another picture over this one at (aX, aY), its colours multiplied by aTint.
    void Composite(const eng::Bitmap& aOther, int aX, int aY, Rgba aTint);
    // Blends aColor over pixel (x, y) with coverage aCoverage in [0, 1]; outside is ignored.
    void Blend(int aX, int aY, Rgba aColor, float aCoverage);

private:
    // Shades the pixels of a box by the distance aDistance (negative inside), with aPaint giving the colour at a pixel.
    template <class Distance, class Paint>
    void Shade(Vec aMin, Vec aMax, const Distance& aDistance, const Paint& aPaint);

    eng::Bitmap mImage;
};

// A point on a regular star polygon: aPoints tips between aInner and aOuter radii, the first tip at aRotation degrees up.
[[nodiscard]] std::vector<eng::Vector2> StarPoints(eng::Vector2 aCentre, int aPoints, float aOuter, float aInner,
                                                   float aRotation = 0);

}  // namespace game::art
