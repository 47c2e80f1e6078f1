/*
 * Feeds the camera's pictures to the engine by polling: Open stores the wanted size, then each
 * Read checks for a lost stream, asks for a newer picture and has the page write it into the
 * caller's bitmap.
 */
#include "engine/backend/browser/BrowserCameraSource.h"

#include <algorithm>

#include "engine/backend/browser/BrowserPage.h"

namespace eng {

bool BrowserCameraSource::Open(int aWidth, int aHeight, std::string& aError) {
    if (!page::CameraOpen()) {
        aError = "this browser gives the page no camera";
        return false;
    }
    mWidth = aWidth;
    mHeight = aHeight;
    return true;
}

CameraSource::ReadResult BrowserCameraSource::Read(double, Bitmap& aPicture, std::string& aError) {
    if (page::CameraLost()) {
        aError = "the camera was refused or stopped";
        return ReadResult::Lost;
    }
    int width = 0, height = 0;
    if (!page::CameraNewPicture(width, height)) return ReadResult::NoChange;
    // The stream's picture, scaled down to fit the wanted size with its own proportions.
    if (mWidth > 0 && mHeight > 0 && (width > mWidth || height > mHeight)) {
        // The smaller ratio makes both sides fit: 1280x720 into 640x640 takes 0.5 and gives
        // 640x360. Pictures that already fit are not enlarged.
        const double scale = std::min(static_cast<double>(mWidth) / width, static_cast<double>(mHeight) / height);
        width = std::max(1, static_cast<int>(width * scale));
        height = std::max(1, static_cast<int>(height * scale));
    }
    // CameraCopy writes width * height * 4 bytes, so the bitmap must have this size first.
    if (aPicture.width != width || aPicture.height != height) aPicture = Bitmap(width, height);
    page::CameraCopy(aPicture.pixels.data(), width, height);
    return ReadResult::NewPicture;
}

void BrowserCameraSource::Close() { page::CameraClose(); }

}  // namespace eng
