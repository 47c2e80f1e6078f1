/*
 * Draws antialiased shapes into a bitmap with 8-bit red, green, blue and alpha, where y grows
 * downward. Most shapes hand Shade a bounding box, a signed distance in pixels and a paint
 * function; Shade turns the distance at each pixel centre into coverage, and Blend lays the colour
 * over what the pixel holds. Glow and Composite work out their own strength and call Blend
 * directly, while VerticalGradient and BlurAlpha write pixels without blending. Colours are floats
 * from 0 to 1 with straight (not premultiplied) alpha. Call order matters, since later shapes
 * cover earlier ones.
 */
#include "game/art/Raster.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace game::art {
namespace {

using Vec = eng::Vector2;
constexpr float PI = 3.14159265358979f;

// The argument order also turns a NaN into 0, because std::max keeps its first argument when the
// comparison fails.
float Clamp01(float aV) { return std::min(1.0f, std::max(0.0f, aV)); }

// Distance from p to the segment a-b.
float SegmentDistance(Vec aP, Vec aA, Vec aB) {
    const Vec ab = aB - aA;
    const float len2 = ab.SqrMagnitude();
    // A segment of zero length would divide by zero, so it counts as the point aA. Clamping t
    // keeps the nearest point between the ends.
    const float t = len2 > 0 ? Clamp01(Vec::Dot(aP - aA, ab) / len2) : 0.0f;
    return (aP - (aA + ab * t)).Magnitude();
}

// Signed distance to a rounded box (negative inside).
float RoundBoxDistance(Vec aP, Vec aMin, Vec aMax, float aRadius) {
    const Vec centre = (aMin + aMax) * 0.5f;
    const Vec half = (aMax - aMin) * 0.5f;
    // The radius is capped at half the shorter side: a 10 by 4 box asked for radius 9 gets 2 and
    // becomes a pill.
    const float r = std::min(aRadius, std::min(half.x, half.y));
    const float qx = std::fabs(aP.x - centre.x) - half.x + r;
    const float qy = std::fabs(aP.y - centre.y) - half.y + r;
    // qx and qy are measured from the box shrunk by r. Beyond a corner both are positive and give
    // a round distance; inside, the larger one picks the nearest side.
    const float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// Rounds half away from zero as lround does (exact in double for 0..255), without its library call.
std::uint8_t ToByte(float aV) {
    // Clamping first keeps the value non-negative, so the cast's truncation rounds properly: 0.5
    // becomes 127.5, then 128.
    return static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(Clamp01(aV) * 255.0f) + 0.5));
}

}  // namespace

// Red sits in the top byte and alpha in the lowest: 0xFF800040 gives red 1, green about 0.5, blue
// 0 and alpha about 0.25.
Rgba Hex(std::uint32_t aRgba) {
    return {static_cast<float>((aRgba >> 24) & 0xFF) / 255.0f, static_cast<float>((aRgba >> 16) & 0xFF) / 255.0f,
            static_cast<float>((aRgba >> 8) & 0xFF) / 255.0f, static_cast<float>(aRgba & 0xFF) / 255.0f};
}

// Alpha is mixed like the other channels, and an aT outside 0..1 gives one of the end colours.
Rgba Mix(Rgba aA, Rgba aB, float aT) {
    const float t = Clamp01(aT);
    return {aA.r + (aB.r - aA.r) * t, aA.g + (aB.g - aA.g) * t, aA.b + (aB.b - aA.b) * t, aA.a + (aB.a - aA.a) * t};
}

Raster::Raster(int aWidth, int aHeight) : mImage(aWidth, aHeight) {
    assert(aWidth > 0 && aHeight > 0 && "a picture needs a size");
}

