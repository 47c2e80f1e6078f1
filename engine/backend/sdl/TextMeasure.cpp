/*
 * Measures a text by rendering it with SDL_ttf into a throwaway surface and scanning that for
 * visible pixels. Open has to succeed first, since it records the font file that later sizes are
 * loaded from. Measure fetches the font for the size from a cache that lives as long as the
 * object, and Fits compares its result with a box.
 */
#include "engine/backend/sdl/TextMeasure.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

namespace eng {
namespace {

// The width the glyphs cover: a wrapped text's picture is as wide as its wrap width whatever its lines take.
int InkWidth(SDL_Surface& aSurface) {
    if (aSurface.format->BytesPerPixel != 4 || !aSurface.format->Amask) return aSurface.w;
    if (SDL_MUSTLOCK(&aSurface)) SDL_LockSurface(&aSurface);
    // left and right start crossed, so a surface without a visible pixel gives 0. Ink from column
    // 3 to column 10 gives 10 - 3 + 1 = 8.
    int left = aSurface.w, right = -1;
    for (int y = 0; y < aSurface.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(aSurface.pixels) + y * aSurface.pitch);
        for (int x = 0; x < aSurface.w; ++x)
            if (row[x] & aSurface.format->Amask) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    }
    if (SDL_MUSTLOCK(&aSurface)) SDL_UnlockSurface(&aSurface);
    return right < left ? 0 : right - left + 1;
}

}  // namespace

std::unique_ptr<TextMeasure> TextMeasure::Open(const std::string& aFontFile, std::string& aError) {
    if (aFontFile.empty()) {
        aError = "no font file";
        return nullptr;
    }
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        aError = std::string("cannot start the font library: ") + TTF_GetError();
        return nullptr;
    }
    std::unique_ptr<TextMeasure> measure(new TextMeasure());
    measure->mFontFile = aFontFile;
    // Loading one size now makes a bad font file fail here rather than at the first measurement.
    if (!measure->FontOfSize(24)) {
        aError = "cannot open the font " + aFontFile + ": " + TTF_GetError();
        return nullptr;
    }
    return measure;
}

TextMeasure::~TextMeasure() {
    for (auto& [size, font] : mFonts)
        if (font) TTF_CloseFont(font);
}

TTF_Font* TextMeasure::FontOfSize(int aPixels) {
    if (auto it = mFonts.find(aPixels); it != mFonts.end()) return it->second;
    // A failed open is stored as null too, so that size is not tried again and the destructor has
    // to test for null.
    return mFonts[aPixels] = TTF_OpenFont(mFontFile.c_str(), aPixels);
}

TextExtent TextMeasure::Measure(const std::string& aText, int aPixels, int aWrapWidth) {
    TextExtent extent;
    TTF_Font* font = FontOfSize(aPixels);
    if (!font || aText.empty()) return extent;
    // The very call a drawn label makes, so lines break where they break on screen.
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, aText.c_str(), SDL_Color{255, 255, 255, 255},
                                                              static_cast<Uint32>(std::max(1, aWrapWidth)))) {
        extent.width = InkWidth(*surface);
        extent.height = surface->h;
        SDL_FreeSurface(surface);
    }
    std::string word;
    const auto measureWord = [&] {
        int w = 0, h = 0;
        // Words are measured unwrapped, because in the wrapped picture a word cut in the middle no
        // longer shows its full width.
        if (!word.empty() && TTF_SizeUTF8(font, word.c_str(), &w, &h) == 0) extent.widestWord = std::max(extent.widestWord, w);
        word.clear();
    };
    for (char c : aText) {
        if (c == ' ' || c == '\n' || c == '\t') measureWord();
        else word += c;
    }
    measureWord();
    return extent;
}

bool TextMeasure::Fits(const std::string& aText, int aPixels, int aWidth, int aHeight) {
    const TextExtent extent = Measure(aText, aPixels, aWidth);
    // A box 100 pixels high takes text 101 high but not 103; the widths get no such tolerance.
    return extent.widestWord <= aWidth && extent.width <= aWidth && static_cast<float>(extent.height) <= aHeight * HEIGHT_TOLERANCE;
}

}  // namespace eng
