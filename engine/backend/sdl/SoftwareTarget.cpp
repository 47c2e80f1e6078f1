/*
 * Draws lists into an SDL surface in ordinary memory, which two parties write: SDL's software
 * renderer, through the rasteriser, and code here that touches the pixels directly. The renderer
 * queues its commands, so a flush has to come before the surface is read or changed by hand.
 * Create builds surface, renderer and rasteriser in that order, each resting on the one before.
 */
#include "engine/backend/sdl/SoftwareTarget.h"

#include <SDL.h>

#include <cstring>

#include "engine/backend/sdl/SdlRasterizer.h"
#include "engine/media/Bitmap.h"
#include "engine/render/DrawList.h"
#include "engine/render/EdgeFilter.h"

namespace eng {
namespace {

// Goes row by row because a surface's pitch may be wider than its w * 4 bytes of pixels.
void CopyOut(SDL_Surface* aSurface, Bitmap& aOut) {
    aOut = Bitmap(aSurface->w, aSurface->h);
    SDL_LockSurface(aSurface);
    for (int y = 0; y < aSurface->h; ++y)
        std::memcpy(aOut.At(0, y), static_cast<const std::uint8_t*>(aSurface->pixels) + static_cast<std::size_t>(y) * aSurface->pitch,
                    static_cast<std::size_t>(aSurface->w) * 4);
    SDL_UnlockSurface(aSurface);
}

// Stops at the shorter of aRows and the surface's height; aImage must be at least as wide as the
// surface, whose width sets the bytes copied per row.
void CopyIn(const Bitmap& aImage, int aRows, SDL_Surface* aSurface) {
    SDL_LockSurface(aSurface);
    for (int y = 0; y < aRows && y < aSurface->h; ++y)
        std::memcpy(static_cast<std::uint8_t*>(aSurface->pixels) + static_cast<std::size_t>(y) * aSurface->pitch, aImage.At(0, y),
                    static_cast<std::size_t>(aSurface->w) * 4);
    SDL_UnlockSurface(aSurface);
}

}  // namespace

std::unique_ptr<SoftwareTarget> SoftwareTarget::Create(int aWidth, int aHeight, PictureLibrary& aPictures,
                                                       std::string& aError) {
    if (aWidth <= 0 || aHeight <= 0 || aWidth > 16384 || aHeight > 16384) {
        aError = "an off-screen picture of " + std::to_string(aWidth) + "x" + std::to_string(aHeight) + " cannot be made";
        return nullptr;
    }
    // Owned from here on, so each early return below frees whatever was already made.
    std::unique_ptr<SoftwareTarget> t(new SoftwareTarget());
    t->mSurface = SDL_CreateRGBSurfaceWithFormat(0, aWidth, aHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (t->mSurface) t->mRenderer = SDL_CreateSoftwareRenderer(t->mSurface);
    if (!t->mSurface || !t->mRenderer) {
        aError = std::string("cannot make the off-screen picture: ") + SDL_GetError();
        return nullptr;
    }
    t->mRasterizer = SdlRasterizer::Create(t->mRenderer, aPictures, SdlRasterizer::FindFontFile(), aError);
    if (!t->mRasterizer) return nullptr;
    t->mRasterizer->SetScreen(t->mSurface);
    return t;
}

SoftwareTarget::~SoftwareTarget() {
    // The rasteriser goes first, while the renderer it was created with still exists; the surface
    // goes last, as the renderer draws into it.
    mRasterizer.reset();
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mSurface) SDL_FreeSurface(mSurface);
}

Vector2 SoftwareTarget::Size() const { return {static_cast<float>(mSurface->w), static_cast<float>(mSurface->h)}; }

void SoftwareTarget::Draw(const DrawList& aList) {
    std::function<void()> afterSky;
    if (aList.edgeDetect && aList.skyCommandCount > 0)
        afterSky = [this] {
            // Without this the copy would miss commands still queued.
            SDL_RenderFlush(mRenderer);
            Bitmap picture;
            CopyOut(mSurface, picture);
            ApplyEdgeFilter(picture, picture.height);
            CopyIn(picture, picture.height, mSurface);
        };
    mRasterizer->Draw(aList, afterSky);
    SDL_RenderFlush(mRenderer);
}

bool SoftwareTarget::ReadPixels(Bitmap& aOut, std::string&) {
    SDL_RenderFlush(mRenderer);
    CopyOut(mSurface, aOut);
    return true;
}

void SoftwareTarget::Fill(float aR, float aG, float aB) {
    // Writes the surface at once, past the renderer's queue. Channels are expected in 0..1 and
    // cut, not rounded: 0.5 gives 127.
    SDL_FillRect(mSurface, nullptr, SDL_MapRGBA(mSurface->format, static_cast<Uint8>(aR * 255), static_cast<Uint8>(aG * 255),
                                                static_cast<Uint8>(aB * 255), 255));
}

}  // namespace eng
