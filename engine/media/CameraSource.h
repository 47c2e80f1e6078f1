#pragma once
// Where the device camera's pictures come from: a webcam, a picture file, a
// folder of pictures, a synthetic code picture. The camera opens a source when
// it plays and reads it once a frame.
#include <functional>
#include <memory>
#include <string>

#include "engine/media/Bitmap.h"
#include "engine/media/PictureLoader.h"

namespace eng {

class CameraSource {
public:
    enum class ReadResult { NewPicture, NoChange, Lost };

    virtual ~CameraSource() = default;
    // What the source is, for log lines ("v4l2:/dev/video0", "picture a.png").
    [[nodiscard]] virtual std::string Name() const = 0;
    // Starts delivering pictures, close to the requested size where the source
    // can choose; false with the reason in aError.
    virtual bool Open(int aWidth, int aHeight, std::string& aError) = 0;
    // Puts a newer picture into aPicture when there is one (aTime: seconds of
    // real time since the camera started). Lost: the source is gone (a webcam
    // unplugged), with the reason in aError.
    virtual ReadResult Read(double aTime, Bitmap& aPicture, std::string& aError) = 0;
    virtual void Close() = 0;
    // Deterministic runs (headless): a source that decodes pictures off the
    // main thread waits for each one, so it lands on the same frame every run.
    virtual void SetWaitForPictures(bool) {}
};

// Opens one of the platform's cameras by device name ("/dev/video0"); null with aError.
using CameraDeviceOpener = std::function<std::unique_ptr<CameraSource>(const std::string& aDevice, std::string& aError)>;

// A source from a command-line or script word: "v4l2:DEVICE" (through
// aDevices, the platform's; empty: this platform has none), a folder (its
// pictures in turn), or a picture file. Null with aError when the word names
// nothing usable.
[[nodiscard]] std::unique_ptr<CameraSource> MakeCameraSource(const std::string& aSpec, const CameraDeviceOpener& aDevices,
                                                             std::string& aError);
// The pictures of a folder in name order, one every aInterval seconds, round
// and round, decoded off the main thread by aLoad (LoadPicture when empty) and
// kept for the next rounds as far as a memory budget allows.
[[nodiscard]] std::unique_ptr<CameraSource> MakePictureFolderSource(const std::string& aFolder, double aInterval,
                                                                    PictureLoader::LoadFunction aLoad = {});
// A still picture of a QR code of aText in a camera-like scene.
[[nodiscard]] std::unique_ptr<CameraSource> MakeSyntheticQrSource(const std::string& aText, std::uint32_t aSeed = 1);

}  // namespace eng
