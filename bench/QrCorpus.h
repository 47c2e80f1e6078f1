#pragma once
// The QR benchmark's corpus: a few hundred camera-like pictures made from a
// seed. Half carry one of the nine station codes, the rest other texts
// (snowflake codes, other addresses, long and non-ASCII texts), and a few carry
// no code. Each picture takes one kind of difficulty: sizes, turns, angles,
// blur, noise, low contrast, faint prints (3-8 % contrast), inversion, busy
// backgrounds, photographed screens, the game's snowflake screen photographed
// off a phone (glare, moire, tilt), or several at once.
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/media/PictureFile.h"
#include "engine/media/QrScene.h"
#include "engine/media/QrWriter.h"

namespace bench {

struct CorpusPicture {
    std::string name;      // kind and index, e.g. "0042-rotated"
    std::string expected;  // "" for a picture without code
    eng::Bitmap image;
};

inline const char* const CORPUS_KINDS[] = {"clean", "rotated", "perspective", "blur", "noise",
                                           "low-contrast", "inverted", "busy", "screen", "mixed",
                                           "faint", "phone"};
inline constexpr int CORPUS_KIND_COUNT = sizeof CORPUS_KINDS / sizeof CORPUS_KINDS[0];

// The game's snowflake code screen (bench/data/snowflake_screen.png: a
// headless screenshot, halved; bench/data/snowflake_screen.txt is the script
// that shows it) with aCode painted over the code on its white square.
inline eng::Bitmap SnowflakeScreen(const eng::QrMatrix& aCode) {
    static const eng::Bitmap screen = [] {
        std::string error;
        auto picture = eng::LoadPicture(SKYHUNT_BENCH_DATA "/snowflake_screen.png", error);
        if (!picture) throw std::runtime_error(error);
        return *picture;
    }();
    eng::Bitmap out = screen;
    const auto white = [&](int aX, int aY) {
        const std::uint8_t* p = out.At(aX, aY);
        return p[0] > 248 && p[1] > 248 && p[2] > 248;
    };
    // The square's top edge: the first row white all across a quarter of the screen's middle.
    const int middle = out.width / 2;
    const auto edge = [&](int aY) {
        for (int x = middle - out.width / 8; x <= middle + out.width / 8; ++x)
            if (!white(x, aY)) return false;
        return true;
    };
    int top = 0;
    while (top < out.height && !edge(top)) ++top;
    int left = middle, right = middle;
    while (left > 0 && white(left - 1, top)) --left;
    while (right + 1 < out.width && white(right + 1, top)) ++right;
    const int side = right - left + 1;
    if (top + side > out.height || aCode.size <= 0) throw std::runtime_error("no code square on the snowflake screen");
    // The code at the screen's own margin: three quarters of the square.
    const float module = 0.76f * static_cast<float>(side) / static_cast<float>(aCode.size);
    const float origin = (static_cast<float>(side) - module * static_cast<float>(aCode.size)) / 2;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int mx = static_cast<int>(std::floor((static_cast<float>(x) - origin) / module));
            const int my = static_cast<int>(std::floor((static_cast<float>(y) - origin) / module));
            const bool dark = mx >= 0 && my >= 0 && mx < aCode.size && my < aCode.size &&
                              aCode.modules[static_cast<std::size_t>(my) * static_cast<std::size_t>(aCode.size) + static_cast<std::size_t>(mx)];
            std::uint8_t* p = out.At(left + x, top + y);
            p[0] = p[1] = p[2] = dark ? 0 : 255;
        }
    return out;
}

inline std::string CorpusText(int aIndex, eng::SceneRandom& aRandom) {
    if (CORPUS_KINDS[aIndex % CORPUS_KIND_COUNT] == std::string("phone")) {  // a snowflake code: a figure and its ticks
        static const char* const FIGURES[] = {"Hare", "Bear", "Moose", "Swan", "Owl"};
        return std::string(FIGURES[aRandom.Int(0, 4)]) + ":6393" + std::to_string(10000000000000 + aRandom.Next());
    }
    if (aIndex % 2 == 0) return "https://nightsky.example/hunt?station" + std::to_string(aIndex / 2 % 9 + 1);
    switch (aIndex / 2 % 5) {
        case 0: return "Bear:6387" + std::to_string(10000000000000 + aRandom.Next());
        case 1: return "https://other-venue.example/hunt?station" + std::to_string(aRandom.Int(1, 9));
        case 2: return "Caf\xc3\xa9 \xe2\x9d\x84 " + std::to_string(aRandom.Next());
        case 3: {
            std::string text;
            const int length = aRandom.Int(60, 300);
            for (int i = 0; i < length; ++i) text += static_cast<char>('a' + aRandom.Int(0, 25));
            return text;
        }
        default: return "WIFI:S:venue;T:WPA;P:" + std::to_string(aRandom.Next()) + ";;";
    }
}

