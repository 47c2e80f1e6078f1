/*
 * Moves pictures between files and the engine's RGBA images through SDL surfaces. Loading converts
 * whatever format the file had and copies the rows out; saving lends the image's own pixels to a
 * surface for the time of the write.
 */
#include "engine/backend/sdl/SdlPictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>

#include "engine/media/Image.h"
#include "engine/media/PictureLibrary.h"

namespace eng {

std::optional<Image> LoadPictureFile(const std::string& aPath, std::string& aError) {
    SDL_Surface* loaded = IMG_Load(aPath.c_str());
    if (!loaded) {
        aError = "cannot read the picture " + aPath + ": " + IMG_GetError();
        return std::nullopt;
    }
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine. The first surface is
    // freed before the check, so neither outcome leaks it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        aError = "cannot convert the picture " + aPath + ": " + SDL_GetError();
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than width * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.At(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

void InstallPictureFileLoader(PictureLibrary& aLibrary) { aLibrary.SetFileLoader(&LoadPictureFile); }

bool SavePng(const Image& aImage, const std::string& aPath, std::string& aError) {
    if (aImage.Empty()) {
        aError = "nothing to write to " + aPath + ": the picture is empty";
        return false;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(aPath).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // The surface borrows the pixels without copying them, so aImage must live until it is freed;
    // freeing it leaves the pixels alone. The const_cast only satisfies SDL's signature, as
    // writing a PNG just reads them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(aImage.pixels.data()), aImage.width,
                                                              aImage.height, 32, aImage.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        aError = std::string("cannot prepare the picture: ") + SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, aPath.c_str()) == 0;
    if (!ok) aError = "cannot write " + aPath + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace eng
