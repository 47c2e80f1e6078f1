#include "engine/backend/sdl/SpanCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace eng {
namespace {

// A channel as SDL takes it from a float colour: 0..255, rounded.
float ByteOf(float aValue) { return std::floor(std::clamp(aValue, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The smallest whole number not below aValue (std::ceil is a library call without SSE4.1).
int CeilOf(float aValue) {
    aValue = std::clamp(aValue, -1e8f, 1e8f);  // far off the picture either way
    const int whole = static_cast<int>(aValue);
    return whole + (static_cast<float>(whole) < aValue ? 1 : 0);
}

// How a pixel is put onto the opaque picture: the three blend modes.
enum class Put : std::uint8_t { Opaque, Additive, Alpha };

// aValue / 255 rounded, for aValue in 0..65535 (shifts and adds only: they vectorise).
inline int Div255(int aValue) { return (aValue + 128 + ((aValue + 128) >> 8)) >> 8; }

template <Put Blend>
inline void PutPixel(std::uint32_t* aOut, int aR, int aG, int aB, int aA, const ChannelShifts& s) {
    if constexpr (Blend == Put::Opaque) {
        *aOut = static_cast<std::uint32_t>(aR) << s.r | static_cast<std::uint32_t>(aG) << s.g |
                static_cast<std::uint32_t>(aB) << s.b | 255u << s.a;
        return;
    }
    // (A clear pixel leaves the picture as it is with no test for it: a test would stop the loops vectorising.)
    const std::uint32_t d = *aOut;
    int r = static_cast<int>(d >> s.r & 255), g = static_cast<int>(d >> s.g & 255), b = static_cast<int>(d >> s.b & 255);
    int a = static_cast<int>(d >> s.a & 255);
    if constexpr (Blend == Put::Additive) {
        r = std::min(255, r + Div255(aR * aA));
        g = std::min(255, g + Div255(aG * aA));
        b = std::min(255, b + Div255(aB * aA));
    } else {
        const int keep = 255 - aA;
        r = Div255(aR * aA + r * keep);
        g = Div255(aG * aA + g * keep);
        b = Div255(aB * aA + b * keep);
        a = aA + Div255(a * keep);
    }
    *aOut = static_cast<std::uint32_t>(r) << s.r | static_cast<std::uint32_t>(g) << s.g |
            static_cast<std::uint32_t>(b) << s.b | static_cast<std::uint32_t>(a) << s.a;
}

// aCount pixels from aOut, their channels starting at aC (16.16) and moving by aStep a pixel;
// Clamp when they may leave 0..255.
template <Put Blend, bool Clamp>
void Span(std::uint32_t* aOut, int aCount, const std::int32_t* aC, const std::int32_t* aStep, const ChannelShifts& s) {
    std::int32_t r = aC[0], g = aC[1], b = aC[2], a = aC[3];
    const auto byte = [](std::int32_t aValue) { return Clamp ? std::clamp(aValue >> 16, 0, 255) : aValue >> 16; };
    for (int i = 0; i < aCount; ++i, r += aStep[0], g += aStep[1], b += aStep[2], a += aStep[3])
        PutPixel<Blend>(aOut + i, byte(r), byte(g), byte(b), byte(a), s);
}

}  // namespace

float SpanCanvas::DotAlpha(float aDistance) {
    const float r = std::clamp(aDistance, 0.0f, 1.0f);
    const float core = r < 0.33f ? 1.0f - (r / 0.33f) * 0.55f : 0.45f * (1 - (r - 0.33f) / 0.67f);
    return core * core * 1.6f > 1 ? 1 : core;
}

void SpanCanvas::FillPixels(std::uint32_t aPixel) {
    for (int y = 0; y < mHeight; ++y) std::fill_n(Row(y), mWidth, aPixel);
}

void SpanCanvas::Fill(Color aColor) {
    const std::uint32_t pixel = static_cast<std::uint32_t>(ByteOf(aColor.r)) << mShifts.r |
                                static_cast<std::uint32_t>(ByteOf(aColor.g)) << mShifts.g |
                                static_cast<std::uint32_t>(ByteOf(aColor.b)) << mShifts.b | 255u << mShifts.a;
    FillPixels(pixel);
}

void SpanCanvas::Triangles(const DrawCommand& aCommand) {
    const std::size_t vertexCount = aCommand.vertices.size();
    const std::vector<int>& idx = aCommand.indices;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const int a = idx[i], b = idx[i + 1], c = idx[i + 2];
        if (a < 0 || b < 0 || c < 0 || static_cast<std::size_t>(std::max({a, b, c})) >= vertexCount) continue;
        Triangle(aCommand.vertices[static_cast<std::size_t>(a)], aCommand.vertices[static_cast<std::size_t>(b)],
                 aCommand.vertices[static_cast<std::size_t>(c)], aCommand.blend);
    }
}

void SpanCanvas::Triangle(const DrawVertex& a0, const DrawVertex& a1, const DrawVertex& a2, BlendMode aBlend) {
    const float x0 = a0.position.x, y0 = a0.position.y;
    const float ex1 = a1.position.x - a0.position.x, ey1 = a1.position.y - a0.position.y;
    const float ex2 = a2.position.x - a0.position.x, ey2 = a2.position.y - a0.position.y;
    const float area = ex1 * ey2 - ex2 * ey1;
    if (!(std::fabs(area) > 1e-6f)) return;  // no area (or not a number)
    // Each channel is a plane over the triangle: its value at the first vertex and its steps along x and y.
    const float c0[4] = {ByteOf(a0.color.r), ByteOf(a0.color.g), ByteOf(a0.color.b), ByteOf(a0.color.a)};
    const float c1[4] = {ByteOf(a1.color.r), ByteOf(a1.color.g), ByteOf(a1.color.b), ByteOf(a1.color.a)};
    const float c2[4] = {ByteOf(a2.color.r), ByteOf(a2.color.g), ByteOf(a2.color.b), ByteOf(a2.color.a)};
    const float perArea = 1 / area;
    float dx[4], dy[4];
    std::int32_t step[4];  // along a row, 16.16
    for (int k = 0; k < 4; ++k) {
        const float d1 = c1[k] - c0[k], d2 = c2[k] - c0[k];
        dx[k] = (d1 * ey2 - d2 * ey1) * perArea;
        dy[k] = (d2 * ex1 - d1 * ex2) * perArea;
        step[k] = static_cast<std::int32_t>(dx[k] * 65536.0f);
    }
    // The rows whose pixel centres lie within it, top to bottom; on each, the pixels whose centres do.
    const DrawVertex* v[3] = {&a0, &a1, &a2};
    std::sort(v, v + 3, [](const DrawVertex* p, const DrawVertex* q) { return p->position.y < q->position.y; });
    const Vector2 top = v[0]->position, mid = v[1]->position, bottom = v[2]->position;
    const int rowFrom = std::max(0, CeilOf(top.y - 0.5f));
    const int rowTo = std::min(mHeight, CeilOf(bottom.y - 0.5f));
    // The edges' x at a row: where they start and how far they go a row.
    const auto slope = [](Vector2 p, Vector2 q) { return q.y > p.y ? (q.x - p.x) / (q.y - p.y) : 0.0f; };
    const float longSlope = slope(top, bottom), upperSlope = slope(top, mid), lowerSlope = slope(mid, bottom);
    const ChannelShifts s = mShifts;
    // The channels at pixel centres inside the triangle lie between its corners' values; a span's
    // start is clamped to 0..255 and its steps drift by under a unit of 16.16 a pixel. Only a
    // steep plane (a sliver's) can round past the half a level the start keeps from the ends.
    const bool steep = std::max({std::fabs(dx[0]), std::fabs(dx[1]), std::fabs(dx[2]), std::fabs(dx[3]),
                                 std::fabs(dy[0]), std::fabs(dy[1]), std::fabs(dy[2]), std::fabs(dy[3])}) > 64;
    const int channels = aBlend == BlendMode::Opaque ? 3 : 4;
    std::int32_t c[4] = {0, 0, 0, 255 << 16};
    for (int y = rowFrom; y < rowTo; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        const float xLong = top.x + longSlope * (yc - top.y);
        const float xShort = yc < mid.y ? top.x + upperSlope * (yc - top.y) : mid.x + lowerSlope * (yc - mid.y);
        const float left = std::min(xLong, xShort), right = std::max(xLong, xShort);
        const int from = std::max(0, CeilOf(left - 0.5f));
        const int to = std::min(mWidth, CeilOf(right - 0.5f));
        if (from >= to) continue;
        const int count = to - from;
        const float px = static_cast<float>(from) + 0.5f - x0, py = yc - y0;
        // The channels in 16.16 fixed point along the span.
        for (int k = 0; k < channels; ++k)
            c[k] = static_cast<std::int32_t>(std::clamp(c0[k] + dx[k] * px + dy[k] * py, 0.0f, 255.0f) * 65536.0f) + 32768;
        std::uint32_t* out = Row(y) + from;
        const auto span = [&]<Put Blend>() {
            if (steep) Span<Blend, true>(out, count, c, step, s);
            else Span<Blend, false>(out, count, c, step, s);
        };
        switch (aBlend) {
            case BlendMode::Opaque: span.template operator()<Put::Opaque>(); break;
            case BlendMode::Additive: span.template operator()<Put::Additive>(); break;
            default:
                span.template operator()<Put::Alpha>();
                break;
        }
    }
}

const std::vector<std::uint8_t>& SpanCanvas::DotMask(int aSize) {
    // Dots come in a few sizes: their masks are kept, up to a size past which a dot is rare.
    constexpr int KEPT = 128;
    thread_local std::vector<std::vector<std::uint8_t>> kept(KEPT + 1);
    thread_local std::vector<std::uint8_t> large;
    std::vector<std::uint8_t>& mask = aSize <= KEPT ? kept[static_cast<std::size_t>(aSize)] : large;
    if (!mask.empty() && (aSize <= KEPT || mask.size() == static_cast<std::size_t>(aSize) * static_cast<std::size_t>(aSize)))
        return mask;
    mask.assign(static_cast<std::size_t>(aSize) * static_cast<std::size_t>(aSize), 0);
    const float step = 2.0f / static_cast<float>(aSize);
    for (int y = 0; y < aSize; ++y)
        for (int x = 0; x < aSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) * step - 1, dy = (static_cast<float>(y) + 0.5f) * step - 1;
            const float distance = std::sqrt(dx * dx + dy * dy);
            if (distance < 1)
                mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(aSize) + static_cast<std::size_t>(x)] =
                    static_cast<std::uint8_t>(ByteOf(DotAlpha(distance)));
        }
    return mask;
}

