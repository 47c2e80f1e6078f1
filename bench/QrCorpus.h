#pragma once
// The QR benchmark's corpus: a few hundred camera-like pictures made from a
// seed. Half carry one of the nine station codes, the rest other texts
// (snowflake codes, other addresses, long and non-ASCII texts), and a few carry
// no code. Each picture takes one kind of difficulty: sizes, turns, angles,
// blur, noise, low contrast, inversion, busy backgrounds, photographed screens,
// or several at once.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/media/QrScene.h"
#include "engine/media/QrWriter.h"

namespace bench {

struct CorpusPicture {
    std::string name;      // kind and index, e.g. "0042-rotated"
    std::string expected;  // "" for a picture without code
    eng::Bitmap image;
};

inline const char* const CORPUS_KINDS[] = {"clean", "rotated", "perspective", "blur", "noise",
                                           "low-contrast", "inverted", "busy", "screen", "mixed"};

inline std::string CorpusText(int aIndex, eng::SceneRandom& aRandom) {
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
        const int kind = i % 10;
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
        picture.image = eng::MakeQrScene(code, o);
        corpus.push_back(std::move(picture));
    }
    return corpus;
}

}  // namespace bench
