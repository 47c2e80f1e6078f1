/*
 * Draws a DrawList through an SDL renderer, command by command. Draw is the frame's entry: it
 * finds what an opaque full-screen sprite hides, paints the sky commands, calls back, draws the
 * rest and then trims the caches. Cached pictures, labels and looks carry the frame number of
 * their last use, which the trimming compares with mFrame. A software renderer gets two short
 * cuts: SpanCanvas writes untextured triangles and dots straight into pixels, and sprites or
 * labels that stay the same are baked into ready pictures called looks. Where a short cut fails,
 * its method returns null or false and ordinary SDL calls draw instead.
 */
#include "engine/backend/sdl/SdlRasterizer.h"
#include "engine/backend/sdl/SpanCanvas.h"
#include "engine/backend/sdl/TextMeasure.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/media/Bitmap.h"
#include "engine/media/PictureLibrary.h"
#include "engine/render/DrawList.h"

namespace eng {
namespace {

constexpr std::uint64_t TEXT_CACHE_FRAMES = 300;  // a label unused this long is dropped
constexpr std::uint64_t PICTURE_KEEP_FRAMES = 300;  // a picture drawn this recently stays, even over the budget
// The floor for a label's size in DrawText, both as asked for and while shrinking.
constexpr int MIN_FONT_PIXELS = 6;
constexpr int LOOK_HOLD_FRAMES = 3;  // a look drawn this many frames in a row is baked
constexpr std::uint64_t LOOK_KEEP_FRAMES = 60;  // a baked look unused this long is dropped

// Clamps before scaling and rounds to nearest: 0.5 gives 128, and 1.2 gives 255 instead of
// wrapping round.
std::uint8_t Byte(float aValue) { return static_cast<std::uint8_t>(std::clamp(aValue, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Destroys the cached textures not used in the last TEXT_CACHE_FRAMES frames.
template <class Cache>
void DropUnused(Cache& aCache, std::uint64_t aFrame) {
    for (auto it = aCache.begin(); it != aCache.end();) {
        // lastUsed is never ahead of the current frame, so the unsigned difference cannot wrap.
        if (aFrame - it->second.lastUsed > TEXT_CACHE_FRAMES) {
            SDL_DestroyTexture(it->second.texture);
            it = aCache.erase(it);
        } else {
            ++it;
        }
    }
}

// A picture texture's pixels (four bytes each).
template <class Texture>
std::size_t BytesOf(const Texture& aTexture) {
    // Widened before multiplying, so that a large picture does not overflow int.
    return static_cast<std::size_t>(aTexture.width) * static_cast<std::size_t>(aTexture.height) * 4;
}

SDL_Color ToSdl(const Color& aColor) { return {Byte(aColor.r), Byte(aColor.g), Byte(aColor.b), Byte(aColor.a)}; }

// Where a 32-bit format puts each channel; a format without alpha, its spare byte (where R, G and B are not).
ChannelShifts ShiftsOf(const SDL_PixelFormat& f) {
    // Without alpha the search below finds the free byte: with R, G and B at 24, 16 and 8 it is 0,
    // and with 16, 8 and 0 it is 24.
    ChannelShifts shifts{f.Rshift, f.Gshift, f.Bshift, f.Amask ? f.Ashift : 24};
    if (!f.Amask)
        for (int spare : {0, 8, 16, 24})
            if (spare != f.Rshift && spare != f.Gshift && spare != f.Bshift) shifts.a = spare;
    return shifts;
}

// A tint as part of a look's key.
std::string KeyOf(SDL_Color aTint) {
    // The commas keep tints apart that would otherwise read alike, such as 1,23 and 12,3.
    return std::to_string(aTint.r) + ',' + std::to_string(aTint.g) + ',' + std::to_string(aTint.b) + ',' +
           std::to_string(aTint.a);
}

SDL_BlendMode ToSdl(BlendMode aBlend) {
    switch (aBlend) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
        default: return SDL_BLENDMODE_BLEND;
    }
}

// Both helpers rely on DrawAlign listing its values row by row, three to a row: value 5 is 5 % 3 =
// 2, right, and 5 / 3 = 1, middle.
int HorizontalOf(DrawAlign aAlign) { return static_cast<int>(aAlign) % 3; }  // 0 left, 1 centre, 2 right
int VerticalOf(DrawAlign aAlign) { return static_cast<int>(aAlign) / 3; }    // 0 top, 1 middle, 2 bottom

bool TtfReady(std::string& aError) {
    // The font library is started once and shared, so a second rasterizer finds it running.
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() == 0) return true;
    aError = std::string("cannot start the font library: ") + TTF_GetError();
    return false;
}

}  // namespace

std::string SdlRasterizer::FindFontFile() {
    // The setting wins without a look at the disk; a wrong path shows up when Create fails to open
    // it.
    if (const char* setting = std::getenv("SKYHUNT_FONT"); setting && *setting) return setting;
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                             "/usr/share/fonts/dejavu/DejaVuSans.ttf", "/usr/local/share/fonts/DejaVuSans.ttf"}) {
        // The error_code form makes a path that cannot be examined count as absent instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    // An empty result is turned into a readable error by Create.
    return {};
}

std::unique_ptr<SdlRasterizer> SdlRasterizer::Create(SDL_Renderer* aRenderer, PictureLibrary& aPictures,
                                                     const std::string& aFontFile, std::string& aError) {
    if (aFontFile.empty()) {
        aError = "no font: DejaVu Sans (DejaVuSans.ttf, package fonts-dejavu-core) was not found; set SKYHUNT_FONT "
                 "to a TrueType font file";
        return nullptr;
    }
    if (!TtfReady(aError)) return nullptr;
    // Opened at once so that an unusable file is reported here and not at the first label. The
    // font is not wasted: it becomes the cached 24-pixel size.
    TTF_Font* probe = TTF_OpenFont(aFontFile.c_str(), 24);
    if (!probe) {
        aError = "cannot open the font " + aFontFile + ": " + TTF_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlRasterizer> r(new SdlRasterizer(aRenderer, aPictures));
    r->mFontFile = aFontFile;
    r->mFonts[24] = probe;
    SDL_RendererInfo info{};
    // Baking is kept to software renderers; if the renderer's info cannot be read, it stays off
    // and LookFor returns null.
    r->mBakesLooks = SDL_GetRendererInfo(aRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Looks in the screen's format with an alpha channel: SDL blends them onto it with its fast blitter.
    r->mLookFormat = SDL_PIXELFORMAT_RGBA32;
    // An off-screen renderer has no window and keeps RGBA32. RGB888 and BGR888 place their colours
    // like ARGB8888 and ABGR8888 but have no alpha, which looks need for their clear parts.
    if (SDL_Window* window = SDL_RenderGetWindow(aRenderer)) {
        const Uint32 screen = SDL_GetWindowPixelFormat(window);
        if (screen == SDL_PIXELFORMAT_RGB888 || screen == SDL_PIXELFORMAT_ARGB8888) r->mLookFormat = SDL_PIXELFORMAT_ARGB8888;
        if (screen == SDL_PIXELFORMAT_BGR888 || screen == SDL_PIXELFORMAT_ABGR8888) r->mLookFormat = SDL_PIXELFORMAT_ABGR8888;
    }
    // Only the starting value: DrawSkyInSpans turns it off for good when it cannot get a texture
    // to write to.
    r->mSpansSky = r->mBakesLooks;
    r->mDrawsOnWindowSurface = r->mBakesLooks && SDL_RenderGetWindow(aRenderer) != nullptr;
    return r;
}

SdlRasterizer::~SdlRasterizer() {
    // The renderer is borrowed and has to outlive this object, because destroying an SDL renderer
    // frees its textures as well.
    DropTextures();
    for (auto& [size, font] : mFonts) TTF_CloseFont(font);
}

void SdlRasterizer::DropTextures() {
    // Entries without a texture are remembered failures. Clearing the map forgets them too, so
    // their names are looked up again afterwards.
    for (auto& [name, t] : mTextures)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [key, t] : mTexts) SDL_DestroyTexture(t.texture);
    for (auto& [image, t] : mDynamic) SDL_DestroyTexture(t.texture);
    for (auto& [key, t] : mLooks)
        if (t.texture) SDL_DestroyTexture(t.texture);
    if (mBackdrop) SDL_DestroyTexture(mBackdrop);
    if (mSky) SDL_DestroyTexture(mSky);
    if (mDot) SDL_DestroyTexture(mDot);
    mTextures.clear();
    mTexts.clear();
    mDynamic.clear();
    mLooks.clear();
    // The sums go to zero together with the caches they count; otherwise the budgets would be
    // charged for textures that are gone.
    mPictureBytes = mLookBytes = 0;
    mBackdrop = mDot = nullptr;
    mBackdropWidth = mBackdropHeight = 0;
}

// Draws the list's first commands into a small texture and enlarges it onto the screen, so that
// costly full-screen layers touch fewer pixels. At scale 4 that is a sixteenth of them.
void SdlRasterizer::DrawBackdrop(const DrawList& aList) {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(mRenderer, &outW, &outH);
    const int scale = std::max(1, aList.backdropScale);
    // Rounded up so that the enlarged picture reaches the far edges: an output 1081 wide at scale
    // 4 needs (1081 + 3) / 4 = 271 columns, which cover 1084.
    const int w = (outW + scale - 1) / scale, h = (outH + scale - 1) / scale;
    if (!mBackdrop || mBackdropWidth != w || mBackdropHeight != h) {
        if (mBackdrop) SDL_DestroyTexture(mBackdrop);
        mBackdrop = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        mBackdropWidth = w, mBackdropHeight = h;
        if (mBackdrop) SDL_SetTextureScaleMode(mBackdrop, SDL_ScaleModeNearest);
    }
    // The count comes with the list and may exceed its commands, so it is cut to their number.
    const std::size_t count = std::min(aList.backdropCommandCount, aList.commands.size());
    if (!mBackdrop || SDL_SetRenderTarget(mRenderer, mBackdrop) != 0) {
        // No picture to draw into: the backdrop straight on the screen, scaled up.
        SDL_RenderSetScale(mRenderer, static_cast<float>(scale), static_cast<float>(scale));
        DrawCommands(aList, 0, count);
        SDL_RenderSetScale(mRenderer, 1, 1);
        return;
    }
    const SDL_Color clear = ToSdl(aList.clearColor);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(mRenderer);
    DrawCommands(aList, 0, count);
    // Back to the screen before copying; the texture cannot be both the source and the target.
    SDL_SetRenderTarget(mRenderer, nullptr);
    SDL_SetTextureBlendMode(mBackdrop, SDL_BLENDMODE_NONE);
    // Stretched to whole multiples of the scale, not to the output's size, so each backdrop pixel
    // becomes an even block. What sticks out past the edge is cut off.
    const SDL_FRect whole{0, 0, static_cast<float>(w * scale), static_cast<float>(h * scale)};
    SDL_RenderCopyF(mRenderer, mBackdrop, nullptr, &whole);
}

// Searches from the end for the last sprite that covers the whole output and lets nothing through;
// drawing can start there. The result 0 means either that nothing is hidden or that the very first
// command is the cover, and in both cases the whole list is drawn.
std::size_t SdlRasterizer::FirstVisibleCommand(const DrawList& aList) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    for (std::size_t i = aList.commands.size(); i-- > 0;) {
        const DrawCommand& c = aList.commands[i];
        // A run-time image may have clear pixels and a material adds effects of its own, so
        // neither counts as a cover; nor does a tint that is partly clear.
        if (c.kind != DrawKind::Sprite || c.image || c.color.a < 1 || !c.material.empty()) continue;
        if (c.rect.x > 0 || c.rect.y > 0 || c.rect.x + c.rect.width < w || c.rect.y + c.rect.height < h) continue;
        // This may load the picture and marks it as used. A name without a picture is not taken as
        // a cover, while an empty name is a plain filled rectangle and is.
        const PictureTexture* picture = c.sprite.empty() ? nullptr : TextureFor(c.sprite);
        if (c.sprite.empty() || (picture && picture->opaque)) return i;
    }
    return 0;
}

void SdlRasterizer::Draw(const DrawList& aList, const std::function<void()>& aAfterSky) {
    // Counted up first, because everything drawn below is stamped with this number and the
    // trimming at the end measures ages from it.
    ++mFrame;
    const std::size_t first = FirstVisibleCommand(aList);
    // The clamps give backdrop <= sky <= number of commands, which the ranges below depend on.
    const std::size_t sky = std::min(aList.skyCommandCount, aList.commands.size());
    // When the start of the list is hidden, the low-resolution pass is dropped and the sky
    // commands still visible are drawn at full size.
    const std::size_t backdrop = first > 0 ? 0 : std::min(aList.backdropCommandCount, sky);
    const bool spans = first < sky && mSpansSky && SpansCanDraw(aList, first, sky);
    // The backdrop's picture covers the screen: clearing it first would be wasted; so would
    // drawing what an opaque full-screen picture hides.
    if (backdrop == 0 && first == 0 && !spans) {
        const SDL_Color clear = ToSdl(aList.clearColor);
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(mRenderer, clear.r, clear.g, clear.b, 255);
        SDL_RenderClear(mRenderer);
    }
    // If the cover lies behind the sky's last command, the whole sky is hidden: it is not drawn,
    // and aAfterSky is not called.
    if (first < sky) {
        // DrawSkyInSpans returns false before it has put any command on the screen, so the SDL
        // path can start from the beginning. With 10 backdrop and 40 sky commands, DrawBackdrop
        // takes 0 to 9 and DrawCommands 10 to 39.
        if (!spans || !DrawSkyInSpans(aList, first, sky, backdrop)) {
            if (backdrop > 0) DrawBackdrop(aList);
            DrawCommands(aList, std::max(backdrop, first), sky);
        }
        if (aAfterSky) aAfterSky();
    }
    // Starts at whichever comes later: with 40 sky commands and a cover at 50, commands 40 to 49
    // are skipped as well.
    DrawCommands(aList, std::max(sky, first), aList.commands.size());
    // Labels not drawn for a while are dropped, so changing texts do not pile up; so are
    // run-time pictures: their bitmaps come and go (a screen's QR code), and a later one
    // may be given a freed one's address.
    DropUnused(mTexts, mFrame);
    DropUnused(mDynamic, mFrame);
    DropPicturesOverBudget();
    DropUnusedLooks();
}

bool SdlRasterizer::SpansCanDraw(const DrawList& aList, std::size_t aFirst, std::size_t aSky) {
    // Untextured triangles and dots only; the commands the opaque one at aFirst hides are not drawn.
    if (aFirst > 0) return false;
    // One sprite, text or textured mesh among the sky commands is enough to send the whole sky
    // through SDL.
    for (std::size_t i = 0; i < aSky; ++i) {
        const DrawCommand& c = aList.commands[i];
        if (c.kind == DrawKind::Dots) continue;
        if (c.kind != DrawKind::Mesh || c.image || !c.sprite.empty()) return false;
    }
    return true;
}

ChannelShifts SdlRasterizer::LookShifts() const {
    // Used when the sky goes into the mSky texture, which has this format but no surface to read
    // the channel positions from.
    SDL_PixelFormat* format = SDL_AllocFormat(mLookFormat);
    const ChannelShifts shifts = format ? ShiftsOf(*format) : ChannelShifts{};
    SDL_FreeFormat(format);
    return shifts;
}

bool SdlRasterizer::DrawOnScreenInSpans(const DrawCommand& aCommand) {
    int outW = 0, outH = 0;
    // Must come before ScreenSurface, which counts on the renderer having just been asked for its
    // size.
    SDL_GetRendererOutputSize(mRenderer, &outW, &outH);
    SDL_Surface* surface = ScreenSurface(outW, outH);
    // What SDL has queued lands first; the span code then draws over it.
    if (!surface || SDL_RenderFlush(mRenderer) != 0 || SDL_LockSurface(surface) != 0) return false;
    // SDL's pitch is in bytes and the canvas counts in pixels. Rows may be longer than the visible
    // width, so outW cannot stand in for it.
    SpanCanvas screen(static_cast<std::uint32_t*>(surface->pixels), outW, outH, surface->pitch / 4,
                      ShiftsOf(*surface->format));
    if (aCommand.kind == DrawKind::Dots) screen.Dots(aCommand);
    else screen.Triangles(aCommand);
    // Unlocked before returning, so that SDL can go on drawing to the same surface.
    SDL_UnlockSurface(surface);
    return true;
}

SDL_Surface* SdlRasterizer::ScreenSurface(int aWidth, int aHeight) {
    // While a texture is the target, as in DrawBackdrop and PaintedTexture, writing to the
    // screen's pixels would put the drawing in the wrong place. Callers then fall back to SDL,
    // which honours the target.
    if (SDL_GetRenderTarget(mRenderer)) return nullptr;
    // A surface held in mScreen takes precedence over the window's.
    SDL_Surface* screen = mScreen;
    // A software renderer on a window draws into the window's surface. The caller has asked the
    // renderer for its output size, which has it take up the window's surface anew after a resize:
    // the surface is then the renderer's own, not one SDL makes for the asking.
    if (!screen && mDrawsOnWindowSurface)
        if (SDL_Window* window = SDL_RenderGetWindow(mRenderer)) screen = SDL_GetWindowSurface(window);
    // Only a screen of four-byte pixels, the renderer's whole output, with nothing cut off.
    if (!screen || screen->w != aWidth || screen->h != aHeight || screen->format->BytesPerPixel != 4) return nullptr;
    SDL_Rect clip{};
    SDL_GetClipRect(screen, &clip);
    if (clip.x != 0 || clip.y != 0 || clip.w != aWidth || clip.h != aHeight) return nullptr;
    return screen;
}

// Paints backdrop and sky with SpanCanvas, without SDL's drawing calls. A false result means that
// nothing was drawn and the caller has to do it.
bool SdlRasterizer::DrawSkyInSpans(const DrawList& aList, std::size_t aFirst, std::size_t aSky, std::size_t aBackdrop) {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(mRenderer, &outW, &outH);
    if (outW <= 0 || outH <= 0) return false;
    // Straight into the software renderer's own pixels when they can be had (nothing of SDL's
    // may be waiting to land under them), else into a picture copied onto the screen.
    void* pixels = nullptr;
    int pitch = 0;
    ChannelShifts shifts;
    SDL_Surface* surface = ScreenSurface(outW, outH);
    // The flush has to come before the lock: commands still queued would otherwise run later and
    // paint over the new pixels.
    if (surface && SDL_RenderFlush(mRenderer) == 0 && SDL_LockSurface(surface) == 0) {
        shifts = ShiftsOf(*surface->format);
        pixels = surface->pixels;
        pitch = surface->pitch;
    } else {
        // From here on a null surface also tells that the pixels belong to mSky, which decides how
        // the work is finished below.
        surface = nullptr;
        if (!mSky || mSkyWidth != outW || mSkyHeight != outH) {
            if (mSky) SDL_DestroyTexture(mSky);
            mSky = SDL_CreateTexture(mRenderer, mLookFormat, SDL_TEXTUREACCESS_STREAMING, outW, outH);
            mSkyWidth = outW, mSkyHeight = outH;
            if (!mSky) {
                mSpansSky = false;  // drawn through SDL from now on
                return false;
            }
        }
        shifts = LookShifts();
        // A locked streaming texture does not promise to hold its old pixels, so every one has to
        // be written: by Fill, or by enlarging the backdrop over the whole screen.
        if (SDL_LockTexture(mSky, nullptr, &pixels, &pitch) != 0) return false;
    }
    SpanCanvas screen(static_cast<std::uint32_t*>(pixels), outW, outH, pitch / 4, shifts);
    const auto draw = [](SpanCanvas& aCanvas, const DrawCommand& aCommand) {
        if (aCommand.kind == DrawKind::Dots) aCanvas.Dots(aCommand);
        else aCanvas.Triangles(aCommand);
    };
    if (aBackdrop > 0) {
        const int scale = std::max(1, aList.backdropScale);
        const int w = (outW + scale - 1) / scale, h = (outH + scale - 1) / scale;
        // The buffer is a member so that its memory is reused from frame to frame. It has no gaps
        // between rows, hence w also as the row length.
        mBackdropPixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        SpanCanvas backdrop(mBackdropPixels.data(), w, h, w, shifts);
        backdrop.Fill(aList.clearColor);
        for (std::size_t i = 0; i < aBackdrop; ++i) draw(backdrop, aList.commands[i]);
        screen.Enlarge(backdrop, scale);
    } else {
        screen.Fill(aList.clearColor);
    }
    // aFirst is 0 whenever SpansCanDraw has agreed, so this goes on right after the backdrop's
    // commands.
    for (std::size_t i = std::max(aBackdrop, aFirst); i < aSky; ++i) draw(screen, aList.commands[i]);
    if (surface) {
        SDL_UnlockSurface(surface);
        return true;
    }
    // Unlocking hands the pixels to the texture and must come before the copy. Blending is off
    // because the sky replaces the whole screen.
    SDL_UnlockTexture(mSky);
    SDL_SetTextureBlendMode(mSky, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(mRenderer, mSky, nullptr, nullptr);
    return true;
}

const SdlRasterizer::LookTexture* SdlRasterizer::LookFor(const std::string& aKey, int aWidth, int aHeight,
                                                         const std::function<SDL_Texture*()>& aMake) {
    // Null tells the caller to draw the thing itself this time; it is the usual answer for
    // anything new, changing or too big.
    if (!mBakesLooks || aWidth <= 0 || aHeight <= 0) return nullptr;
    LookTexture& look = mLooks[aKey];
    // Counts frames in a row, and several uses within one frame count once. Something drawn in
    // frames 10, 11 and 12 reaches 3 in frame 12 and is baked then; a label that changes each
    // frame has a new key each time and never gets there.
    if (look.lastUsed + 1 == mFrame) ++look.heldFrames;
    else if (look.lastUsed != mFrame) look.heldFrames = 1;
    look.lastUsed = mFrame;
    if (look.texture) return &look;
    if (look.heldFrames < LOOK_HOLD_FRAMES) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(aWidth) * static_cast<std::size_t>(aHeight) * 4;
    // A look bigger than the whole budget would push out all the others and still not fit.
    if (bytes > mLookBudget) return nullptr;
    // Room for it: the looks drawn least recently (before this frame) go first.
    while (mLookBytes + bytes > mLookBudget) {
        auto oldest = mLooks.end();
        for (auto it = mLooks.begin(); it != mLooks.end(); ++it)
            if (it->second.texture && it->second.lastUsed < mFrame &&
                (oldest == mLooks.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        // What is left was drawn in this frame and may be needed again in the next, so the new
        // look gives way.
        if (oldest == mLooks.end()) return nullptr;
        SDL_DestroyTexture(oldest->second.texture);
        mLookBytes -= BytesOf(oldest->second);
        // The look being made cannot be the one erased, as it has no texture yet. Its reference is
        // used again below, so mLooks must be a container whose erase leaves other elements in
        // place.
        mLooks.erase(oldest);
    }
    look.texture = aMake();
    if (!look.texture) {
        // The count has to climb from -1000 back to 3, so about a thousand frames in a row pass
        // before the next attempt. If a frame goes by without it, the entry is dropped and
        // counting starts anew.
        look.heldFrames = -1000;  // not tried again every frame
        return nullptr;
    }
    look.width = aWidth, look.height = aHeight;
    // Added after width and height are set, since BytesOf reads them.
    mLookBytes += BytesOf(look);
    return &look;
}

void SdlRasterizer::DrawLook(const LookTexture& aLook, float aX, float aY, bool aBlended) {
    // The tint is already in the pixels, so no colour or alpha factor is set here. The mode is set
    // for each draw because one look can be asked for both ways.
    SDL_SetTextureBlendMode(aLook.texture, aBlended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    const SDL_FRect at{aX, aY, static_cast<float>(aLook.width), static_cast<float>(aLook.height)};
    SDL_RenderCopyF(mRenderer, aLook.texture, nullptr, &at);
}

SDL_Texture* SdlRasterizer::PaintedTexture(int aWidth, int aHeight, const std::function<void()>& aPaint) {
    SDL_Texture* texture = SDL_CreateTexture(mRenderer, mLookFormat, SDL_TEXTUREACCESS_TARGET, aWidth, aHeight);
    if (!texture) return nullptr;
    // Remembered and put back at the end, so that baking in the middle of a frame leaves the
    // caller's target as it was.
    SDL_Texture* previous = SDL_GetRenderTarget(mRenderer);
    if (SDL_SetRenderTarget(mRenderer, texture) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    // Clear black everywhere: what aPaint does not touch stays transparent in the look.
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 0);
    SDL_RenderClear(mRenderer);
    aPaint();
    SDL_SetRenderTarget(mRenderer, previous);
    return texture;
}

void SdlRasterizer::DropUnusedLooks() {
    for (auto it = mLooks.begin(); it != mLooks.end();) {
        LookTexture& look = it->second;
        // A look not yet baked is forgotten as soon as a frame goes without it.
        if (mFrame - look.lastUsed > (look.texture ? LOOK_KEEP_FRAMES : 0)) {
            if (look.texture) {
                SDL_DestroyTexture(look.texture);
                mLookBytes -= BytesOf(look);
            }
            it = mLooks.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRasterizer::DropPicturesOverBudget() {
    if (mPictureBytes <= mPictureBudget) return;
    // Pairs sort by their first member, so the pictures unused longest come first. Names are
    // collected instead of iterators because the loop below erases from the map.
    std::vector<std::pair<std::uint64_t, std::string>> old;
    for (const auto& [name, t] : mTextures)
        if (t.texture && mFrame - t.lastUsed > PICTURE_KEEP_FRAMES) old.emplace_back(t.lastUsed, name);
    std::sort(old.begin(), old.end());
    for (const auto& [lastUsed, name] : old) {
        // Stops as soon as the budget is met. If the recently drawn pictures alone exceed it, the
        // total stays above it.
        if (mPictureBytes <= mPictureBudget) break;
        auto it = mTextures.find(name);
        SDL_DestroyTexture(it->second.texture);
        mPictureBytes -= BytesOf(it->second);
        // With the entry gone, TextureFor asks the library for the picture again at its next use.
        mTextures.erase(it);
    }
}

void SdlRasterizer::DrawCommands(const DrawList& aList, std::size_t aFrom, std::size_t aTo) {
    // Takes aFrom and stops before aTo; an empty range, or aFrom past aTo, draws nothing.
    for (std::size_t i = aFrom; i < aTo; ++i) {
        const DrawCommand& c = aList.commands[i];
        switch (c.kind) {
            case DrawKind::Mesh: DrawMesh(c); break;
            case DrawKind::Sprite: DrawSprite(c, aList.time); break;
            case DrawKind::Text: DrawText(c); break;
            case DrawKind::Dots: DrawDots(c); break;
        }
    }
}

void SdlRasterizer::DrawMesh(const DrawCommand& aCommand) {
    if (aCommand.indices.empty()) return;
    // Untextured blended triangles go straight into the screen's pixels when there is a surface
    // for them. Otherwise nothing has been drawn yet and SDL takes over below.
    if (mSpansSky && aCommand.blend != BlendMode::Opaque && !aCommand.image && aCommand.sprite.empty() &&
        DrawOnScreenInSpans(aCommand))
        return;
    SDL_Texture* texture = nullptr;
    // A run-time image goes before a named picture. If neither yields a texture, the triangles are
    // drawn in their vertex colours alone.
    if (aCommand.image) texture = TextureForImage(*aCommand.image, aCommand.imageRevision);
    else if (!aCommand.sprite.empty())
        if (const PictureTexture* t = TextureFor(aCommand.sprite)) texture = t->texture;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(aCommand.vertices.size());
    for (const DrawVertex& v : aCommand.vertices)
        vertices.push_back({{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
    if (texture) SDL_SetTextureBlendMode(texture, ToSdl(aCommand.blend));
    // SDL takes the blend mode from the texture when there is one and from the renderer when there
    // is none, so both are set.
    SDL_SetRenderDrawBlendMode(mRenderer, ToSdl(aCommand.blend));
    SDL_RenderGeometry(mRenderer, texture, vertices.data(), static_cast<int>(vertices.size()), aCommand.indices.data(),
                       static_cast<int>(aCommand.indices.size()));
}

SDL_Texture* SdlRasterizer::DotTexture() {
    // Made once and reused for dots of all colours and sizes; DropTextures clears it.
    if (mDot) return mDot;
    // A white dot whose alpha falls from a bright core to a clear rim.
    constexpr int SIZE = 64;
    std::vector<std::uint32_t> pixels(SIZE * SIZE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            // Pixel centres mapped to the range -1 to 1: column 0 lies at -0.984 and column 63 at
            // 0.984, which keeps the dot symmetrical.
            const float dx = (static_cast<float>(x) + 0.5f) / SIZE * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / SIZE * 2 - 1;
            const std::uint32_t a = Byte(SpanCanvas::DotAlpha(std::sqrt(dx * dx + dy * dy)));
            // Clear pixels are white too, so that linear filtering does not pull a dark rim into
            // the edge when the dot is scaled.
            pixels[static_cast<std::size_t>(y) * SIZE + x] = 0x00FFFFFFu | (a << 24);
        }
    mDot = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, SIZE, SIZE);
    if (!mDot) return nullptr;
    SDL_UpdateTexture(mDot, nullptr, pixels.data(), SIZE * 4);
    SDL_SetTextureScaleMode(mDot, SDL_ScaleModeLinear);
    return mDot;
}

void SdlRasterizer::DrawDots(const DrawCommand& aCommand) {
    if (mSpansSky && aCommand.blend != BlendMode::Opaque && DrawOnScreenInSpans(aCommand)) return;
    SDL_Texture* dot = DotTexture();
    if (!dot) return;
    SDL_SetTextureBlendMode(dot, ToSdl(aCommand.blend));
    for (const DrawVertex& v : aCommand.vertices) {
        const SDL_Color c = ToSdl(v.color);
        // A dot has no texture coordinates, so uv.x carries its radius; the position is its
        // centre.
        const float r = v.uv.x;
        const SDL_FRect dst{v.position.x - r, v.position.y - r, r * 2, r * 2};
        // The one texture serves all dots, so colour and alpha are set anew before each copy.
        SDL_SetTextureColorMod(dot, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(dot, c.a);
        SDL_RenderCopyF(mRenderer, dot, nullptr, &dst);
    }
}

void SdlRasterizer::DrawGlow(float aX, float aY, float aRadius, std::uint8_t aR, std::uint8_t aG, std::uint8_t aB,
                             std::uint8_t aA) {
    // A fan of 28 triangles round a centre with full alpha and a rim with none; the renderer's
    // blending between the corners makes the soft fall-off.
    constexpr int SEGMENTS = 28;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    v.push_back({{aX, aY}, {aR, aG, aB, aA}, {0, 0}});
    for (int s = 0; s < SEGMENTS; ++s) {
        const float a = static_cast<float>(s) * 6.2831853f / SEGMENTS;
        v.push_back({{aX + std::cos(a) * aRadius, aY + std::sin(a) * aRadius}, {aR, aG, aB, 0}, {0, 0}});
        // The modulo closes the circle: the last segment, 27, joins points 28 and 1.
        idx.insert(idx.end(), {0, 1 + s, 1 + (s + 1) % SEGMENTS});
    }
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_ADD);
    SDL_RenderGeometry(mRenderer, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void SdlRasterizer::DrawSprite(const DrawCommand& aCommand, double aTime) {
    const SDL_Color tint = ToSdl(aCommand.color);
    const SDL_FRect dst{aCommand.rect.x, aCommand.rect.y, aCommand.rect.width, aCommand.rect.height};
    // A run-time picture is drawn whole and returns early, so materials and slices do not apply to
    // it.
    if (aCommand.image) {
        // A run-time picture, stretched whole; a QR code keeps its modules sharp.
        SDL_Texture* live = TextureForImage(*aCommand.image, aCommand.imageRevision);
        if (!live) return;
        SDL_SetTextureScaleMode(live, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(live, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(live, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(live, tint.a);
        SDL_RenderCopyF(mRenderer, live, nullptr, &dst);
        return;
    }
    // Swings between 0 and 1, once in about 1.8 units of aTime (2 pi / 3.5).
    const float pulse = 0.5f + 0.5f * static_cast<float>(std::sin(aTime * 3.5));
    // Drawn first so that it lies under the picture. Its radius moves between 0.8 and 0.92 of the
    // longer side, its alpha between 0.45 and 0.75 of the tint's.
    if (aCommand.material == "NewBadgeGlow" || aCommand.material == "Glow") {
        // A soft halo behind the badge, breathing slowly.
        const float radius = std::max(dst.w, dst.h) * (0.8f + 0.12f * pulse);
        DrawGlow(dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f, radius, tint.r, tint.g, tint.b,
                 static_cast<std::uint8_t>(tint.a * (0.45f + 0.3f * pulse)));
    }
    const PictureTexture* picture = aCommand.sprite.empty() ? nullptr : TextureFor(aCommand.sprite);
    if (!picture) {
        // No picture (or an unknown name): the plain tinted rectangle; an opaque one is a plain fill.
        SDL_SetRenderDrawBlendMode(mRenderer, tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(mRenderer, tint.r, tint.g, tint.b, tint.a);
        SDL_RenderFillRectF(mRenderer, &dst);
        // The highlight adds white on top of the fill, with an alpha between 60 and 120.
        if (aCommand.material == "Highlight") {
            SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_ADD);
            SDL_SetRenderDrawColor(mRenderer, 255, 255, 255, static_cast<std::uint8_t>(60 + 60 * pulse));
            SDL_RenderFillRectF(mRenderer, &dst);
        }
        return;
    }
    SDL_Texture* t = picture->texture;
    const int* b = picture->border;
    const bool sliced = b[0] + b[1] + b[2] + b[3] > 0;
    // Nine slices: corners keep their size (scaled with the canvas), edges stretch along one
    // axis, the middle along both. Slice edges on whole pixels: neighbours then meet exactly,
    // with no seam where a renderer rounds each slice on its own (small canvases show it).
    float dx[4] = {}, dy[4] = {};
    if (sliced) {
        const float s = aCommand.pixelScale;
        // The border's order is left, top, right, bottom, in pixels of the picture.
        float l = b[0] * s, top = b[1] * s, r = b[2] * s, bottom = b[3] * s;
        // Borders that do not fit are shrunk together: 30 + 30 in a box 40 wide gives a factor of
        // 2/3 and 20 each. Without this the right slice would start left of where the left one
        // ends.
        const float fitX = (l + r) > dst.w ? dst.w / (l + r) : 1, fitY = (top + bottom) > dst.h ? dst.h / (top + bottom) : 1;
        l *= fitX, r *= fitX, top *= fitY, bottom *= fitY;
        const float x[4] = {dst.x, dst.x + l, dst.x + dst.w - r, dst.x + dst.w};
        const float y[4] = {dst.y, dst.y + top, dst.y + dst.h - bottom, dst.y + dst.h};
        for (int i = 0; i < 4; ++i) dx[i] = std::round(x[i]), dy[i] = std::round(y[i]);
    }
    // Draws the picture with its tint at aAt (the slices moved along with it).
    auto blit = [&](SDL_BlendMode aMode, std::uint8_t aAlpha, float aShiftX, float aShiftY, const SDL_FRect& aAt) {
        // Mode, colour and alpha stay with the texture between draws, so each blit sets all of
        // them.
        SDL_SetTextureBlendMode(t, aMode);
        SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(t, aAlpha);
        // Whole pictures go to aAt. Sliced ones ignore it and use the edges computed above plus
        // the shifts.
        if (!sliced) {
            SDL_RenderCopyF(mRenderer, t, nullptr, &aAt);
            return;
        }
        const int sx[4] = {0, b[0], picture->width - b[2], picture->width};
        const int sy[4] = {0, b[1], picture->height - b[3], picture->height};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
                const SDL_FRect to{dx[col] + aShiftX, dy[row] + aShiftY, dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
                // Slices without width or height are skipped, for example the outer columns of a
                // picture that has only top and bottom borders.
                if (src.w > 0 && src.h > 0 && to.w > 0 && to.h > 0) SDL_RenderCopyF(mRenderer, t, &src, &to);
            }
    };
    // Blending is skipped only if neither the picture nor the tint lets anything through.
    const SDL_BlendMode mode = picture->opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    // The look as the software renderer lays it out: sliced pictures from their rounded edges,
    // whole ones from the truncated corner and size.
    const SDL_FRect at = sliced ? SDL_FRect{dx[0], dy[0], dx[3] - dx[0], dy[3] - dy[0]}
                                : SDL_FRect{dst.x, dst.y, std::trunc(dst.w), std::trunc(dst.h)};
    const int lookW = static_cast<int>(at.w), lookH = static_cast<int>(at.h);
    // The key holds what changes the look's pixels and leaves out its place, so a sprite that only
    // moves keeps its look.
    std::string key = aCommand.sprite + '|' + std::to_string(lookW) + 'x' + std::to_string(lookH) + '|' + KeyOf(tint);
    // The inner slice edges count from the corner. They belong in the key because rounding can
    // shift them by a pixel between two places at the same size.
    if (sliced)
        for (int i = 1; i < 3; ++i) key += '|' + std::to_string(dx[i] - dx[0]) + ',' + std::to_string(dy[i] - dy[0]);
    // A whole picture drawn untinted at its own size is its look already.
    const bool asItIs = !sliced && lookW == picture->width && lookH == picture->height &&
                        (tint.r & tint.g & tint.b & tint.a) == 255;
    // A sliced look may leave clear pixels (slices of no width): only a whole one is drawn without blending.
    const bool blended = sliced || mode != SDL_BLENDMODE_NONE;
    // Painted at the texture's own origin, which is why the shifts take the corner off again.
    // Blending is off while painting, so the picture's alpha is stored as it is and applied once,
    // when the look is drawn.
    const LookTexture* look = asItIs ? nullptr : LookFor(key, lookW, lookH, [&] {
        return PaintedTexture(lookW, lookH,
                              [&] { blit(SDL_BLENDMODE_NONE, tint.a, -at.x, -at.y, SDL_FRect{0, 0, at.w, at.h}); });
    });
    if (look) {
        DrawLook(*look, at.x, at.y, blended);
    } else {
        blit(mode, tint.a, 0, 0, dst);
    }
    // Drawn on top each frame and not baked, since its strength follows the pulse.
    if (aCommand.material == "Highlight")
        blit(SDL_BLENDMODE_ADD, static_cast<std::uint8_t>(tint.a * (0.2f + 0.25f * pulse)), 0, 0, dst);
}

void SdlRasterizer::DrawText(const DrawCommand& aCommand) {
    // At least 1, because SDL_ttf takes a wrap width of 0 as "break only at newlines".
    const int wrap = std::max(1, static_cast<int>(aCommand.rect.width));
    const int horizontal = HorizontalOf(aCommand.align);
    int pixels = std::max(MIN_FONT_PIXELS, static_cast<int>(std::lround(aCommand.fontSize)));
    const TextTexture* text = TextFor(aCommand.text, pixels, wrap, horizontal);
    // A label too tall for its box shrinks (down to 70 %) before it overflows.
    for (int step = 0; text && step < 4 && text->height > aCommand.rect.height * TextMeasure::HEIGHT_TOLERANCE && pixels > MIN_FONT_PIXELS; ++step) {
        // Four steps at most, each cut to a whole number: 24, 21, 18, 16, 14. Each size tried is
        // rendered and cached, so a label that keeps its text does not pay for this again.
        pixels = std::max(MIN_FONT_PIXELS, static_cast<int>(pixels * 0.9f));
        text = TextFor(aCommand.text, pixels, wrap, horizontal);
    }
    if (!text) return;
    const float w = static_cast<float>(text->width), h = static_cast<float>(text->height);
    const Rect& r = aCommand.rect;
    // Text wider or taller than its box sticks out on the side away from its alignment, or evenly
    // on both sides when centred.
    const float x = horizontal == 0 ? r.x : horizontal == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
    const int vertical = VerticalOf(aCommand.align);
    const float y = vertical == 0 ? r.y : vertical == 1 ? r.y + (r.height - h) * 0.5f : r.y + r.height - h;
    const SDL_Color tint = ToSdl(aCommand.color);
    // Light text gets a soft dark shadow so it reads over a bright sky or picture.
    const bool shadowed = aCommand.color.r * 0.3f + aCommand.color.g * 0.59f + aCommand.color.b * 0.11f > 0.55f;
    // One pixel for sizes up to 22, then growing with the text: two pixels at size 44.
    const float offset = std::max(1.0f, static_cast<float>(pixels) / 22.0f);
    // On whole pixels, so the glyphs are copied one to one and stay sharp.
    const SDL_FRect dst{std::round(x), std::round(y), w, h};
    const SDL_FRect shadow{std::round(x + offset), std::round(y + offset), w, h};
    const std::uint8_t shadowAlpha = static_cast<std::uint8_t>(tint.a * 0.45f);
    // The label as a look: its shadow and tint baked into one picture.
    const int shadowX = shadowed ? static_cast<int>(shadow.x - dst.x) : 0;
    const int shadowY = shadowed ? static_cast<int>(shadow.y - dst.y) : 0;
    // Larger than the text by the shadow's shift, so that the shadow is not cut off on the right
    // and at the bottom.
    const int lookW = text->width + shadowX, lookH = text->height + shadowY;
    // The prefix keeps labels apart from the sprites' looks in the same cache. The text comes last
    // because it may itself contain the separator.
    const std::string key = "text|" + std::to_string(pixels) + '|' + std::to_string(wrap) + '|' +
                            std::to_string(horizontal) + '|' + KeyOf(tint) + '|' + std::to_string(shadowX) + ',' +
                            std::to_string(shadowY) + '|' + aCommand.text;
    const LookTexture* look = LookFor(key, lookW, lookH, [&] {
        return LabelTexture(aCommand.text, pixels, wrap, horizontal, tint, shadowX, shadowY, shadowAlpha);
    });
    if (look) {
        DrawLook(*look, dst.x, dst.y, true);
        return;
    }
    // The cached label is white and shared by all its tints; the shadow is the same texture
    // coloured black, drawn first so that it lies beneath.
    SDL_SetTextureBlendMode(text->texture, SDL_BLENDMODE_BLEND);
    if (shadowed) {
        SDL_SetTextureColorMod(text->texture, 0, 0, 0);
        SDL_SetTextureAlphaMod(text->texture, shadowAlpha);
        SDL_RenderCopyF(mRenderer, text->texture, nullptr, &shadow);
    }
    SDL_SetTextureColorMod(text->texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(text->texture, tint.a);
    SDL_RenderCopyF(mRenderer, text->texture, nullptr, &dst);
}

SDL_Texture* SdlRasterizer::LabelTexture(const std::string& aText, int aPixels, int aWrap, int aAlign, SDL_Color aTint,
                                         int aShadowX, int aShadowY, std::uint8_t aShadowAlpha) {
    // Rendered afresh, because TextFor keeps just a texture and the mixing below has to read
    // pixels.
    SDL_Surface* drawn = RenderText(aText, aPixels, aWrap, aAlign);
    if (!drawn) return nullptr;
    // Brought to a known layout with alpha in the top byte, which is what ink reads.
    SDL_Surface* glyphs = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    if (!glyphs) return nullptr;
    const int w = glyphs->w + aShadowX, h = glyphs->h + aShadowY;
    // The ink's coverage at (aX, aY) of the drawn label, 0 outside it.
    auto ink = [&](int aX, int aY) -> float {
        if (aX < 0 || aY < 0 || aX >= glyphs->w || aY >= glyphs->h) return 0;
        // Rows are found through the pitch in bytes, since SDL may pad them.
        const auto* row = static_cast<const std::uint8_t*>(glyphs->pixels) + static_cast<std::ptrdiff_t>(aY) * glyphs->pitch;
        return static_cast<float>(reinterpret_cast<const std::uint32_t*>(row)[aX] >> 24) / 255.0f;
    };
    // The tinted ink over its black shadow, as the two would blend onto the screen one after the other.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const float alpha = aTint.a / 255.0f, shadowAlpha = aShadowAlpha / 255.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float front = ink(x, y) * alpha;
            const float back = aShadowX + aShadowY > 0 ? ink(x - aShadowX, y - aShadowY) * shadowAlpha : 0;
            // Ink of 0.5 over a shadow of 0.4 covers 0.5 + 0.4 * 0.5 = 0.7. The ink's share of the
            // colour is then 0.5 / 0.7, so a red of 200 is stored as 143.
            const float covered = front + back * (1 - front);
            // Leaves the pixel fully clear and keeps the division below from meeting zero.
            if (covered <= 0) continue;
            const float share = front / covered;  // of the colour, the ink's (the shadow's is black)
            const auto channel = [&](std::uint8_t aValue) { return static_cast<std::uint32_t>(aValue * share + 0.5f); };
            pixels[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint32_t>(Byte(covered)) << 24 |
                                                          channel(aTint.r) << 16 | channel(aTint.g) << 8 | channel(aTint.b);
        }
    SDL_FreeSurface(glyphs);
    SDL_Texture* texture = SDL_CreateTexture(mRenderer, mLookFormat, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture) return nullptr;
    // Mixed as ARGB8888 and converted once at the end, because mLookFormat differs from screen to
    // screen.
    std::vector<std::uint32_t> converted(pixels.size());
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4, mLookFormat, converted.data(), w * 4);
    SDL_UpdateTexture(texture, nullptr, converted.data(), w * 4);
    return texture;
}

const SdlRasterizer::PictureTexture* SdlRasterizer::TextureFor(const std::string& aName) {
    // Found without a texture means an earlier attempt failed. Such an entry is not retried until
    // DropTextures clears the cache.
    if (auto it = mTextures.find(aName); it != mTextures.end()) {
        it->second.lastUsed = mFrame;
        return it->second.texture ? &it->second : nullptr;
    }
    PictureTexture& entry = mTextures[aName];  // a failure is remembered too: one warning, not one a frame
    entry.lastUsed = mFrame;
    const Picture* picture = mPictures.Find(aName);
    if (!picture || picture->image.Empty()) return nullptr;
    const Bitmap& image = picture->image;
    entry.texture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!entry.texture) {
        Log::Warning("cannot make a texture of the picture " + aName + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(entry.texture, nullptr, image.pixels.data(), image.width * 4);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    entry.width = image.width;
    entry.height = image.height;
    entry.opaque = true;
    // Looks at each fourth byte, the alpha, and stops at the first that is not 255.
    // FirstVisibleCommand and DrawSprite rely on the answer to skip hidden commands and blending.
    for (std::size_t i = 3; i < image.pixels.size() && entry.opaque; i += 4) entry.opaque = image.pixels[i] == 255;
    // Negative borders become 0, so they cannot cancel out others in the sum by which DrawSprite
    // detects slices.
    for (int i = 0; i < 4; ++i) entry.border[i] = std::clamp(picture->border[static_cast<std::size_t>(i)], 0, 100000);
    mPictureBytes += BytesOf(entry);
    // The texture holds the pixels now; the library makes them again if they are needed again.
    mPictures.Release(aName);
    return &entry;
}

SDL_Texture* SdlRasterizer::TextureForImage(const Bitmap& aImage, std::uint64_t aRevision) {
    if (aImage.Empty()) return nullptr;
    // The bitmap's address is the key, so a bitmap has to stay at one address to keep its texture.
    DynamicTexture& entry = mDynamic[&aImage];
    entry.lastUsed = mFrame;
    // A texture cannot change its size, so a bitmap that did gets a new one.
    if (entry.texture && (entry.width != aImage.width || entry.height != aImage.height)) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (!entry.texture) {
        entry.texture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, aImage.width,
                                          aImage.height);
        if (!entry.texture) return nullptr;
        entry.width = aImage.width;
        entry.height = aImage.height;
        // For revision 7 this stores 8, so the comparison below fails, the pixels are uploaded and
        // 7 is stored.
        entry.revision = aRevision + 1;  // forces the first upload
    }
    // New pixels are seen only through a new revision; a bitmap changed under the same number
    // keeps showing its old content.
    if (entry.revision != aRevision) {
        SDL_UpdateTexture(entry.texture, nullptr, aImage.pixels.data(), aImage.width * 4);
        entry.revision = aRevision;
    }
    return entry.texture;
}

TTF_Font* SdlRasterizer::FontOfSize(int aPixels) {
    if (auto it = mFonts.find(aPixels); it != mFonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(mFontFile.c_str(), aPixels);
    if (!font) Log::Warning("cannot open the font " + mFontFile + ": " + TTF_GetError());
    // A failure is stored as null, which gives one warning for each size and not one for each
    // label.
    mFonts[aPixels] = font;
    return font;
}

SDL_Surface* SdlRasterizer::RenderText(const std::string& aText, int aPixels, int aWrap, int aAlign) {
    TTF_Font* font = FontOfSize(aPixels);
    if (!font) return nullptr;
    // Set for each rendering, because labels of one size share the font whatever their alignment.
    TTF_SetFontWrappedAlign(font, aAlign == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                  : aAlign == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                : TTF_WRAPPED_ALIGN_RIGHT);
    // White ink lets the colour factors give it any tint later. The surface belongs to the caller,
    // who frees it.
    return TTF_RenderUTF8_Blended_Wrapped(font, aText.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(aWrap));
}

const SdlRasterizer::TextTexture* SdlRasterizer::TextFor(const std::string& aText, int aPixels, int aWrap, int aAlign) {
    // The tint is left out on purpose: one white texture serves all colours. Wrap width and
    // alignment are in because they change the layout of the lines.
    std::string key = std::to_string(aPixels) + '|' + std::to_string(aWrap) + '|' + std::to_string(aAlign) + '|' + aText;
    if (auto it = mTexts.find(key); it != mTexts.end()) {
        it->second.lastUsed = mFrame;
        return &it->second;
    }
    SDL_Surface* surface = RenderText(aText, aPixels, aWrap, aAlign);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(mRenderer, surface);
    // The size is taken from the surface before it is freed.
    TextTexture entry{texture, surface->w, surface->h, mFrame};
    SDL_FreeSurface(surface);
    // Failures are not cached here, so the label is tried again at its next use.
    if (!texture) return nullptr;
    return &mTexts.emplace(std::move(key), entry).first->second;
}

}  // namespace eng