void SpanCanvas::Dots(const DrawCommand& aCommand) {
    for (const DrawVertex& v : aCommand.vertices) Dot(v, aCommand.blend);
}

bool SpanCanvas::DotSquare(const DrawVertex& aDot, int& aLeft, int& aTop, int& aSize) {
    const float radius = aDot.uv.x;
    if (!(std::fabs(aDot.position.x) < 1e7f && std::fabs(aDot.position.y) < 1e7f && radius < 1e4f)) return false;  // far off
    // Where SDL's renderer puts a dot's square: its corner and size cut to whole pixels.
    aLeft = static_cast<int>(aDot.position.x - radius);
    aTop = static_cast<int>(aDot.position.y - radius);
    aSize = static_cast<int>(radius * 2);
    return aSize > 0 && ByteOf(aDot.color.a) > 0;
}

void SpanCanvas::Dot(const DrawVertex& aDot, BlendMode aBlend) {
    int left = 0, top = 0, size = 0;
    if (!DotSquare(aDot, left, top, size)) return;
    const ChannelShifts s = mShifts;
    const int tintR = static_cast<int>(ByteOf(aDot.color.r)), tintG = static_cast<int>(ByteOf(aDot.color.g));
    const int tintB = static_cast<int>(ByteOf(aDot.color.b)), tintA = static_cast<int>(ByteOf(aDot.color.a));
    const std::vector<std::uint8_t>& mask = DotMask(size);
    const int fromX = std::max(0, left), toX = std::min(mWidth, left + size);
    for (int y = std::max(0, top); y < std::min(mHeight, top + size); ++y) {
        const std::uint8_t* alphas = mask.data() + static_cast<std::size_t>(y - top) * static_cast<std::size_t>(size);
        std::uint32_t* row = Row(y);
        const auto span = [&]<Put Blend>() {
            for (int x = fromX; x < toX; ++x)
                PutPixel<Blend>(row + x, tintR, tintG, tintB, Div255(alphas[x - left] * tintA), s);
        };
        if (aBlend == BlendMode::Additive) span.template operator()<Put::Additive>();
        else span.template operator()<Put::Alpha>();
    }
}

void SpanCanvas::Enlarge(const SpanCanvas& aSmall, int aScale) {
    for (int y = 0; y < mHeight; ++y) {
        std::uint32_t* out = Row(y);
        if (y % aScale != 0) {
            std::memcpy(out, Row(y - 1), static_cast<std::size_t>(mWidth) * 4);  // the block's first row again
            continue;
        }
        const std::uint32_t* in = aSmall.Row(std::min(y / aScale, aSmall.mHeight - 1));
        const int whole = std::min(mWidth / aScale, aSmall.mWidth);  // source pixels whose blocks fit in full
        if (aScale == 4) {
            for (int x = 0; x < whole; ++x) out[4 * x] = out[4 * x + 1] = out[4 * x + 2] = out[4 * x + 3] = in[x];
        } else {
            for (int x = 0; x < whole; ++x) std::fill_n(out + x * aScale, aScale, in[x]);
        }
        for (int x = whole * aScale; x < mWidth; ++x) out[x] = in[std::min(x / aScale, aSmall.mWidth - 1)];
    }
}

}  // namespace eng