// Source-over blending with straight alpha. Points outside the picture are dropped here, so
// callers such as Composite need no clipping of their own.
void Raster::Blend(int aX, int aY, Rgba aColor, float aCoverage) {
    if (aX < 0 || aY < 0 || aX >= mImage.width || aY >= mImage.height) return;
    const float sa = Clamp01(aColor.a * aCoverage);
    if (sa <= 0) return;
    std::uint8_t* px = mImage.At(aX, aY);
    if (sa >= 1.0f || px[3] == 0) {  // nothing below shows through: a plain write
        px[0] = ToByte(aColor.r);
        px[1] = ToByte(aColor.g);
        px[2] = ToByte(aColor.b);
        px[3] = ToByte(sa);
        return;
    }
    const float da = px[3] / 255.0f;
    // White at alpha 0.5 over black at alpha 0.5 gives oa = 0.75 and a channel of 0.5 / 0.75,
    // about 0.67. Dividing by oa keeps the stored colour unpremultiplied; oa can't be zero because
    // sa is above zero here.
    const float oa = sa + da * (1 - sa);
    auto channel = [&](float aSrc, std::uint8_t aDst) {
        return (aSrc * sa + (aDst / 255.0f) * da * (1 - sa)) / oa;
    };
    px[0] = ToByte(channel(aColor.r, px[0]));
    px[1] = ToByte(channel(aColor.g, px[1]));
    px[2] = ToByte(channel(aColor.b, px[2]));
    px[3] = ToByte(oa);
}

