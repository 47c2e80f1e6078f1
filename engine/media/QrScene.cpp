/*
 * Paints synthetic photographs, either of a QR code on a flat sheet or of a screenshot shown on a
 * phone. Both entry points fill a background, place a tilted quadrilateral over it, and walk the
 * picture pixels inside its bounds, mapping each back through an inverse projective map to find
 * what it shows. Blur and then noise finish the picture. A single random source seeded from the
 * options is passed through all steps, so the order and number of draws are part of the result:
 * adding, removing or moving one changes the pictures that existing seeds give.
 */
#include "engine/media/QrScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace eng {
namespace {

// A position in picture pixels, or in the 0 to 1 coordinates of a sheet or phone, depending on
// which side of the map it is on.
struct Point {
    float x, y;
};

// The projective map from the unit square to a quadrilateral (corners in
// order (0,0), (1,0), (1,1), (0,1)), and its inverse.
struct Homography {
    // Row by row, applied to the column (x, y, 1). The last row gives the divisor that makes the
    // far side shrink.
    float m[9];

    // Solves for the map from the four corners alone. For a parallelogram dx3 and dy3 are 0, so g
    // and h are 0 and the map is plain affine; any other shape gets its perspective from g and h.
    // The corners must go round the quadrilateral in order, and corners 1, 2 and 3 must not lie on
    // one line, as det would then be 0.
    static Homography SquareToQuad(const std::array<Point, 4>& q) {
        const float dx1 = q[1].x - q[2].x, dx2 = q[3].x - q[2].x, dx3 = q[0].x - q[1].x + q[2].x - q[3].x;
        const float dy1 = q[1].y - q[2].y, dy2 = q[3].y - q[2].y, dy3 = q[0].y - q[1].y + q[2].y - q[3].y;
        const float det = dx1 * dy2 - dx2 * dy1;
        const float g = (dx3 * dy2 - dx2 * dy3) / det;
        const float h = (dx1 * dy3 - dx3 * dy1) / det;
        return {{q[1].x - q[0].x + g * q[1].x, q[3].x - q[0].x + h * q[3].x, q[0].x,
                 q[1].y - q[0].y + g * q[1].y, q[3].y - q[0].y + h * q[3].y, q[0].y, g, h, 1}};
    }
    // This is the adjugate, not divided by the determinant: Apply divides by w, so a common factor
    // in all nine values cancels out. The result's m[8] is therefore not 1 in general, and the
    // matrix should be used only through Apply or something else that divides by w.
    [[nodiscard]] Homography Inverse() const {
        const float* a = m;
        Homography r{{a[4] * a[8] - a[5] * a[7], a[2] * a[7] - a[1] * a[8], a[1] * a[5] - a[2] * a[4],
                      a[5] * a[6] - a[3] * a[8], a[0] * a[8] - a[2] * a[6], a[2] * a[3] - a[0] * a[5],
                      a[3] * a[7] - a[4] * a[6], a[1] * a[6] - a[0] * a[7], a[0] * a[4] - a[1] * a[3]}};
        return r;
    }
    [[nodiscard]] Point Apply(float aX, float aY) const {
        const float w = m[6] * aX + m[7] * aY + m[8];
        return {(m[0] * aX + m[1] * aY + m[2]) / w, (m[3] * aX + m[4] * aY + m[5]) / w};
    }
};

// The corners of an aWidth x aHeight rectangle centred where the options place it,
// turned about its centre, then pulled into a trapezoid as if seen from below
// and to one side (nearer edges look longer).
std::array<Point, 4> PlacedQuad(const Bitmap& aImage, const QrSceneOptions& aOptions, float aWidth, float aHeight, float aTiltX,
                                float aTiltY) {
    // Offsets count from the middle of the picture, so 0 centres the shape and an offset of 0.5
    // puts its centre on the right or bottom edge.
    const float cx = static_cast<float>(aImage.width) * (0.5f + aOptions.offsetX);
    const float cy = static_cast<float>(aImage.height) * (0.5f + aOptions.offsetY);
    const float angle = aOptions.rotation * 3.14159265f / 180.0f;
    const float c = std::cos(angle), s = std::sin(angle);
    std::array<Point, 4> quad;
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        float x = corners[i][0], y = corners[i][1];
        // y is -0.5 or 0.5 here, so the factor is 1 - aTiltY for the top edge and 1 + aTiltY for
        // the bottom. With a tilt of 0.3 the top corners move to x = -0.35 and 0.35, the bottom
        // ones to -0.65 and 0.65. The next step uses this changed x, so swapping the two gives
        // another shape.
        x *= 1.0f + aTiltY * y * 2.0f;
        y *= 1.0f + aTiltX * x * 2.0f;
        // Scaled to pixels before turning, so a shape that is not square keeps its proportions at
        // any angle.
        x *= aWidth;
        y *= aHeight;
        // The picture's y axis points down, so this rotation turns clockwise for a positive angle.
        quad[static_cast<std::size_t>(i)] = {cx + x * c - y * s, cy + x * s + y * c};
    }
    return quad;
}

