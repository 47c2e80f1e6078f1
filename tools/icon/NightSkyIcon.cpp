#include "tools/icon/NightSkyIcon.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tools {
namespace {

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb aA, Rgb aB, float aT) {
    return {aA.r + (aB.r - aA.r) * aT, aA.g + (aB.g - aA.g) * aT, aA.b + (aB.b - aA.b) * aT};
}

float Clamp01(float aValue) { return std::clamp(aValue, 0.0f, 1.0f); }

// Working canvas in linear floats; coverage-weighted painting gives smooth edges.
class Canvas {
public:
    explicit Canvas(int aSize) : mSize(aSize), mPixels(static_cast<std::size_t>(aSize) * aSize) {}

    int Size() const { return mSize; }
    // Paints aColor over pixel (x, y) with aCoverage (0..1).
    void Blend(int aX, int aY, Rgb aColor, float aCoverage) {
        if (aX < 0 || aY < 0 || aX >= mSize || aY >= mSize || aCoverage <= 0.0f) return;
        Rgb& p = mPixels[static_cast<std::size_t>(aY) * mSize + aX];
        p = Mix(p, aColor, Clamp01(aCoverage));
    }
    // Adds light (stars and glows brighten what is under them).
    void Add(int aX, int aY, Rgb aColor, float aAmount) {
        if (aX < 0 || aY < 0 || aX >= mSize || aY >= mSize || aAmount <= 0.0f) return;
        Rgb& p = mPixels[static_cast<std::size_t>(aY) * mSize + aX];
        p = {p.r + aColor.r * aAmount, p.g + aColor.g * aAmount, p.b + aColor.b * aAmount};
    }
    Rgb At(int aX, int aY) const { return mPixels[static_cast<std::size_t>(aY) * mSize + aX]; }

    // Calls aPaint(x, y, px, py) for every pixel of the box around (aCx, aCy), px/py its centre.
    template <class F>
    void ForBox(float aCx, float aCy, float aRadius, F aPaint) {
        const int x0 = static_cast<int>(std::floor(aCx - aRadius)), x1 = static_cast<int>(std::ceil(aCx + aRadius));
        const int y0 = static_cast<int>(std::floor(aCy - aRadius)), y1 = static_cast<int>(std::ceil(aCy + aRadius));
        for (int y = std::max(0, y0); y <= std::min(mSize - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(mSize - 1, x1); ++x) aPaint(x, y, x + 0.5f, y + 0.5f);
    }

private:
    int mSize;
    std::vector<Rgb> mPixels;
};

// A star: a sharp core and a soft glow around it.
void Star(Canvas& aCanvas, float aX, float aY, float aRadius, float aBrightness, Rgb aTint) {
    const float glow = aRadius * 4.0f;
    aCanvas.ForBox(aX, aY, glow, [&](int x, int y, float px, float py) {
        const float d = std::hypot(px - aX, py - aY);
        const float core = Clamp01(aRadius + 0.5f - d);
        const float halo = std::exp(-(d * d) / (2.0f * aRadius * aRadius * 2.2f)) * 0.55f;
        aCanvas.Add(x, y, aTint, (core + halo) * aBrightness);
    });
}

// A line of aWidth pixels from A to B.
void Line(Canvas& aCanvas, float aAx, float aAy, float aBx, float aBy, float aWidth, Rgb aColor, float aOpacity) {
    const float dx = aBx - aAx, dy = aBy - aAy, length2 = dx * dx + dy * dy;
    const float box = std::hypot(dx, dy) / 2.0f + aWidth;
    aCanvas.ForBox((aAx + aBx) / 2.0f, (aAy + aBy) / 2.0f, box, [&](int x, int y, float px, float py) {
        const float t = length2 > 0.0f ? Clamp01(((px - aAx) * dx + (py - aAy) * dy) / length2) : 0.0f;
        const float d = std::hypot(px - (aAx + t * dx), py - (aAy + t * dy));
        aCanvas.Add(x, y, aColor, Clamp01(aWidth / 2.0f + 0.5f - d) * aOpacity);
    });
}

// A small deterministic generator, so the icon is the same on every build.
class Random {
public:
    float Next() {
        mState = mState * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>((mState >> 40) & 0xFFFFFF) / static_cast<float>(0x1000000);
    }

private:
    std::uint64_t mState = 0x5eed2026ull;
};

// Coverage of the rounded square (corner radius aRadius) at pixel centre (px, py).
float RoundedSquare(float aPx, float aPy, float aSize, float aRadius) {
    const float qx = std::max(std::abs(aPx - aSize / 2.0f) - (aSize / 2.0f - aRadius), 0.0f);
    const float qy = std::max(std::abs(aPy - aSize / 2.0f) - (aSize / 2.0f - aRadius), 0.0f);
    return Clamp01(aRadius - std::hypot(qx, qy) + 0.5f);
}

}  // namespace