// The box only limits which pixels are tested, so it must enclose the whole shape; a pixel is
// added on each side for the soft edge.
template <class Distance, class Paint>
void Raster::Shade(Vec aMin, Vec aMax, const Distance& aDistance, const Paint& aPaint) {
    const int x0 = std::max(0, static_cast<int>(std::floor(aMin.x - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(aMin.y - 1)));
    const int x1 = std::min(mImage.width - 1, static_cast<int>(std::ceil(aMax.x + 1)));
    const int y1 = std::min(mImage.height - 1, static_cast<int>(std::ceil(aMax.y + 1)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Vec p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Distance -0.5 or less gives full coverage, 0 gives half and 0.5 or more gives none,
            // so the edge fades over one pixel. This holds only if aDistance is in pixels.
            const float coverage = Clamp01(0.5f - aDistance(p));
            if (coverage > 0) Blend(x, y, aPaint(p), coverage);
        }
}

// Blurs alpha alone with repeated box averages, which come close to a Gaussian. Colour bytes stay
// as they are, so a pixel that gains alpha shows the colour it already stores.
void Raster::BlurAlpha(int aRadius) {
    if (aRadius <= 0) return;
    const int w = mImage.width, h = mImage.height;
    std::vector<float> a(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) a[static_cast<std::size_t>(y * w + x)] = mImage.At(x, y)[3];
    std::vector<float> line;
    // One running-sum pass along a row or a column; outside the picture counts as transparent.
    auto pass = [&](int aCount, int aLength, auto aIndex) {
        line.resize(static_cast<std::size_t>(aLength));
        // The divisor stays at the full window width even at the border, which is what makes
        // outside pixels count as transparent.
        const float norm = 1.0f / static_cast<float>(2 * aRadius + 1);
        for (int i = 0; i < aCount; ++i) {
            float sum = 0;
            // Starts with the window around k = 0, whose left half lies outside. With radius 1, a
            // line of 0, 255, 0 has sum 255 at each step and becomes 85, 85, 85.
            for (int k = 0; k <= std::min(aRadius, aLength - 1); ++k) sum += a[aIndex(i, k)];
            for (int k = 0; k < aLength; ++k) {
                line[static_cast<std::size_t>(k)] = sum * norm;
                if (k + aRadius + 1 < aLength) sum += a[aIndex(i, k + aRadius + 1)];
                if (k - aRadius >= 0) sum -= a[aIndex(i, k - aRadius)];
            }
            // Copied back only once the line is done, as the running sum still subtracts old
            // values behind k.
            for (int k = 0; k < aLength; ++k) a[aIndex(i, k)] = line[static_cast<std::size_t>(k)];
        }
    };
    // Each round spreads alpha by aRadius along both axes, so three reach up to 3 * aRadius
    // pixels.
    for (int round = 0; round < 3; ++round) {
        pass(h, w, [w](int aRow, int aK) { return static_cast<std::size_t>(aRow * w + aK); });
        pass(w, h, [w](int aColumn, int aK) { return static_cast<std::size_t>(aK * w + aColumn); });
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) mImage.At(x, y)[3] = ToByte(a[static_cast<std::size_t>(y * w + x)] / 255.0f);
}

// aX and aY place the top left corner of aOther and may be negative. The tint multiplies the
// colour, and its alpha scales the source alpha, which is passed on as coverage.
void Raster::Composite(const eng::Bitmap& aOther, int aX, int aY, Rgba aTint) {
    for (int y = 0; y < aOther.height; ++y)
        for (int x = 0; x < aOther.width; ++x) {
            const std::uint8_t* p = aOther.At(x, y);
            if (p[3] == 0) continue;
            Blend(aX + x, aY + y, {p[0] / 255.0f * aTint.r, p[1] / 255.0f * aTint.g, p[2] / 255.0f * aTint.b, aTint.a},
                  p[3] / 255.0f);
        }
}

// Replaces colour and alpha of the whole picture, so anything drawn earlier is lost.
void Raster::VerticalGradient(Rgba aTop, Rgba aBottom) {
    for (int y = 0; y < mImage.height; ++y) {
        // Dividing by height - 1 makes the last row exactly aBottom; a picture one row high takes
        // aTop.
        const float t = mImage.height > 1 ? static_cast<float>(y) / static_cast<float>(mImage.height - 1) : 0.0f;
        const Rgba c = Mix(aTop, aBottom, t);
        for (int x = 0; x < mImage.width; ++x) {
            std::uint8_t* px = mImage.At(x, y);
            px[0] = ToByte(c.r);
            px[1] = ToByte(c.g);
            px[2] = ToByte(c.b);
            px[3] = ToByte(c.a);
        }
    }
}

void Raster::Disc(Vec aCentre, float aRadius, Rgba aColor) {
    const Vec r{aRadius, aRadius};
    Shade(aCentre - r, aCentre + r, [&](Vec p) { return (p - aCentre).Magnitude() - aRadius; },
          [&](Vec) { return aColor; });
}

// aRadius runs along the middle of the band: radius 10 and width 4 cover distances 8 to 12.
void Raster::Ring(Vec aCentre, float aRadius, float aWidth, Rgba aColor) {
    const float outer = aRadius + aWidth * 0.5f;
    const Vec r{outer, outer};
    Shade(aCentre - r, aCentre + r,
          [&](Vec p) { return std::fabs((p - aCentre).Magnitude() - aRadius) - aWidth * 0.5f; },
          [&](Vec) { return aColor; });
}

// Angles are in degrees, counterclockwise from the right, with y negated because it grows
// downward. aTo must not be below aFrom, and aFrom not below -180, since angles are only ever
// raised to meet it.
void Raster::Arc(Vec aCentre, float aRadius, float aWidth, float aFrom, float aTo, Rgba aColor) {
    const float outer = aRadius + aWidth;
    const Vec r{outer, outer};
    const float from = aFrom * PI / 180.0f;
    const float to = aTo * PI / 180.0f;
    auto at = [&](float aAngle) { return aCentre + Vec{std::cos(aAngle), -std::sin(aAngle)} * aRadius; };
    const Vec capA = at(from);
    const Vec capB = at(to);
    Shade(aCentre - r, aCentre + r,
          [&](Vec p) {
              const Vec d = p - aCentre;
              // atan2 returns -180 to 180 degrees, so whole turns are added until the angle
              // reaches the start. For an arc from 300 to 400, a point at 30 becomes 390 and lies
              // inside.
              float angle = std::atan2(-d.y, d.x);
              while (angle < from) angle += 2 * PI;
              if (angle <= to) return std::fabs(d.Magnitude() - aRadius) - aWidth * 0.5f;
              // Past either end, the distance to the nearer end point gives the arc round caps.
              return std::min((p - capA).Magnitude(), (p - capB).Magnitude()) - aWidth * 0.5f;
          },
          [&](Vec) { return aColor; });
}

// Ends are round, and equal end points give a disc of diameter aWidth.
void Raster::Line(Vec aFrom, Vec aTo, float aWidth, Rgba aColor) {
    const float h = aWidth * 0.5f;
    Shade(Vec::Min(aFrom, aTo) - Vec{h, h}, Vec::Max(aFrom, aTo) + Vec{h, h},
          [&](Vec p) { return SegmentDistance(p, aFrom, aTo) - h; }, [&](Vec) { return aColor; });
}

// Fills by the even-odd rule, so areas that the outline encloses twice stay empty. The last point
// joins the first by itself.
void Raster::Polygon(const std::vector<Vec>& aPoints, Rgba aColor) {
    if (aPoints.size() < 3) return;
    Vec lo = aPoints[0], hi = aPoints[0];
    for (const Vec& p : aPoints) {
        lo = Vec::Min(lo, p);
        hi = Vec::Max(hi, p);
    }
    // Only distances under half a pixel change the coverage: an edge whose box
    // (grown by a pixel) misses the point is left out of the nearest edge. The
    // edges crossing a row and those near it are found once a row.
    struct Box {
        Vec min, max;
    };
    const std::size_t n = aPoints.size();
    std::vector<Box> boxes(n);
    // Edge i joins point i to the one before it, and point 0 to the last; the nearest-edge search
    // below relies on the same numbering.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        boxes[i] = {Vec::Min(aPoints[i], aPoints[j]) - Vec{1.0f, 1.0f}, Vec::Max(aPoints[i], aPoints[j]) + Vec{1.0f, 1.0f}};
    bool rowKnown = false;
    float rowY = 0;
    std::vector<float> crossings;    // where edges cross the row
    std::vector<std::size_t> nearby; // edges whose box spans the row
    Shade(lo, hi,
          [&](Vec p) {
              // Pixels of a row share exactly the same y, so the comparison is reliable. Shade
              // goes row by row, which makes this rebuild happen once per row.
              if (!rowKnown || p.y != rowY) {
                  rowKnown = true;
                  rowY = p.y;
                  crossings.clear();
                  nearby.clear();
                  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                      const Vec a = aPoints[i], b = aPoints[j];
                      // The one-sided test counts a vertex shared by two edges correctly and skips
                      // horizontal edges, so the divisor is never zero. For a = (0, 0), b = (4, 8)
                      // and y = 2, the crossing is at x = 1.
                      if ((a.y > p.y) != (b.y > p.y)) crossings.push_back((b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x);
                      if (p.y >= boxes[i].min.y && p.y <= boxes[i].max.y) nearby.push_back(i);
                  }
              }
              bool inside = false;
              for (float x : crossings)
                  if (p.x < x) inside = !inside;
              // With no edge nearby this huge value stays, and the pixel ends up fully covered or
              // not at all.
              float best = 1e30f;
              for (std::size_t i : nearby)
                  if (p.x >= boxes[i].min.x && p.x <= boxes[i].max.x)
                      best = std::min(best, SegmentDistance(p, aPoints[i], aPoints[i == 0 ? n - 1 : i - 1]));
              return inside ? -best : best;
          },
          [&](Vec) { return aColor; });
}

void Raster::RoundRect(Vec aMin, Vec aMax, float aRadius, Rgba aColor) {
    RoundRectGradient(aMin, aMax, aRadius, aColor, aColor);
}

void Raster::RoundRectGradient(Vec aMin, Vec aMax, float aRadius, Rgba aTop, Rgba aBottom) {
    // At least 1, so a flat box doesn't divide by zero. Mix clamps the edge pixels that lie above
    // or below the box.
    const float height = std::max(1.0f, aMax.y - aMin.y);
    Shade(aMin, aMax, [&](Vec p) { return RoundBoxDistance(p, aMin, aMax, aRadius); },
          [&](Vec p) { return Mix(aTop, aBottom, (p.y - aMin.y) / height); });
}

void Raster::RoundRectStroke(Vec aMin, Vec aMax, float aRadius, float aWidth, Rgba aColor) {
    Shade(aMin, aMax,
          [&](Vec p) {
              const float d = RoundBoxDistance(p, aMin, aMax, aRadius);
              // The stroke lies wholly inside the outline, unlike Ring's centred band. With width
              // 3, d = -1 gives -1 and is painted, while d = -4 gives 1 and is not.
              return std::max(d, -d - aWidth);
          },
          [&](Vec) { return aColor; });
}

void Raster::Glow(Vec aCentre, float aRadius, Rgba aColor) {
    if (aRadius <= 0) return;
    const int x0 = static_cast<int>(std::floor(aCentre.x - aRadius));
    const int y0 = static_cast<int>(std::floor(aCentre.y - aRadius));
    const int x1 = static_cast<int>(std::ceil(aCentre.x + aRadius));
    const int y1 = static_cast<int>(std::ceil(aCentre.y + aRadius));
    for (int y = std::max(0, y0); y <= std::min(mImage.height - 1, y1); ++y) {
        // Only the row's chord of the circle (and a pixel more) can be lit.
        const float dy = static_cast<float>(y) + 0.5f - aCentre.y;
        const float half = std::sqrt(std::max(0.0f, aRadius * aRadius - dy * dy)) + 1.0f;
        const int from = std::max({0, x0, static_cast<int>(std::floor(aCentre.x - half))});
        const int to = std::min({mImage.width - 1, x1, static_cast<int>(std::ceil(aCentre.x + half))});
        for (int x = from; x <= to; ++x) {
            const Vec p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Strength falls with the cube of the distance left to the rim: full at the centre,
            // 0.125 at half the radius, zero at the rim.
            const float t = 1.0f - Clamp01((p - aCentre).Magnitude() / aRadius);
            if (t > 0) Blend(x, y, aColor, t * t * t);
        }
    }
}

// Drawn from back to front: a halo reaching 1.6 times the radius, a thin four-pointed star, then a
// core mixed 60% towards white.
void Raster::Sparkle(Vec aCentre, float aRadius, Rgba aColor) {
    Glow(aCentre, aRadius * 1.6f, aColor.Fade(0.55f));
    Polygon(StarPoints(aCentre, 4, aRadius, aRadius * 0.18f), aColor.Fade(0.9f));
    Disc(aCentre, aRadius * 0.22f, Mix(aColor, Hex(0xFFFFFFFF), 0.6f));
}

// Returns aPoints * 2 corners, alternating outer and inner, ready for Polygon. The first points
// straight up and the rest follow clockwise on screen, with aRotation in degrees turning the same
// way. Four points step by 45 degrees, putting tips at 0, 90, 180 and 270.
std::vector<eng::Vector2> StarPoints(eng::Vector2 aCentre, int aPoints, float aOuter, float aInner, float aRotation) {
    std::vector<eng::Vector2> out;
    for (int i = 0; i < aPoints * 2; ++i) {
        const float angle = (aRotation + 180.0f * static_cast<float>(i) / static_cast<float>(aPoints)) * PI / 180.0f;
        const float r = (i % 2 == 0) ? aOuter : aInner;
        out.push_back(aCentre + eng::Vector2{std::sin(angle), -std::cos(angle)} * r);
    }
    return out;
}

}  // namespace game::art