// Limits before converting, since a float outside the byte's range has no defined conversion. The
// fraction is dropped, not rounded.
std::uint8_t Clamp(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

void FillBackground(Bitmap& aImage, const QrSceneOptions& aOptions, SceneRandom& aRandom) {
    // All seven values are drawn whatever the background kind, so Plain and Texture leave the
    // random source in the same state and the tilt drawn later is the same for both.
    const float baseR = aRandom.Range(60, 200), baseG = aRandom.Range(60, 200), baseB = aRandom.Range(60, 200);
    const float fx = aRandom.Range(0.01f, 0.05f), fy = aRandom.Range(0.01f, 0.05f), phase = aRandom.Range(0, 6.28f);
    const bool textured = aOptions.background != QrBackground::Plain;
    for (int y = 0; y < aImage.height; ++y)
        for (int x = 0; x < aImage.width; ++x) {
            // Falls from 1 at the top towards 0.75 at the bottom: a base of 200 is 175 halfway
            // down.
            float shade = 1.0f - 0.25f * static_cast<float>(y) / static_cast<float>(aImage.height);  // light from above
            if (textured) shade += 0.12f * std::sin(fx * static_cast<float>(x) + phase) * std::sin(fy * static_cast<float>(y));
            std::uint8_t* p = aImage.At(x, y);
            p[0] = Clamp(baseR * shade);
            p[1] = Clamp(baseG * shade);
            p[2] = Clamp(baseB * shade);
            p[3] = 255;
        }
    if (aOptions.background != QrBackground::Busy) return;
    // Shelves, posters and signs: blocks and stripes of strong colour, and small
    // dark squares that look like parts of codes.
    const int shapes = 40 + aRandom.Int(0, 40);
    for (int i = 0; i < shapes; ++i) {
        // The kind is drawn first because it decides how many draws follow: a dark square takes no
        // separate height, no colours and no stripe choice.
        const bool darkSquare = aRandom.Unit() < 0.3f;
        const int w = darkSquare ? aRandom.Int(4, 24) : aRandom.Int(20, aImage.width / 4);
        const int h = darkSquare ? w : aRandom.Int(8, aImage.height / 4);
        const int x0 = aRandom.Int(0, aImage.width - 1), y0 = aRandom.Int(0, aImage.height - 1);
        const std::uint8_t r = darkSquare ? 20 : static_cast<std::uint8_t>(aRandom.Int(0, 255));
        const std::uint8_t g = darkSquare ? 20 : static_cast<std::uint8_t>(aRandom.Int(0, 255));
        const std::uint8_t b = darkSquare ? 20 : static_cast<std::uint8_t>(aRandom.Int(0, 255));
        const bool stripes = !darkSquare && aRandom.Unit() < 0.4f;
        // Shapes may start anywhere in the picture and are cut off at its right and bottom edges.
        // Later shapes cover earlier ones.
        for (int y = y0; y < std::min(aImage.height, y0 + h); ++y)
            for (int x = x0; x < std::min(aImage.width, x0 + w); ++x) {
                // Leaves every other band of three columns unpainted: x 0 to 2 is painted, 3 to 5
                // keeps what was there. The bands follow the picture's columns, not the shape's
                // left edge.
                if (stripes && ((x / 3) & 1)) continue;
                std::uint8_t* p = aImage.At(x, y);
                p[0] = r;
                p[1] = g;
                p[2] = b;
            }
    }
}

// The pixels a quadrilateral covers, clipped to the picture: x0, y0, x1, y1 inclusive.
std::array<int, 4> PixelBounds(const Bitmap& aImage, const std::array<Point, 4>& aQuad) {
    float minX = aQuad[0].x, maxX = aQuad[0].x, minY = aQuad[0].y, maxY = aQuad[0].y;
    for (const Point& p : aQuad) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The extra 1 keeps the partly covered last column and row. For a quadrilateral wholly past an
    // edge the bounds can come out reversed, and the callers' loops then do nothing.
    return {std::max(0, static_cast<int>(minX)), std::max(0, static_cast<int>(minY)), std::min(aImage.width - 1, static_cast<int>(maxX) + 1),
            std::min(aImage.height - 1, static_cast<int>(maxY) + 1)};
}

void AddNoise(Bitmap& aImage, float aStrength, SceneRandom& aRandom) {
    if (aStrength <= 0) return;
    // One step is one four-byte pixel. The same n goes to its three colours, so the noise is grey,
    // and the fourth byte is left alone.
    for (std::size_t i = 0; i < aImage.pixels.size(); i += 4) {
        // The sum of uniforms is close to normal, and the same everywhere.
        const float n = (aRandom.Unit() + aRandom.Unit() + aRandom.Unit() - 1.5f) * 2.0f * aStrength;
        for (int k = 0; k < 3; ++k) aImage.pixels[i + static_cast<std::size_t>(k)] = Clamp(aImage.pixels[i + static_cast<std::size_t>(k)] + n);
    }
}

// Lightness of the code at (u, v) of its sheet (quiet zone included): 1 light, 0 dark.
float CodeValue(const QrMatrix& aCode, float aU, float aV) {
    // A code of 21 modules makes a sheet of 29. At u = 0.5 that is position 14.5, so module 14 - 4
    // = 10, the middle one; at u = 0.1 it is 2 - 4 = -2, in the quiet zone and so light.
    const int total = aCode.size + 2 * QR_QUIET_ZONE;
    const int mx = static_cast<int>(std::floor(aU * static_cast<float>(total))) - QR_QUIET_ZONE;
    const int my = static_cast<int>(std::floor(aV * static_cast<float>(total))) - QR_QUIET_ZONE;
    if (mx < 0 || my < 0 || mx >= aCode.size || my >= aCode.size) return 1;
    return aCode.IsDark(mx, my) ? 0.0f : 1.0f;
}

void BoxBlur(Bitmap& aImage, int aRadius) {
    if (aRadius <= 0) return;
    std::vector<std::uint8_t> line;
    // Blurs aCount lines of aLength pixels, with aAt(line, position) hiding whether a line is a
    // row or a column. Results wait in the line buffer because the moving sum still has to
    // subtract unblurred pixels it has passed.
    auto pass = [&](int aCount, int aLength, auto aAt) {
        line.resize(static_cast<std::size_t>(aLength) * 3);
        for (int i = 0; i < aCount; ++i) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int k = -aRadius; k <= aRadius; ++k) sum += aAt(i, std::clamp(k, 0, aLength - 1))[c];
                for (int j = 0; j < aLength; ++j) {
                    line[static_cast<std::size_t>(j) * 3 + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(sum / (2 * aRadius + 1));
                    sum += aAt(i, std::min(j + aRadius + 1, aLength - 1))[c] - aAt(i, std::max(j - aRadius, 0))[c];
                }
            }
            for (int j = 0; j < aLength; ++j)
                for (int c = 0; c < 3; ++c) aAt(i, j)[c] = line[static_cast<std::size_t>(j) * 3 + static_cast<std::size_t>(c)];
        }
    };
    // Rows first, then columns over that result, which together average a square. The second
    // callback takes its arguments the other way round.
    pass(aImage.height, aImage.width, [&](int y, int x) { return aImage.At(x, y); });
    pass(aImage.width, aImage.height, [&](int x, int y) { return aImage.At(x, y); });
}

}  // namespace