eng::Bitmap DrawNightSkyIcon(int aSize) {
    assert(aSize >= 16 && "an icon needs at least 16 pixels");
    const float s = static_cast<float>(aSize);
    const float unit = s / 256.0f;  // the design is drawn on a 256-pixel grid
    Canvas canvas(aSize);

    // Sky: deep blue at the top to violet near the horizon.
    const Rgb top{0.035f, 0.055f, 0.17f}, bottom{0.22f, 0.15f, 0.42f};
    for (int y = 0; y < aSize; ++y)
        for (int x = 0; x < aSize; ++x) canvas.Blend(x, y, Mix(top, bottom, std::pow((y + 0.5f) / s, 1.6f)), 1.0f);

    // Faint background stars, fewer near the horizon glow.
    Random random;
    for (int i = 0; i < 70; ++i) {
        const float x = random.Next() * s, y = random.Next() * s * 0.78f;
        const float brightness = 0.25f + 0.55f * random.Next();
        Star(canvas, x, y, (0.45f + 0.5f * random.Next()) * unit, brightness * (1.0f - y / s), {0.85f, 0.9f, 1.0f});
    }

    // A constellation: seven stars joined by thin lines, like a small bear.
    const float points[][2] = {{52, 150}, {84, 128}, {112, 136}, {138, 118}, {150, 86}, {184, 96}, {176, 130}};
    const Rgb lineColor{0.55f, 0.72f, 1.0f};
    for (int i = 0; i + 1 < 7; ++i)
        Line(canvas, points[i][0] * unit, points[i][1] * unit, points[i + 1][0] * unit, points[i + 1][1] * unit,
             1.6f * unit, lineColor, 0.45f);
    Line(canvas, points[3][0] * unit, points[3][1] * unit, points[6][0] * unit, points[6][1] * unit, 1.6f * unit,
         lineColor, 0.45f);
    for (const auto& p : points) Star(canvas, p[0] * unit, p[1] * unit, 2.6f * unit, 1.0f, {1.0f, 0.97f, 0.88f});

    // Crescent moon: a warm disc with an offset disc of sky taken out of it.
    const float mx = 196 * unit, my = 56 * unit, mr = 26 * unit, cx = mx + 11 * unit, cy = my - 7 * unit;
    canvas.ForBox(mx, my, mr * 3.6f, [&](int x, int y, float px, float py) {
        const float inMoon = Clamp01(mr + 0.5f - std::hypot(px - mx, py - my));
        const float inCut = Clamp01(mr * 0.86f + 0.5f - std::hypot(px - cx, py - cy));
        const float moon = inMoon * (1.0f - inCut);
        const float d = std::hypot(px - mx, py - my);
        canvas.Add(x, y, {0.55f, 0.5f, 0.35f}, std::exp(-(d * d) / (2.0f * mr * mr * 1.6f)) * 0.18f);
        canvas.Blend(x, y, {1.0f, 0.95f, 0.8f}, moon);
    });

    // Hills along the bottom, with snow-lit crests.
    const Rgb hill{0.03f, 0.04f, 0.1f}, crest{0.45f, 0.5f, 0.7f};
    for (int x = 0; x < aSize; ++x) {
        const float u = (x + 0.5f) / s;
        const float ridge = s * (0.80f + 0.05f * std::sin(u * 5.1f + 0.6f) + 0.025f * std::sin(u * 13.0f));
        for (int y = 0; y < aSize; ++y) {
            const float py = y + 0.5f;
            canvas.Blend(x, y, crest, Clamp01(py - ridge + 0.5f) * Clamp01(ridge + 1.8f * unit - py + 0.5f) * 0.6f);
            canvas.Blend(x, y, hill, Clamp01(py - ridge - 1.2f * unit + 0.5f));
        }
    }

    eng::Bitmap image(aSize, aSize);
    const float corner = s * 0.18f;
    for (int y = 0; y < aSize; ++y)
        for (int x = 0; x < aSize; ++x) {
            const Rgb c = canvas.At(x, y);
            std::uint8_t* out = image.At(x, y);
            out[0] = static_cast<std::uint8_t>(std::lround(Clamp01(c.r) * 255.0f));
            out[1] = static_cast<std::uint8_t>(std::lround(Clamp01(c.g) * 255.0f));
            out[2] = static_cast<std::uint8_t>(std::lround(Clamp01(c.b) * 255.0f));
            out[3] = static_cast<std::uint8_t>(std::lround(RoundedSquare(x + 0.5f, y + 0.5f, s, corner) * 255.0f));
        }
    return image;
}

}  // namespace tools
