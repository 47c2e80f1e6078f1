#pragma once
// The phone's camera in the browser: the page's getUserMedia stream, its
// newest picture copied each frame at the size the camera asked for.
#include "engine/media/CameraSource.h"

namespace eng {

class BrowserCameraSource final : public CameraSource {
public:
    [[nodiscard]] std::string Name() const override { return "browser camera"; }
    bool Open(int aWidth, int aHeight, std::string& aError) override;
    ReadResult Read(double aTime, Bitmap& aPicture, std::string& aError) override;
    void Close() override;

private:
    int mWidth = 0;  // the wanted size; 0 keeps the stream's own
    int mHeight = 0;
};

}  // namespace eng