// The glare and moire options have no effect here; they belong to MakeScreenPhoto.
Bitmap MakeQrScene(const QrMatrix& aCode, const QrSceneOptions& aOptions) {
    Bitmap image(std::max(1, aOptions.width), std::max(1, aOptions.height));
    SceneRandom random(aOptions.seed);
    FillBackground(image, aOptions, random);
    if (aCode.size <= 0) return image;

    // The sheet's corners: a square turned about its centre, then pulled into a
    // trapezoid as if seen from below and to one side.
    const float side = aOptions.codeSize * static_cast<float>(std::min(image.width, image.height));
    // Drawn even when perspective is 0, so changing that option does not shift the noise that
    // follows.
    const float tiltX = aOptions.perspective * random.Range(-1, 1), tiltY = aOptions.perspective * random.Range(-1, 1);
    const std::array<Point, 4> quad = PlacedQuad(image, aOptions, side, side, tiltX, tiltY);
    const Homography toPicture = Homography::SquareToQuad(quad);
    // Going from picture to sheet gives each covered pixel a value; drawing modules forward could
    // leave gaps.
    const Homography toSheet = toPicture.Inverse();

    const float contrast = std::clamp(aOptions.contrast, 0.02f, 1.0f);
    // Both move away from mid grey: contrast 1 gives 240 and 16, 0.5 gives 184 and 72. The lower
    // limit of 0.02 still leaves about 4 levels between them.
    const float light = 128 + 112 * contrast, dark = 128 - 112 * contrast;
    const auto [x0, y0, x1, y1] = PixelBounds(image, quad);
    static const float SUB[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Four samples a pixel smooth the module edges as a lens does.
            float value = 0;
            int inside = 0;
            for (const auto& sub : SUB) {
                const Point uv = toSheet.Apply(static_cast<float>(x) + sub[0], static_cast<float>(y) + sub[1]);
                if (uv.x < 0 || uv.y < 0 || uv.x >= 1 || uv.y >= 1) continue;
                ++inside;
                value += CodeValue(aCode, uv.x, uv.y);
            }
            if (inside == 0) continue;
            // Averaged over the samples on the sheet only; cover below then mixes in the
            // background. With two samples inside, one light and one dark, v is 0.5 and the pixel
            // is half that grey, half background.
            float v = value / static_cast<float>(inside);
            // The quiet zone is inverted with the modules, so the whole sheet's ground turns dark.
            if (aOptions.inverted) v = 1 - v;
            const float grey = dark + (light - dark) * v;
            const float cover = static_cast<float>(inside) / 4.0f;
            std::uint8_t* p = image.At(x, y);
            float r = grey, g = grey, b = grey;
            if (aOptions.screen) {
                // A lit screen: bluish white, its pixel grid and a moire beat.
                const float grid = (x % 3 == 0 || y % 3 == 0) ? 0.85f : 1.0f;
                const float moire = 1.0f + 0.08f * std::sin(static_cast<float>(x + y) * 0.21f);
                r = grey * 0.92f * grid * moire;
                g = grey * 0.97f * grid * moire;
                // Capped before the grid is applied, so the grid lines darken a full blue from 255
                // and not from a higher value that would hide part of the dip.
                b = std::min(255.0f, grey * 1.08f + 10) * grid * moire;
            }
            p[0] = Clamp(p[0] * (1 - cover) + r * cover);
            p[1] = Clamp(p[1] * (1 - cover) + g * cover);
            p[2] = Clamp(p[2] * (1 - cover) + b * cover);
        }

    // Noise comes after the blur, which would otherwise smooth it away. The radius is rounded to
    // whole pixels, so a blur below 0.5 does nothing.
    BoxBlur(image, static_cast<int>(std::lround(aOptions.blur)));
    AddNoise(image, aOptions.noise, random);
    return image;
}

