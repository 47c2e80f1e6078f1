#pragma once
// A station's sky on the shipped content, drawn on the off-screen target.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/media/PictureFile.h"
#include "engine/backend/sdl/SoftwareTarget.h"
#include "engine/device/SimulatedPhone.h"
#include "engine/media/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "tests/game/sky/SkyTestSupport.h"
#include "tests/support/StationSky.h"

namespace skytest {

struct SkyRender : SkyWorld {
    eng::Renderer* renderer = nullptr;
    std::unique_ptr<eng::SoftwareTarget> target;

    // The sky scene with aStation's sky (none for an empty name), aWidth x aHeight pixels.
    SkyRender(const std::string& aName, const std::string& aStation, int aWidth = 270, int aHeight = 480)
        : SkyWorld(aName) {
        renderer = &world->Add<eng::Renderer>({eng::FramePhase::Render}, *world);
        renderer->Pictures().SetFileLoader(&eng::LoadPicture);
        world->GetUi().SetScreenSize({static_cast<float>(aWidth), static_cast<float>(aHeight)});
        std::string error;
        target = eng::SoftwareTarget::Create(aWidth, aHeight, renderer->Pictures(), error);
        EXPECT_NE(target, nullptr) << error;
        testsupport::OpenStationSky(*world, aStation);
        world->Frame();
    }

    // Turns the phone at once and runs a few frames so the camera follows.
    void Look(float aElevation, float aBearing, int aFrames = 3) {
        world->GetSimulatedPhone().LookAt(aElevation, aBearing, 0);
        for (int i = 0; i < aFrames; ++i) world->Frame();
    }

    eng::Bitmap Draw() {
        eng::Bitmap picture;
        std::string error;
        if (!target) return picture;
        target->Draw(renderer->BuildFrame(target->Size()));
        EXPECT_TRUE(target->ReadPixels(picture, error)) << error;
        return picture;
    }
};

// The mean colour of a square of pixels around (x, y), as 0..255 floats.
struct Rgb {
    float r, g, b;
};
inline Rgb MeanAround(const eng::Bitmap& aImage, int aX, int aY, int aRadius = 3) {
    Rgb sum{0, 0, 0};
    int n = 0;
    for (int y = aY - aRadius; y <= aY + aRadius; ++y)
        for (int x = aX - aRadius; x <= aX + aRadius; ++x) {
            if (x < 0 || y < 0 || x >= aImage.width || y >= aImage.height) continue;
            const std::uint8_t* p = aImage.At(x, y);
            sum.r += p[0], sum.g += p[1], sum.b += p[2];
            ++n;
        }
    return n ? Rgb{sum.r / n, sum.g / n, sum.b / n} : sum;
}

}  // namespace skytest
