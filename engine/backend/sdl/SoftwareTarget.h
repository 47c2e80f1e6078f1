#pragma once
// An off-screen target: SDL's software renderer drawing into a picture in
// memory, for headless screenshots and pixel tests. It post-processes (the
// edge filter).
#include <memory>
#include <string>

#include "engine/render/RenderTarget.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace eng {

class PictureLibrary;
class SdlRasterizer;

class SoftwareTarget : public RenderTarget {
public:
    // Null with the reason when the surface or the font cannot be made.
    static std::unique_ptr<SoftwareTarget> Create(int aWidth, int aHeight, PictureLibrary& aPictures, std::string& aError);
    ~SoftwareTarget() override;

    [[nodiscard]] Vector2 Size() const override;
    void Draw(const DrawList& aList) override;
    bool ReadPixels(Bitmap& aOut, std::string& aError) override;
    [[nodiscard]] bool SupportsImageEffects() const override { return true; }

    // The rasteriser drawing here (its caches and their budget).
    [[nodiscard]] SdlRasterizer& Rasterizer() { return *mRasterizer; }

    // Fills the whole picture with one colour (the benchmark's baseline).
    void Fill(float aR, float aG, float aB);

private:
    SoftwareTarget() = default;
    SDL_Surface* mSurface = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    std::unique_ptr<SdlRasterizer> mRasterizer;
};

}  // namespace eng
