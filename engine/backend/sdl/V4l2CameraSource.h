#pragma once
// A Linux webcam through V4L2 (memory-mapped streaming), YUYV or MJPEG
// converted to RGBA: the desktop's cameras (v4l2:DEVICE). Linux only: the
// browser build leaves it out.
#include <memory>
#include <string>
#include <vector>

#include "engine/media/CameraSource.h"

namespace eng {

class V4l2CameraSource : public CameraSource {
public:
    explicit V4l2CameraSource(std::string aDevice) : mDevice(std::move(aDevice)) {}
    ~V4l2CameraSource() override { Close(); }
    std::string Name() const override { return "v4l2:" + mDevice; }
    bool Open(int aWidth, int aHeight, std::string& aError) override;
    ReadResult Read(double aTime, Bitmap& aPicture, std::string& aError) override;
    void Close() override;

private:
    struct Buffer {
        void* start = nullptr;
        std::size_t length = 0;
    };
    bool Fail(const std::string& aWhat, std::string& aError);

    std::string mDevice;
    int mFd = -1;
    bool mStreaming = false;
    bool mMjpeg = false;
    int mWidth = 0, mHeight = 0, mStride = 0;
    std::vector<Buffer> mBuffers;
};

// Converts packed YUYV 4:2:2 (aStride bytes a row) to RGBA.
void YuyvToRgba(const unsigned char* aData, int aWidth, int aHeight, int aStride, Bitmap& aOut);

// The camera opener of the desktop's backends (DeviceCamera::SetDeviceOpener).
std::unique_ptr<CameraSource> OpenV4l2Camera(const std::string& aDevice, std::string& aError);
// The first webcam ("/dev/video0") when there is one; null otherwise.
std::unique_ptr<CameraSource> FirstWebcam();

}  // namespace eng
