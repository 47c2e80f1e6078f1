#include "game/art/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/media/PictureLibrary.h"
#include "engine/scene/Content.h"
#include "engine/core/ContentError.h"
#include "engine/scene/Template.h"
#include "game/art/Raster.h"
#include "game/sky/SpriteMaps.h"
#include "game/sky/ConstellationFigure.h"

namespace game::art {
namespace {

using Vec = eng::Vector2;
constexpr float PI = 3.14159265358979f;

// The palette: a deep winter night, soft gold starlight, frost.
const Rgba NIGHT_TOP = Hex(0x040818FF);
const Rgba NIGHT_BOTTOM = Hex(0x1A2F6BFF);
const Rgba PANEL_TOP = Hex(0x1C2D63F5);
const Rgba PANEL_BOTTOM = Hex(0x0E1838F5);
const Rgba FROST = Hex(0xCFE4FFFF);
const Rgba ICE = Hex(0x8FBFFFFF);
const Rgba GOLD = Hex(0xF7D88CFF);
const Rgba STAR_WHITE = Hex(0xFFF8E6FF);
const Rgba WHITE = Hex(0xFFFFFFFF);
const Rgba INK = Hex(0x0B1433FF);

// A small deterministic generator, so the starfields are the same on every run and target.
class Lcg {
public:
    explicit Lcg(std::uint32_t aSeed) : mState(aSeed) {}
    float Next() {
        mState = mState * 1664525u + 1013904223u;
        return static_cast<float>(mState >> 8) / static_cast<float>(1u << 24);
    }

private:
    std::uint32_t mState;
};

eng::Picture Whole(Raster& aRaster) { return eng::Picture{aRaster.Take(), {}}; }
eng::Picture Sliced(Raster& aRaster, int aBorder) {
    return eng::Picture{aRaster.Take(), {aBorder, aBorder, aBorder, aBorder}};
}

// ---- constellation pictures -------------------------------------------------

// The figure's scale and centre in a square picture, fitting every star inside a circle of 0.36 of the side.
struct FigureFit {
    Vec centre;
    float scale;
};
FigureFit Fit(const ConstellationFigure& aFigure, int aSize) {
    const Vec mid = (aFigure.Min() + aFigure.Max()) * 0.5f;
    float reach = 0.05f;
    for (const Vec& s : aFigure.m_Stars) reach = std::max(reach, (s - mid).Magnitude());
    return {mid, 0.36f * static_cast<float>(aSize) / reach};
}

// A star's brightness class from its place in the figure: the ends of lines and the first star shine most.
float StarWeight(const ConstellationFigure& aFigure, std::size_t aIndex) {
    int degree = 0;
    for (const auto& line : aFigure.m_Lines)
        for (int end : line) degree += (end == static_cast<int>(aIndex)) ? 1 : 0;
    return aIndex == 0 ? 1.0f : (degree <= 1 ? 0.85f : 0.65f);
}

// The round night behind a constellation picture.
void Backdrop(Raster& aR, Rgba aInner, Rgba aOuter, Rgba aRim) {
    const float s = static_cast<float>(aR.Width());
    const Vec c{s / 2, s / 2};
    aR.RoundRectGradient({s * 0.03f, s * 0.03f}, {s * 0.97f, s * 0.97f}, s * 0.47f, aInner, aOuter);
    aR.Ring(c, s * 0.465f, s * 0.012f, aRim);
}

// A found constellation: gold lines and glowing stars on a lit round night.
eng::Picture FoundPicture(const ConstellationFigure& aFigure) {
    const int size = FIGURE_PICTURE_SIZE;
    Raster r(size, size);
    Backdrop(r, Hex(0x22397CF2), Hex(0x0B1536F2), ICE.Fade(0.55f));
    const float s = static_cast<float>(size);
    r.Glow({s / 2, s / 2}, s * 0.42f, Hex(0x4F7BD8FF).Fade(0.35f));
    auto at = [&](std::size_t i) { return FigureToPicture(aFigure, aFigure.m_Stars[i], size); };
    for (const auto& line : aFigure.m_Lines) r.Line(at(line[0]), at(line[1]), s * 0.035f, GOLD.Fade(0.18f));
    for (const auto& line : aFigure.m_Lines) r.Line(at(line[0]), at(line[1]), s * 0.012f, GOLD.Fade(0.85f));
    for (std::size_t i = 0; i < aFigure.m_Stars.size(); ++i) {
        const float w = StarWeight(aFigure, i);
        r.Glow(at(i), s * 0.075f * w, Hex(0xFFE7A8FF).Fade(0.75f));
        r.Disc(at(i), s * 0.026f * w, STAR_WHITE);
    }
    return Whole(r);
}

// A constellation still to find: faint stars and dotted hints of its lines.
eng::Picture HiddenPicture(const ConstellationFigure& aFigure) {
    const int size = FIGURE_PICTURE_SIZE;
    Raster r(size, size);
    Backdrop(r, Hex(0x111C42E6), Hex(0x070D24E6), Hex(0x5A6FA8FF).Fade(0.45f));
    const float s = static_cast<float>(size);
    auto at = [&](std::size_t i) { return FigureToPicture(aFigure, aFigure.m_Stars[i], size); };
    // Dotted lines: a hint of the shape, not the shape.
    for (const auto& line : aFigure.m_Lines) {
        const Vec a = at(line[0]), b = at(line[1]);
        const int dots = std::max(2, static_cast<int>((b - a).Magnitude() / (s * 0.04f)));
        for (int k = 1; k < dots; ++k)
            r.Disc(a + (b - a) * (static_cast<float>(k) / static_cast<float>(dots)), s * 0.006f,
                   Hex(0x7C90C8FF).Fade(0.45f));
    }
    for (std::size_t i = 0; i < aFigure.m_Stars.size(); ++i) {
        r.Glow(at(i), s * 0.03f, Hex(0x9DB2E6FF).Fade(0.4f));
        r.Disc(at(i), s * 0.014f, Hex(0xA9BBE8FF).Fade(0.8f));
    }
    return Whole(r);
}

// The side branches of a snowflake arm, from the figure: each star, by its
// distance from the figure's centre and its direction, grows a pair of
// branches somewhere along the arm; the number of lines shapes the tip.
struct ArmShape {
    std::vector<float> at;      // along the arm, 0..1
    std::vector<float> length;  // branch length, fraction of the arm
    int tip = 0;                // 0 diamond, 1 fork, 2 small hexagon
};
ArmShape ArmFromFigure(const ConstellationFigure& aFigure) {
    const Vec mid = (aFigure.Min() + aFigure.Max()) * 0.5f;
    std::vector<std::pair<float, float>> stars;
    float reach = 0.05f;
    for (const Vec& s : aFigure.m_Stars) reach = std::max(reach, (s - mid).Magnitude());
    for (const Vec& s : aFigure.m_Stars) {
        const Vec d = (s - mid) / reach;
        stars.emplace_back(d.Magnitude(), std::fabs(std::sin(3.0f * std::atan2(d.y, d.x))));
    }
    std::sort(stars.begin(), stars.end());
    ArmShape shape;
    for (const auto& [distance, side] : stars) {
        const float t = 0.12f + 0.78f * distance;
        if (!shape.at.empty() && t - shape.at.back() < 0.1f) continue;
        shape.at.push_back(t);
        shape.length.push_back((0.12f + 0.32f * side) * (1.1f - t));
        if (shape.at.size() == 5) break;
    }
    shape.tip = static_cast<int>(aFigure.m_Lines.size() % 3);
    return shape;
}

// One ice arm from aBase towards aDirection, aLength long, drawn in full opacity.
void ArmStrokes(Raster& aR, Vec aBase, Vec aDirection, float aLength, const ArmShape& aShape, float aWidth,
                float aStroke, Rgba aColor) {
    const Vec side{-aDirection.y, aDirection.x};
    const Vec tip = aBase + aDirection * aLength;
    aR.Line(aBase, tip, aStroke, aColor);
    for (std::size_t i = 0; i < aShape.at.size(); ++i) {
        const Vec from = aBase + aDirection * (aLength * aShape.at[i]);
        const float l = aLength * aShape.length[i];
        // Branches lean outwards at 60 degrees, as ice grows.
        const Vec lean = aDirection * 0.5f;
        aR.Line(from, from + (side * 0.866f + lean) * l, aStroke * 0.7f, aColor);
        aR.Line(from, from + (side * -0.866f + lean) * l, aStroke * 0.7f, aColor);
    }
    if (aShape.tip == 0) {
        aR.Polygon({tip + aDirection * (aWidth * 2.2f), tip + side * (aWidth * 1.4f), tip - aDirection * (aWidth * 1.6f),
                    tip - side * (aWidth * 1.4f)},
                   aColor);
    } else if (aShape.tip == 1) {
        aR.Line(tip, tip + (side * 0.5f + aDirection * 0.866f) * (aWidth * 3), aStroke * 0.7f, aColor);
        aR.Line(tip, tip + (side * -0.5f + aDirection * 0.866f) * (aWidth * 3), aStroke * 0.7f, aColor);
    } else {
        aR.Ring(tip, aWidth * 1.4f, aStroke * 0.6f, aColor);
    }
}

// Arms from aBase points along aDirections with their frosty halo; the halo is
// drawn once for all arms and softened, so overlapping strokes do not darken it.
void DrawArms(Raster& aR, const std::vector<std::pair<Vec, Vec>>& aArms, float aLength, const ArmShape& aShape,
              float aWidth) {
    Raster halo(aR.Width(), aR.Height());
    for (const auto& [base, direction] : aArms)
        ArmStrokes(halo, base, direction, aLength, aShape, aWidth, aWidth * 2.5f, WHITE);
    halo.BlurAlpha(static_cast<int>(aWidth * 1.2f));
    aR.Composite(halo.Picture(), 0, 0, ICE.Fade(0.5f));
    for (const auto& [base, direction] : aArms)
        ArmStrokes(aR, base, direction, aLength, aShape, aWidth, aWidth, FROST.Fade(0.95f));
}

// The six arms of a flake around aCentre, starting at aInner.
std::vector<std::pair<Vec, Vec>> SixArms(Vec aCentre, float aInner) {
    std::vector<std::pair<Vec, Vec>> arms;
    for (int k = 0; k < 6; ++k) {
        const float angle = (static_cast<float>(k) * 60.0f - 90.0f) * PI / 180.0f;
        const Vec dir{std::cos(angle), std::sin(angle)};
        arms.emplace_back(aCentre + dir * aInner, dir);
    }
    return arms;
}

// The constellation's snowflake: six arms grown from its stars around a frame for its picture.
eng::Picture SnowflakePicture(const ConstellationFigure& aFigure) {
    const int size = 512;
    const float s = static_cast<float>(size);
    Raster r(size, size);
    const Vec c{s / 2, s / 2};
    r.Glow(c, s * 0.5f, Hex(0x6FA8FFFF).Fade(0.35f));
    const ArmShape shape = ArmFromFigure(aFigure);
    const float inner = s * 0.2f;
    DrawArms(r, SixArms(c, inner), s * 0.43f - inner, shape, s * 0.018f);
    // The hexagonal frame the animal picture sits in.
    std::vector<Vec> hex;
    for (int k = 0; k < 6; ++k) {
        const float angle = (static_cast<float>(k) * 60.0f - 90.0f) * PI / 180.0f;
        hex.push_back(c + Vec{std::cos(angle), std::sin(angle)} * inner);
    }
    for (int k = 0; k < 6; ++k) r.Line(hex[k], hex[(k + 1) % 6], s * 0.016f, FROST.Fade(0.9f));
    r.Polygon(hex, Hex(0x0E1A45D0));
    for (int k = 0; k < 6; ++k) r.Sparkle(hex[k], s * 0.025f, STAR_WHITE);
    return Whole(r);
}

// One arm of that snowflake, upright, for flakes assembled from branches.
eng::Picture BranchPicture(const ConstellationFigure& aFigure) {
    const int width = 320, height = 512;
    Raster r(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    DrawArms(r, {{{w / 2, h * 0.97f}, {0, -1}}}, h * 0.88f, ArmFromFigure(aFigure), 9.0f);
    return Whole(r);
}

// ---- interface pictures -----------------------------------------------------

// A round button: a lit disc with a frosty rim; the glyph is drawn by aGlyph in a 160 box.
eng::Picture RoundButton(const std::function<void(Raster&, Rgba)>& aGlyph, Rgba aTop = Hex(0x4E7FE0FF),
                         Rgba aBottom = Hex(0x1F3E8FFF)) {
    Raster r(160, 160);
    r.Glow({80, 84}, 80, Hex(0x000000FF).Fade(0.35f));
    r.RoundRectGradient({8, 8}, {152, 152}, 72, aTop, aBottom);
    r.RoundRectGradient({16, 12}, {144, 80}, 34, WHITE.Fade(0.16f), WHITE.Fade(0.0f));
    r.Ring({80, 80}, 71, 3, FROST.Fade(0.7f));
    aGlyph(r, WHITE);
    return Whole(r);
}

// The glyphs of the round buttons, in their 160-pixel box.
void BackGlyph(Raster& aR, Rgba aC) {
    aR.Line({112, 80}, {50, 80}, 12, aC);
    aR.Line({50, 80}, {76, 54}, 12, aC);
    aR.Line({50, 80}, {76, 106}, 12, aC);
}
void CloseGlyph(Raster& aR, Rgba aC) {
    aR.Line({56, 56}, {104, 104}, 12, aC);
    aR.Line({104, 56}, {56, 104}, 12, aC);
}
void HelpGlyph(Raster& aR, Rgba aC) {
    aR.Arc({80, 64}, 20, 12, -60, 190, aC);
    aR.Line({90, 81}, {80, 92}, 12, aC);
    aR.Line({80, 92}, {80, 98}, 12, aC);
    aR.Disc({80, 118}, 8, aC);
}
void NextGlyph(Raster& aR, Rgba aC) {
    aR.Line({66, 50}, {96, 80}, 12, aC);
    aR.Line({96, 80}, {66, 110}, 12, aC);
}
void PreviousGlyph(Raster& aR, Rgba aC) {
    aR.Line({94, 50}, {64, 80}, 12, aC);
    aR.Line({64, 80}, {94, 110}, 12, aC);
}
void CollectionGlyph(Raster& aR, Rgba aC) {
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const Vec lo{50.0f + 32.0f * static_cast<float>(i), 50.0f + 32.0f * static_cast<float>(j)};
            aR.RoundRect(lo, lo + Vec{26, 26}, 6, aC);
        }
}

// A padlock in a 160 box: closed, or with the shackle lifted and swung open.
void LockGlyph(Raster& aR, Rgba aC, Rgba aHole, bool aOpen) {
    // Open: the shackle lifted well clear of the body, its free leg hanging in the air.
    const float lift = aOpen ? 26.0f : 0.0f;
    aR.Arc({80, 68 - lift}, 24, 12, 0, 180, aC);
    aR.Line({56, 68 - lift}, {56, aOpen ? 50.0f : 80.0f}, 12, aC);
    aR.Line({104, 68 - lift}, {104, 80}, 12, aC);
    aR.RoundRect({40, 74}, {120, 132}, 12, aC);
    aR.Disc({80, 98}, 8, aHole);
    aR.Line({80, 100}, {80, 116}, 6, aHole);
}

// A bare icon on transparent ground, white so that an image colour tints it.
eng::Picture Icon(const std::function<void(Raster&)>& aDraw) {
    Raster r(160, 160);
    aDraw(r);
    return Whole(r);
}

// QR-code-like modules inside a square, for pictures of codes (a pattern, not a code).
void QrPattern(Raster& aR, Vec aMin, float aSide, Rgba aDark, std::uint32_t aSeed) {
    const int n = 21;
    const float cell = aSide / static_cast<float>(n);
    Lcg random(aSeed);
    auto finder = [&](int aX, int aY) {
        const Vec lo = aMin + Vec{cell * static_cast<float>(aX), cell * static_cast<float>(aY)};
        aR.RoundRectStroke(lo, lo + Vec{cell * 7, cell * 7}, cell * 0.8f, cell, aDark);
        aR.RoundRect(lo + Vec{cell * 2, cell * 2}, lo + Vec{cell * 5, cell * 5}, cell * 0.5f, aDark);
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const bool inFinder = (x < 8 && y < 8) || (x >= n - 8 && y < 8) || (x < 8 && y >= n - 8);
            if (!inFinder && random.Next() < 0.5f) {
                const Vec lo = aMin + Vec{cell * static_cast<float>(x), cell * static_cast<float>(y)};
                aR.RoundRect(lo, lo + Vec{cell, cell}, cell * 0.25f, aDark);
            }
        }
    finder(0, 0);
    finder(n - 7, 0);
    finder(0, n - 7);
}

void ScanGlyph(Raster& aR) {
    // Viewfinder corners around a small code.
    const Rgba c = WHITE;
    const float a = 30, b = 130, l = 28;
    for (const Vec corner : {Vec{a, a}, Vec{b, a}, Vec{a, b}, Vec{b, b}}) {
        const float dx = corner.x < 80 ? l : -l, dy = corner.y < 80 ? l : -l;
        aR.Line(corner, corner + Vec{dx, 0}, 10, c);
        aR.Line(corner, corner + Vec{0, dy}, 10, c);
    }
    QrPattern(aR, {52, 52}, 56, c, 7);
}

// A pill-shaped button frame; its nine-slice border keeps the round ends when stretched.
eng::Picture Button(Rgba aTop, Rgba aBottom, Rgba aRim) {
    Raster r(192, 128);
    r.Glow({96, 70}, 96, Hex(0x000000FF).Fade(0.25f));
    r.RoundRectGradient({6, 6}, {186, 118}, 54, aTop, aBottom);
    r.RoundRectGradient({14, 10}, {178, 60}, 26, WHITE.Fade(0.2f), WHITE.Fade(0.02f));
    r.RoundRectStroke({6, 6}, {186, 118}, 54, 3, aRim);
    return Sliced(r, 60);
}

// A rounded panel frame, nine-sliced.
eng::Picture Panel(Rgba aTop, Rgba aBottom, Rgba aRim) {
    Raster r(192, 192);
    r.RoundRectGradient({4, 4}, {188, 188}, 48, aTop, aBottom);
    r.RoundRectStroke({4, 4}, {188, 188}, 48, 3, aRim);
    r.RoundRectStroke({10, 10}, {182, 182}, 42, 1.5f, WHITE.Fade(0.06f));
    return Sliced(r, 64);
}

// A thin rounded bar (cooldown track and fill), nine-sliced.
eng::Picture Bar(Rgba aTop, Rgba aBottom, Rgba aRim) {
    Raster r(96, 48);
    r.RoundRectGradient({2, 2}, {94, 46}, 22, aTop, aBottom);
    r.RoundRectStroke({2, 2}, {94, 46}, 22, 2, aRim);
    return Sliced(r, 24);
}

// The warm "new" pill of a collection box, nine-sliced; its word is a label over it.
eng::Picture Badge() {
    Raster r(160, 80);
    r.Glow({80, 40}, 80, Hex(0xFFD37AFF).Fade(0.45f));
    r.RoundRectGradient({10, 12}, {150, 68}, 28, Hex(0xFFE49AFF), Hex(0xF0A640FF));
    r.RoundRectStroke({10, 12}, {150, 68}, 28, 3, WHITE.Fade(0.85f));
    r.Sparkle({142, 16}, 12, WHITE);
    return Sliced(r, 36);
}

// A reward step: 0 locked, 1 unlocked (ready to open), 2 opened.
eng::Picture RewardStep(int aState) {
    Raster r(192, 192);
    const Vec c{96, 96};
    if (aState == 0) {
        r.RoundRectGradient({20, 20}, {172, 172}, 76, Hex(0x1A2552FF), Hex(0x0E1533FF));
        r.Ring(c, 74, 4, Hex(0x4A5C8FFF));
        Raster glyph(160, 160);
        LockGlyph(glyph, Hex(0x7184BCFF), Hex(0x1A2552FF), false);
        r.Composite(glyph.Picture(), 16, 12, WHITE.Fade(0.85f));
    } else if (aState == 1) {
        r.Glow(c, 96, ICE.Fade(0.6f));
        r.RoundRectGradient({20, 20}, {172, 172}, 76, Hex(0x3E6BD0FF), Hex(0x1A347EFF));
        r.Ring(c, 74, 5, FROST);
        r.Polygon(StarPoints(c, 5, 46, 20), WHITE.Fade(0.85f));
        r.Sparkle({150, 44}, 14, WHITE);
    } else {
        r.Glow(c, 96, Hex(0xFFD98AFF).Fade(0.8f));
        r.RoundRectGradient({20, 20}, {172, 172}, 76, Hex(0xFFE7A6FF), Hex(0xE5A23EFF));
        r.Ring(c, 74, 5, WHITE);
        r.Polygon(StarPoints(c, 5, 50, 22), WHITE);
        r.Sparkle({48, 46}, 14, WHITE);
        r.Sparkle({150, 140}, 10, WHITE);
    }
    return Whole(r);
}

// What the camera's place shows until the camera delivers, or when there is
// none: a dim night with a camera outlined in frost at the scan frame's height.
eng::Picture CameraWait() {
    const int w = 270, h = 480;
    Raster r(w, h);
    r.VerticalGradient(Hex(0x070C22FF), Hex(0x121F4AFF));
    const Vec c{135, 250};
    r.Glow(c, 120, ICE.Fade(0.12f));
    r.RoundRectStroke({c.x - 48, c.y - 30}, {c.x + 48, c.y + 34}, 12, 5, FROST.Fade(0.5f));
    r.RoundRect({c.x - 20, c.y - 42}, {c.x + 20, c.y - 28}, 5, FROST.Fade(0.5f));
    r.Ring({c.x, c.y + 2}, 19, 5, FROST.Fade(0.5f));
    return Whole(r);
}

// The night sky behind the menus: gradient, a faint aurora, stars and snowy hills.
eng::Picture Background(std::uint32_t aSeed, bool aHills) {
    const int w = 540, h = 960;
    Raster r(w, h);
    r.VerticalGradient(NIGHT_TOP, NIGHT_BOTTOM);
    Lcg random(aSeed);
    for (int i = 0; i < 9; ++i) {
        const float x = static_cast<float>(w) * (0.1f * static_cast<float>(i) + 0.05f);
        const float y = 230 + 70 * std::sin(static_cast<float>(i) * 0.9f);
        r.Glow({x, y}, 170, Hex(0x3FD4B8FF).Fade(0.1f));
        r.Glow({x + 30, y - 60}, 140, Hex(0x7A6CF0FF).Fade(0.07f));
    }
    for (int i = 0; i < 260; ++i) {
        const Vec p{random.Next() * static_cast<float>(w), random.Next() * static_cast<float>(h) * 0.8f};
        const float size = 0.5f + random.Next() * random.Next() * 2.2f;
        const Rgba tint = Mix(STAR_WHITE, ICE, random.Next());
        if (size > 2.0f)
            r.Sparkle(p, size * 3.0f, tint);
        else
            r.Disc(p, size, tint.Fade(0.45f + 0.5f * random.Next()));
    }
    if (aHills) {
        auto hill = [&](float aBase, float aAmp, float aFreq, float aPhase, Rgba aFill, Rgba aEdge) {
            std::vector<Vec> points{{0, static_cast<float>(h)}};
            for (int x = 0; x <= w; x += 12) {
                const float fx = static_cast<float>(x);
                points.push_back({fx, aBase - aAmp * std::sin(fx * aFreq + aPhase) - aAmp * 0.4f * std::sin(fx * aFreq * 2.3f)});
            }
            points.push_back({static_cast<float>(w), static_cast<float>(h)});
            r.Polygon(points, aFill);
            for (std::size_t i = 1; i + 2 < points.size(); ++i) r.Line(points[i], points[i + 1], 2, aEdge);
        };
        hill(850, 26, 0.011f, 0.4f, Hex(0x1B2F6CFF), FROST.Fade(0.3f));
        // A few pines on the far slope.
        for (int i = 0; i < 7; ++i) {
            const float x = 30.0f + 78.0f * static_cast<float>(i) + 20.0f * random.Next();
            const float base = 850 - 26 * std::sin(x * 0.011f + 0.4f) - 10.4f * std::sin(x * 0.0253f) + 6;
            const float height = 34 + 26 * random.Next();
            for (int k = 0; k < 3; ++k) {
                const float y = base - height * 0.3f * static_cast<float>(k);
                const float half = height * (0.32f - 0.07f * static_cast<float>(k));
                r.Polygon({{x - half, y}, {x + half, y}, {x, y - height * 0.5f}}, Hex(0x0A1434FF));
            }
        }
        hill(900, 20, 0.016f, 2.1f, Hex(0x2B4590FF), FROST.Fade(0.55f));
    }
    return Whole(r);
}

// The game's emblem: a gold star in a frosty ring, with a small constellation.
eng::Picture Logo() {
    Raster r(512, 512);
    const Vec c{256, 256};
    r.Glow(c, 256, Hex(0x4F86FFFF).Fade(0.45f));
    r.Ring(c, 200, 6, FROST.Fade(0.7f));
    r.Ring(c, 182, 2, FROST.Fade(0.35f));
    const Vec pts[] = {{150, 150}, {210, 120}, {300, 140}, {360, 200}, {340, 300}, {260, 360}, {170, 330}};
    for (std::size_t i = 0; i + 1 < std::size(pts); ++i) r.Line(pts[i], pts[i + 1], 4, GOLD.Fade(0.6f));
    for (const Vec& p : pts) r.Sparkle(p, 16, STAR_WHITE);
    r.Glow(c, 110, Hex(0xFFE2A0FF).Fade(0.8f));
    r.Polygon(StarPoints(c, 5, 90, 38), GOLD);
    r.Polygon(StarPoints(c, 5, 62, 26), STAR_WHITE.Fade(0.7f));
    return Whole(r);
}

// The viewfinder corners at the centre of the hunt and scan screens.
eng::Picture ScanFrame() {
    Raster r(512, 512);
    // The corner brackets, once softened as their glow and once sharp.
    auto brackets = [](Raster& aR, float aWidth, Rgba aColor) {
        const float a = 28, b = 484, l = 110;
        for (const Vec corner : {Vec{a, a}, Vec{b, a}, Vec{a, b}, Vec{b, b}}) {
            const float dx = corner.x < 256 ? l : -l, dy = corner.y < 256 ? l : -l;
            aR.Line(corner, corner + Vec{dx, 0}, aWidth, aColor);
            aR.Line(corner, corner + Vec{0, dy}, aWidth, aColor);
        }
    };
    Raster halo(512, 512);
    brackets(halo, 18, WHITE);
    halo.BlurAlpha(8);
    r.Composite(halo.Picture(), 0, 0, ICE.Fade(0.6f));
    brackets(r, 10, WHITE.Fade(0.95f));
    r.Ring({256, 256}, 16, 3, WHITE.Fade(0.6f));
    return Whole(r);
}

// The look-up hint: two stacked chevrons.
eng::Picture ArrowUp() {
    Raster r(160, 160);
    r.Glow({80, 80}, 80, ICE.Fade(0.4f));
    for (int i = 0; i < 2; ++i) {
        const float y = 70.0f + 36.0f * static_cast<float>(i);
        const Rgba c = WHITE.Fade(i == 0 ? 1.0f : 0.55f);
        r.Line({40, y}, {80, y - 36}, 14, c);
        r.Line({80, y - 36}, {120, y}, 14, c);
    }
    return Whole(r);
}

// A phone outline with its screen area, for the tutorial pages; returns the screen box.
std::pair<Vec, Vec> Phone(Raster& aR, Vec aMin, Vec aMax) {
    aR.RoundRectGradient(aMin, aMax, 40, Hex(0x2B3B6EFF), Hex(0x18244DFF));
    aR.RoundRectStroke(aMin, aMax, 40, 5, FROST.Fade(0.8f));
    const Vec lo = aMin + Vec{18, 50}, hi = aMax - Vec{18, 50};
    aR.RoundRectGradient(lo, hi, 12, Hex(0x07102EFF), Hex(0x1A3170FF));
    aR.RoundRect({(aMin.x + aMax.x) / 2 - 30, aMin.y + 20}, {(aMin.x + aMax.x) / 2 + 30, aMin.y + 30}, 5,
                 FROST.Fade(0.5f));
    return {lo, hi};
}

// The three help pages: scan a station, hold a constellation in the frame, make a snowflake code.
eng::Picture TutorialPage(int aPage) {
    Raster r(640, 640);
    r.RoundRectGradient({0, 0}, {640, 640}, 48, Hex(0x0B1538FF), Hex(0x1C3272FF));
    Lcg random(100 + static_cast<std::uint32_t>(aPage));
    for (int i = 0; i < 60; ++i)
        r.Disc({20 + random.Next() * 600, 20 + random.Next() * 600}, 0.8f + random.Next() * 1.6f,
               STAR_WHITE.Fade(0.3f + 0.4f * random.Next()));
    if (aPage == 0) {
        // A station's printed code and a phone framing it.
        r.RoundRect({60, 140}, {300, 380}, 20, WHITE.Fade(0.95f));
        QrPattern(r, {80, 160}, 200, INK, 11);
        r.RoundRect({170, 380}, {190, 560}, 6, Hex(0x8FA3D1FF));
        const auto [lo, hi] = Phone(r, {340, 110}, {590, 560});
        const Vec c = (lo + hi) * 0.5f;
        for (const Vec d : {Vec{-1, -1}, Vec{1, -1}, Vec{-1, 1}, Vec{1, 1}}) {
            const Vec corner = c + Vec{d.x * 80, d.y * 80};
            r.Line(corner, corner - Vec{d.x * 36, 0}, 7, WHITE);
            r.Line(corner, corner - Vec{0, d.y * 36}, 7, WHITE);
        }
        QrPattern(r, c - Vec{50, 50}, 100, FROST.Fade(0.8f), 11);
    } else if (aPage == 1) {
        // A constellation held in the middle of the view.
        const auto [lo, hi] = Phone(r, {195, 150}, {445, 600});
        const Vec c = (lo + hi) * 0.5f;
        const Vec pts[] = {c + Vec{-70, 40}, c + Vec{-30, -20}, c + Vec{20, -50}, c + Vec{70, -10}, c + Vec{40, 50}};
        for (std::size_t i = 0; i + 1 < std::size(pts); ++i) r.Line(pts[i], pts[i + 1], 4, GOLD.Fade(0.8f));
        for (const Vec& p : pts) r.Sparkle(p, 14, STAR_WHITE);
        for (const Vec d : {Vec{-1, -1}, Vec{1, -1}, Vec{-1, 1}, Vec{1, 1}}) {
            const Vec corner = c + Vec{d.x * 95, d.y * 95};
            r.Line(corner, corner - Vec{d.x * 30, 0}, 6, WHITE.Fade(0.9f));
            r.Line(corner, corner - Vec{0, d.y * 30}, 6, WHITE.Fade(0.9f));
        }
        for (int i = 0; i < 2; ++i) {
            const float y = 90.0f + 30.0f * static_cast<float>(i);
            r.Line({280, y}, {320, y - 34}, 10, ICE.Fade(1.0f - 0.4f * static_cast<float>(i)));
            r.Line({320, y - 34}, {360, y}, 10, ICE.Fade(1.0f - 0.4f * static_cast<float>(i)));
        }
    } else {
        // A snowflake carrying a code.
        const Vec c{320, 320};
        ArmShape shape;
        shape.at = {0.35f, 0.6f, 0.82f};
        shape.length = {0.3f, 0.24f, 0.14f};
        r.Glow(c, 300, Hex(0x6FA8FFFF).Fade(0.3f));
        DrawArms(r, SixArms(c, 110), 170, shape, 10);
        r.RoundRect(c - Vec{100, 100}, c + Vec{100, 100}, 18, WHITE.Fade(0.95f));
        QrPattern(r, c - Vec{84, 84}, 168, INK, 23);
    }
    return Whole(r);
}

// The plain snowflake of a code not yet tied to a constellation.
eng::Picture PlainSnowflake() {
    Raster r(512, 512);
    const Vec c{256, 256};
    ArmShape shape;
    shape.at = {0.3f, 0.55f, 0.78f};
    shape.length = {0.32f, 0.25f, 0.15f};
    r.Glow(c, 256, Hex(0x6FA8FFFF).Fade(0.35f));
    DrawArms(r, SixArms(c, 102), 220 - 102, shape, 9);
    return Whole(r);
}

// The empty round frame a constellation picture sits in.
eng::Picture FigureFrame() {
    Raster r(FIGURE_PICTURE_SIZE, FIGURE_PICTURE_SIZE);
    Backdrop(r, Hex(0x111C42E6), Hex(0x070D24E6), Hex(0x5A6FA8FF).Fade(0.45f));
    return Whole(r);
}

// Soft white light for highlights and halos (tinted by the image colour).
eng::Picture Glow() {
    Raster r(128, 128);
    r.Glow({64, 64}, 64, WHITE);
    return Whole(r);
}

// One twinkle, for particles and loading.
eng::Picture SparklePicture() {
    Raster r(64, 64);
    r.Sparkle({32, 32}, 28, WHITE);
    return Whole(r);
}

// The gold star of the counters.
eng::Picture Star() {
    Raster r(96, 96);
    r.Glow({48, 48}, 48, GOLD.Fade(0.6f));
    r.Polygon(StarPoints({48, 50}, 5, 36, 15), GOLD);
    r.Polygon(StarPoints({48, 50}, 5, 22, 9), STAR_WHITE.Fade(0.6f));
    return Whole(r);
}

// Every interface picture by its sprite name.
std::map<std::string, eng::PictureLibrary::Maker> InterfacePictures() {
    std::map<std::string, eng::PictureLibrary::Maker> m;
    m["ui/back"] = [] { return RoundButton(BackGlyph); };
    m["ui/close"] = [] { return RoundButton(CloseGlyph); };
    m["ui/help"] = [] { return RoundButton(HelpGlyph); };
    m["ui/next"] = [] { return RoundButton(NextGlyph); };
    m["ui/previous"] = [] { return RoundButton(PreviousGlyph); };
    m["ui/collection"] = [] { return RoundButton(CollectionGlyph); };
    m["ui/scan"] = [] { return Icon(ScanGlyph); };
    m["ui/lock"] = [] { return Icon([](Raster& r) { LockGlyph(r, WHITE, INK, false); }); };
    m["ui/unlock"] = [] { return Icon([](Raster& r) { LockGlyph(r, WHITE, INK, true); }); };
    m["ui/button"] = [] { return Button(Hex(0x6C9BF5FF), Hex(0x2D56BDFF), Hex(0xD6E7FFC0)); };
    m["ui/button_gold"] = [] { return Button(Hex(0xFFE39CFF), Hex(0xE9A443FF), Hex(0xFFF6DDE0)); };
    m["ui/button_secondary"] = [] { return Button(Hex(0x233672F0), Hex(0x152250F0), Hex(0x8FB4F0B0)); };
    m["ui/panel"] = [] { return Panel(PANEL_TOP, PANEL_BOTTOM, ICE.Fade(0.5f)); };
    // The same panel with nothing showing through: for a panel over live controls.
    m["ui/panel_solid"] = [] { return Panel({PANEL_TOP.r, PANEL_TOP.g, PANEL_TOP.b, 1}, {PANEL_BOTTOM.r, PANEL_BOTTOM.g, PANEL_BOTTOM.b, 1}, ICE.Fade(0.5f)); };
    m["ui/box"] = [] { return Panel(Hex(0x243A7CF0), Hex(0x15234EF0), ICE.Fade(0.35f)); };
    m["ui/box_new"] = [] { return Panel(Hex(0x2F4C99F5), Hex(0x1A2B5EF5), GOLD.Fade(0.9f)); };
    m["ui/bar"] = [] { return Bar(Hex(0x0A1230E0), Hex(0x131F4AE0), ICE.Fade(0.4f)); };
    m["ui/bar_fill"] = [] { return Bar(Hex(0xBFE0FFFF), Hex(0x5F9BF0FF), WHITE.Fade(0.6f)); };
    m["ui/badge_new"] = [] { return Badge(); };
    m["ui/reward_lock"] = [] { return RewardStep(0); };
    m["ui/reward_unlock"] = [] { return RewardStep(1); };
    m["ui/reward_open"] = [] { return RewardStep(2); };
    m["ui/background"] = [] { return Background(2026, true); };
    m["ui/background_sky"] = [] { return Background(1225, false); };
    m["ui/logo"] = [] { return Logo(); };
    m["ui/scan_frame"] = [] { return ScanFrame(); };
    m["ui/camera_wait"] = [] { return CameraWait(); };
    m["ui/arrow_up"] = [] { return ArrowUp(); };
    m["ui/glow"] = [] { return Glow(); };
    m["ui/snowflake"] = [] { return PlainSnowflake(); };
    m["ui/figure_frame"] = [] { return FigureFrame(); };
    m["ui/sparkle"] = [] { return SparklePicture(); };
    m["ui/star"] = [] { return Star(); };
    for (int page = 0; page < 3; ++page)
        m["ui/tuto_" + std::to_string(page + 1)] = [page] { return TutorialPage(page); };
    return m;
}

}  // namespace

eng::Vector2 FigureToPicture(const ConstellationFigure& aFigure, eng::Vector2 aStar, int aSize) {
    const FigureFit fit = Fit(aFigure, aSize);
    const float half = static_cast<float>(aSize) * 0.5f;
    return {half + (aStar.x - fit.centre.x) * fit.scale, half - (aStar.y - fit.centre.y) * fit.scale};
}

void RegisterPictures(eng::PictureLibrary& aLibrary, const eng::Content& aContent) {
    for (auto& [name, maker] : InterfacePictures()) aLibrary.AddMaker(name, maker);
    for (const eng::DataAsset* asset : aContent.DataAssets()) {
        const auto* figure = dynamic_cast<const ConstellationFigure*>(asset);
        if (!figure) continue;
        const std::string base = figure->AssetPath();
        aLibrary.AddMaker(base + "#found", [figure] { return FoundPicture(*figure); });
        aLibrary.AddMaker(base + "#hidden", [figure] { return HiddenPicture(*figure); });
        aLibrary.AddMaker(base + "#snowflake", [figure] { return SnowflakePicture(*figure); });
        aLibrary.AddMaker(base + "#branch", [figure] { return BranchPicture(*figure); });
    }
}

std::vector<SpriteUse> SpriteUses(const eng::Content& aContent) {
    std::vector<SpriteUse> uses;
    std::function<void(const eng::TemplateNode&)> walk = [&](const eng::TemplateNode& aNode) {
        for (const eng::TemplateComponent& component : aNode.components) {
            const eng::Json* sprite = eng::FindTemplateField(component, "m_Sprite");
            if (sprite && sprite->is_string() && !sprite->get<std::string>().empty())
                uses.push_back({sprite->get<std::string>(), component.location + "/m_Sprite"});
        }
        for (const eng::TemplateNode& child : aNode.children) walk(child);
    };
    for (const eng::TemplateNode* root : aContent.RootNodes()) walk(*root);
    auto mapValues = [&](const eng::DataAsset* aAsset, const std::vector<std::string>* aValues) {
        for (std::size_t i = 0; i < aValues->size(); ++i)
            uses.push_back({(*aValues)[i], aAsset->AssetPath() + ":/m_SerializedU/" + std::to_string(i)});
    };
    for (const eng::DataAsset* asset : aContent.DataAssets()) {
        if (const auto* found = dynamic_cast<const SpriteFoundMap*>(asset)) mapValues(asset, &found->Values());
        if (const auto* hidden = dynamic_cast<const SpriteHiddenMap*>(asset)) mapValues(asset, &hidden->Values());
        if (const auto* flake = dynamic_cast<const SpriteSnowFlakeMap*>(asset)) mapValues(asset, &flake->Values());
    }
    return uses;
}

void CheckSpriteNames(const eng::Content& aContent, const std::vector<std::string>& aKnown) {
    const std::set<std::string, std::less<>> known(aKnown.begin(), aKnown.end());
    for (const SpriteUse& use : SpriteUses(aContent))
        if (!known.count(use.name))
            throw eng::ContentError(use.location + ": there is no picture named '" + use.name + "'");
}

}  // namespace game::art
