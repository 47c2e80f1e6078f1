#pragma once
// How the text system lays a label out: the drawn labels' font and wrapping
// (SDL2_ttf, wrapped to the box's width), without a renderer, so a check can
// tell whether a text fits its box before anyone sees it.
#include <map>
#include <memory>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace eng {

struct TextExtent {
    int width = 0;       // that the glyphs cover, of the widest line
    int height = 0;      // of all the lines, as a label places them
    int widestWord = 0;  // a word wider than the wrap width is cut in the middle when drawn
};

class TextMeasure {
public:
    // How much taller than its box a label's text may be before a drawn label shrinks it.
    static constexpr float HEIGHT_TOLERANCE = 1.02f;

    // Opens the font (SdlRasterizer::FindFontFile() gives the drawn one); null with the reason in aError.
    static std::unique_ptr<TextMeasure> Open(const std::string& aFontFile, std::string& aError);
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    // aText at aPixels wrapped to aWrapWidth, as a label draws it.
    [[nodiscard]] TextExtent Measure(const std::string& aText, int aPixels, int aWrapWidth);
    // Whether aText at aPixels fits aWidth x aHeight as drawn, without the
    // shrinking a label falls back on when it would overflow.
    [[nodiscard]] bool Fits(const std::string& aText, int aPixels, int aWidth, int aHeight);

private:
    TextMeasure() = default;
    TTF_Font* FontOfSize(int aPixels);

    std::string mFontFile;
    std::map<int, TTF_Font*> mFonts;
};

}  // namespace eng
