// The sources that do not need a device: pictures from files, and the
// synthetic code picture.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/media/CameraSource.h"
#include "engine/media/PictureFile.h"
#include "engine/media/QrScene.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// One picture file, delivered once: a still camera.
class StillPictureSource : public CameraSource {
public:
    explicit StillPictureSource(std::string aPath) : mPath(std::move(aPath)) {}
    std::string Name() const override { return "picture " + mPath; }
    bool Open(int, int, std::string& aError) override {
        auto picture = LoadPicture(mPath, aError);
        if (!picture) return false;
        mPicture = std::move(*picture);
        mDelivered = false;
        return true;
    }
    ReadResult Read(double, Bitmap& aPicture, std::string&) override {
        if (mDelivered) return ReadResult::NoChange;
        mDelivered = true;
        aPicture = mPicture;
        return ReadResult::NewPicture;
    }
    void Close() override { mPicture = Bitmap(); }

private:
    std::string mPath;
    Bitmap mPicture;
    bool mDelivered = false;
};

// The pictures of a folder in name order, one every interval, round and round;
// a file that cannot be read is reported once and skipped.
class PictureFolderSource : public CameraSource {
public:
    PictureFolderSource(std::string aFolder, double aInterval) : mFolder(std::move(aFolder)), mInterval(aInterval) {}
    std::string Name() const override { return "folder " + mFolder; }
    bool Open(int, int, std::string& aError) override {
        mFiles.clear();
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(mFolder, ec)) {
            std::string extension = entry.path().extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (entry.is_regular_file() && (extension == ".png" || extension == ".jpg" || extension == ".jpeg"))
                mFiles.push_back(entry.path().string());
        }
        if (ec) {
            aError = "cannot read the folder " + mFolder + ": " + ec.message();
            return false;
        }
        if (mFiles.empty()) {
            aError = "the folder " + mFolder + " holds no PNG or JPEG pictures";
            return false;
        }
        std::sort(mFiles.begin(), mFiles.end());
        mBad.assign(mFiles.size(), false);
        mShown = -1;
        mNext = 0;
        return true;
    }
    ReadResult Read(double aTime, Bitmap& aPicture, std::string& aError) override {
        const long slot = static_cast<long>(aTime / mInterval);
        if (slot == mShown) return ReadResult::NoChange;
        mShown = slot;
        for (std::size_t tried = 0; tried < mFiles.size(); ++tried) {
            const std::size_t index = mNext;
            mNext = (mNext + 1) % mFiles.size();
            if (mBad[index]) continue;
            std::string error;
            if (auto picture = LoadPicture(mFiles[index], error)) {
                aPicture = std::move(*picture);
                return ReadResult::NewPicture;
            }
            Log::Warning("Camera: skipping " + error);
            mBad[index] = true;
        }
        aError = "no picture of the folder " + mFolder + " can be read";
        return ReadResult::Lost;
    }
    void Close() override {}

private:
    std::string mFolder;
    double mInterval;
    std::vector<std::string> mFiles;
    std::vector<bool> mBad;
    long mShown = -1;
    std::size_t mNext = 0;  // the file shown next
};

// A code held in front of the camera: the same scene every frame, at the
// requested size (1280x720 by default), a new frame at 30 a second.
class SyntheticQrSource : public CameraSource {
public:
    SyntheticQrSource(std::string aText, std::uint32_t aSeed) : mText(std::move(aText)), mSeed(aSeed) {}
    std::string Name() const override { return "synthetic code"; }
    bool Open(int aWidth, int aHeight, std::string& aError) override {
        auto code = EncodeQr(mText, SCREEN_QR_ERROR_CORRECTION, aError);
        if (!code) return false;
        QrSceneOptions options;
        // A landscape sensor, as phones have, whatever the screen asks for.
        options.width = std::clamp(std::max(aWidth, aHeight), 320, 1920);
        options.height = std::clamp(std::min(aWidth, aHeight), 240, 1080);
        if (aWidth <= 0 || aHeight <= 0) {
            options.width = 1280;
            options.height = 720;
        }
        options.codeSize = 0.55f;
        options.rotation = 6;
        options.perspective = 0.08f;
        options.noise = 4;
        options.seed = mSeed;
        mPicture = MakeQrScene(*code, options);
        mLastFrame = -1;
        return true;
    }
    ReadResult Read(double aTime, Bitmap& aPicture, std::string&) override {
        const long frame = static_cast<long>(aTime * 30);
        if (frame == mLastFrame) return ReadResult::NoChange;
        mLastFrame = frame;
        aPicture = mPicture;
        return ReadResult::NewPicture;
    }
    void Close() override {}

private:
    std::string mText;
    std::uint32_t mSeed;
    Bitmap mPicture;
    long mLastFrame = -1;
};

}  // namespace

std::unique_ptr<CameraSource> MakeCameraSource(const std::string& aSpec, const CameraDeviceOpener& aDevices,
                                               std::string& aError) {
    if (aSpec.rfind("v4l2:", 0) == 0) {
        if (aSpec.size() == 5) {
            aError = "v4l2: needs a device node, e.g. v4l2:/dev/video0";
            return nullptr;
        }
        if (!aDevices) {
            aError = "this platform has no V4L2 cameras";
            return nullptr;
        }
        return aDevices(aSpec.substr(5), aError);
    }
    std::error_code ec;
    if (fs::is_directory(aSpec, ec)) return std::make_unique<PictureFolderSource>(aSpec, 1.0);
    if (fs::is_regular_file(aSpec, ec)) return std::make_unique<StillPictureSource>(aSpec);
    aError = "no such picture, folder or v4l2:DEVICE: " + aSpec;
    return nullptr;
}

std::unique_ptr<CameraSource> MakeSyntheticQrSource(const std::string& aText, std::uint32_t aSeed) {
    return std::make_unique<SyntheticQrSource>(aText, aSeed);
}

}  // namespace eng