// Contrast, inverted and screen are not used here. With the same options the background and tilt
// match those of MakeQrScene, as the draws up to there are the same.
Bitmap MakeScreenPhoto(const Bitmap& aScreen, const QrSceneOptions& aOptions) {
    Bitmap image(std::max(1, aOptions.width), std::max(1, aOptions.height));
    SceneRandom random(aOptions.seed);
    FillBackground(image, aOptions, random);
    if (aScreen.Empty()) return image;

    const float height = aOptions.codeSize * static_cast<float>(image.height);
    const float width = height * static_cast<float>(aScreen.width) / static_cast<float>(aScreen.height);
    const float tiltX = aOptions.perspective * random.Range(-1, 1), tiltY = aOptions.perspective * random.Range(-1, 1);
    constexpr float BEZEL = 0.05f;  // of the screen's width, each side
    const std::array<Point, 4> quad = PlacedQuad(image, aOptions, width * (1 + 2 * BEZEL), height + 2 * BEZEL * width, tiltX, tiltY);
    const Homography toPhone = Homography::SquareToQuad(quad).Inverse();
    // The bezel is equally thick on all sides in pixels, so its share of each axis differs. A
    // screen 225 wide and 400 high has 11.25 pixels of bezel, which is 0.045 of the 247.5 outer
    // width but 0.027 of the 422.5 outer height.
    const float bezelU = BEZEL / (1 + 2 * BEZEL), bezelV = BEZEL * width / (height + 2 * BEZEL * width);

    // The moire: the screen's pixel grid beating against the camera's, two
    // slanted gratings of nearby frequencies; the glare: a soft white blob
    // somewhere on the screen, as a ceiling light reflected in its glass.
    const float angle = random.Range(0, 3.14159265f), frequency = random.Range(0.12f, 0.3f);
    const float fx = frequency * std::cos(angle), fy = frequency * std::sin(angle);
    const float gx = fx * random.Range(0.9f, 1.1f) + random.Range(-0.02f, 0.02f), gy = fy * random.Range(0.9f, 1.1f) + random.Range(-0.02f, 0.02f);
    const float glareU = random.Range(0.3f, 0.7f), glareV = random.Range(0.4f, 0.65f);
    const float glareRadius = random.Range(0.15f, 0.35f) * width;
    // The place is chosen on the screen inside the bezel, then mapped to the picture, so the glare
    // follows the phone when it is moved or turned. Its radius stays in picture pixels, so the
    // blob is round at any tilt.
    const Point glareAt = Homography::SquareToQuad(quad).Apply(bezelU + glareU * (1 - 2 * bezelU), bezelV + glareV * (1 - 2 * bezelV));
    const float exposure = random.Range(1.1f, 1.4f);

    const auto [x0, y0, x1, y1] = PixelBounds(image, quad);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Point uv = toPhone.Apply(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (uv.x < 0 || uv.y < 0 || uv.x >= 1 || uv.y >= 1) continue;
            std::uint8_t* p = image.At(x, y);
            // Rescales the phone's coordinates so that 0 to 1 spans the screen alone; values
            // outside that are bezel.
            const float su = (uv.x - bezelU) / (1 - 2 * bezelU), sv = (uv.y - bezelV) / (1 - 2 * bezelV);
            if (su < 0 || sv < 0 || su >= 1 || sv >= 1) {  // the phone's black bezel
                p[0] = 18, p[1] = 18, p[2] = 22;
                continue;
            }
            // The screenshot, sampled bilinearly.
            const float sx = su * static_cast<float>(aScreen.width) - 0.5f, sy = sv * static_cast<float>(aScreen.height) - 0.5f;
            // Stops one short of the last pixel because ix + 1 is read too. On a screen 100 wide,
            // su = 0.999 gives sx = 99.4, so ix is 98 and ax is limited to 1, which picks the last
            // pixel alone.
            const int ix = std::clamp(static_cast<int>(std::floor(sx)), 0, aScreen.width - 2);
            const int iy = std::clamp(static_cast<int>(std::floor(sy)), 0, aScreen.height - 2);
            const float ax = std::clamp(sx - static_cast<float>(ix), 0.0f, 1.0f), ay = std::clamp(sy - static_cast<float>(iy), 0.0f, 1.0f);
            const float xf = static_cast<float>(x), yf = static_cast<float>(y);
            // The product of two waves of close frequency holds a slow wave at their difference,
            // seen as broad bands. The factor stays within 1 plus or minus the moire option.
            const float beat = 1.0f + aOptions.moire * std::sin(6.2831853f * (fx * xf + fy * yf)) * std::sin(6.2831853f * (gx * xf + gy * yf));
            const float dx = xf - glareAt.x, dy = yf - glareAt.y;
            const float shine = aOptions.glare * std::exp(-(dx * dx + dy * dy) / (2 * glareRadius * glareRadius));
            for (int k = 0; k < 3; ++k) {
                const auto at = [&](int aX, int aY) { return static_cast<float>(aScreen.At(aX, aY)[k]); };
                const float v = (at(ix, iy) * (1 - ax) + at(ix + 1, iy) * ax) * (1 - ay) + (at(ix, iy + 1) * (1 - ax) + at(ix + 1, iy + 1) * ax) * ay;
                // The added 12 lifts the screen's black off zero, as a backlight does, and the
                // exposure can push white past 255 until Clamp cuts it.
                const float lit = (v * exposure + 12) * beat;
                // Moves the colour towards white by the share in shine: 55 with a shine of 0.5
                // becomes 155, and a shine of 1 gives 255 whatever lay beneath.
                p[k] = Clamp(lit + (255 - lit) * shine);
            }
        }

    BoxBlur(image, static_cast<int>(std::lround(aOptions.blur)));
    AddNoise(image, aOptions.noise, random);
    return image;
}

}  // namespace eng