inline std::vector<CorpusPicture> MakeCorpus(int aCount, std::uint32_t aSeed) {
    static const int SIZES[][2] = {{640, 480}, {1280, 720}, {1280, 720}, {480, 640}, {1920, 1080}, {1024, 768}};
    std::vector<CorpusPicture> corpus;
    eng::SceneRandom random(aSeed);
    for (int i = 0; i < aCount; ++i) {
        const int kind = i % CORPUS_KIND_COUNT;
        eng::QrSceneOptions o;
        const auto& size = SIZES[random.Int(0, 5)];
        o.width = size[0];
        o.height = size[1];
        o.seed = random.Next();
        o.codeSize = random.Range(0.3f, 0.7f);
        o.offsetX = random.Range(-0.15f, 0.15f);
        o.offsetY = random.Range(-0.1f, 0.1f);
        o.rotation = random.Range(-8, 8);
        o.noise = random.Range(2, 6);
        o.background = random.Unit() < 0.5f ? eng::QrBackground::Plain : eng::QrBackground::Texture;
        switch (kind) {
            case 1: o.rotation = random.Range(0, 360); break;
            case 2: o.perspective = random.Range(0.12f, 0.3f); break;
            case 3: o.blur = static_cast<float>(random.Int(1, 3)); break;
            case 4: o.noise = random.Range(12, 30); break;
            case 5: o.contrast = random.Range(0.2f, 0.45f); break;
            case 6: o.inverted = true; break;
            case 7: o.background = eng::QrBackground::Busy; o.codeSize = random.Range(0.2f, 0.4f); break;
            case 8: o.screen = true; o.rotation = random.Range(-20, 20); o.perspective = random.Range(0, 0.1f); break;
            case 9:
                o.rotation = random.Range(0, 360);
                o.perspective = random.Range(0.05f, 0.15f);
                o.blur = 1;
                o.noise = random.Range(6, 12);
                o.contrast = random.Range(0.5f, 0.8f);
                o.background = eng::QrBackground::Busy;
                break;
            case 10: o.contrast = random.Range(0.03f, 0.08f) * 255 / 224; break;  // the grey levels 3-8 % of full scale apart
            case 11:
                o.codeSize = random.Range(0.75f, 1.0f);  // the phone's screen, of the picture's height
                o.rotation = random.Range(-25, 25);
                o.perspective = random.Range(0.05f, 0.25f);
                o.glare = random.Range(0.6f, 0.95f);
                o.moire = random.Range(0.08f, 0.25f);
                o.noise = random.Range(4, 10);
                o.blur = static_cast<float>(random.Int(0, 1));
                break;
            default: break;
        }
        CorpusPicture picture;
        char name[32];
        std::snprintf(name, sizeof name, "%04d-%s", i, CORPUS_KINDS[kind]);
        picture.name = name;
        eng::QrMatrix code;
        if (i % 25 != 24) {  // every 25th picture shows no code at all
            picture.expected = CorpusText(i, random);
            std::string error;
            code = *eng::EncodeQr(picture.expected, i % 3 == 0 ? eng::PRINT_QR_ERROR_CORRECTION : eng::SCREEN_QR_ERROR_CORRECTION, error);
        } else {
            picture.name += "-nocode";
            o.background = eng::QrBackground::Busy;
        }
        picture.image = kind == 11 && code.size > 0 ? eng::MakeScreenPhoto(SnowflakeScreen(code), o) : eng::MakeQrScene(code, o);
        corpus.push_back(std::move(picture));
    }
    return corpus;
}

}  // namespace bench
