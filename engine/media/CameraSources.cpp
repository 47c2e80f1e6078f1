// The sources that do not need a device: pictures from files, and the
// synthetic code picture.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/media/CameraSource.h"
#include "engine/media/QrScene.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// One picture file, delivered once: a still camera. It is decoded off the
// main thread; an unreadable file is lost before its first picture.
class StillPictureSource : public CameraSource {
public:
    explicit StillPictureSource(std::string aPath) : mPath(std::move(aPath)) {}
    std::string Name() const override { return "picture " + mPath; }
    void SetWaitForPictures(bool aWait) override { mWait = aWait; }
    bool Open(int, int, std::string&) override {
        mLoader = std::make_unique<PictureLoader>();
        mLoader->Request(mPath);
        return true;
    }
    ReadResult Read(double, Bitmap& aPicture, std::string& aError) override {
        if (!mLoader) return ReadResult::NoChange;
        auto loaded = mLoader->Take(mWait);
        if (!loaded) return ReadResult::NoChange;
        mLoader.reset();
        if (!loaded->picture) {
            aError = loaded->error;
            return ReadResult::Lost;
        }
        aPicture = std::move(*loaded->picture);
        return ReadResult::NewPicture;
    }
    void Close() override { mLoader.reset(); }

private:
    std::string mPath;
    std::unique_ptr<PictureLoader> mLoader;  // while the picture is not yet delivered
    bool mWait = false;
};

// The pictures of a folder in name order, one every interval, round and round;
// a file that cannot be read is reported once and skipped. Each is decoded off
// the main thread, the next one while the current one shows, and kept for the
// next rounds while the kept pictures fit a budget (beyond it they are decoded
// again each round). A picture that is late keeps the previous one on.
class PictureFolderSource : public CameraSource {
public:
    static constexpr std::size_t KEPT_BYTES = 256u << 20;

    PictureFolderSource(std::string aFolder, double aInterval, PictureLoader::LoadFunction aLoad)
        : mFolder(std::move(aFolder)), mInterval(aInterval), mLoad(std::move(aLoad)) {}
    std::string Name() const override { return "folder " + mFolder; }
    void SetWaitForPictures(bool aWait) override { mWait = aWait; }
    bool Open(int, int, std::string& aError) override {
        std::vector<std::string> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(mFolder, ec)) {
            std::string extension = entry.path().extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (entry.is_regular_file() && (extension == ".png" || extension == ".jpg" || extension == ".jpeg"))
                files.push_back(entry.path().string());
        }
        if (ec) {
            aError = "cannot read the folder " + mFolder + ": " + ec.message();
            return false;
        }
        if (files.empty()) {
            aError = "the folder " + mFolder + " holds no PNG or JPEG pictures";
            return false;
        }
        std::sort(files.begin(), files.end());
        mFiles.assign(files.size(), {});
        for (std::size_t i = 0; i < files.size(); ++i) mFiles[i].path = std::move(files[i]);
        mKeptBytes = 0;
        mShown = -1;
        mDue = false;
        mNext = 0;
        mLoader = std::make_unique<PictureLoader>(mLoad);
        return true;
    }
    ReadResult Read(double aTime, Bitmap& aPicture, std::string& aError) override {
        const long slot = static_cast<long>(aTime / mInterval);
        if (slot != mShown) {
            mShown = slot;
            mDue = true;
        }
        // Decodes are taken only when a picture is due, so that what they log
        // lands on the same frame in every headless run.
        if (!mDue) return ReadResult::NoChange;
        for (;;) {
            TakeLoaded(false);
            if (!SkipBad()) {
                aError = "no picture of the folder " + mFolder + " can be read";
                return ReadResult::Lost;
            }
            File& next = mFiles[mNext];
            if (next.picture) {
                if (next.kept) {
                    aPicture = *next.picture;
                } else {
                    aPicture = std::move(*next.picture);
                    next.picture.reset();
                }
                mDue = false;
                mNext = (mNext + 1) % mFiles.size();
                SkipBad();
                RequestNext();  // decoded while this one shows
                return ReadResult::NewPicture;
            }
            RequestNext();
            if (!mWait) return ReadResult::NoChange;
            TakeLoaded(true);
        }
    }
    void Close() override {
        mLoader.reset();
        mFiles.clear();
    }

private:
    struct File {
        std::string path;
        std::optional<Bitmap> picture;  // decoded, not yet shown or kept
        bool kept = false;              // the picture stays for the next rounds
        bool bad = false;               // unreadable: reported and skipped
    };

    // Moves mNext past unreadable files; false when every file is unreadable.
    bool SkipBad() {
        for (std::size_t tried = 0; tried < mFiles.size(); ++tried, mNext = (mNext + 1) % mFiles.size())
            if (!mFiles[mNext].bad) return true;
        return false;
    }
    // Asks for the next picture to show when it is not there yet (the loader
    // only ever works on that one).
    void RequestNext() {
        File& next = mFiles[mNext];
        if (!next.bad && !next.picture && !mLoader->HasRequest() && mLoader->Request(next.path)) mLoading = mNext;
    }
    void TakeLoaded(bool aWait) {
        auto loaded = mLoader->Take(aWait);
        if (!loaded) return;
        File& file = mFiles[mLoading];
        if (!loaded->picture) {
            Log::Warning("Camera: skipping " + loaded->error);
            file.bad = true;
            return;
        }
        const std::size_t bytes = loaded->picture->pixels.size();
        file.kept = mKeptBytes + bytes <= KEPT_BYTES;
        if (file.kept) mKeptBytes += bytes;
        file.picture = std::move(loaded->picture);
    }

    std::string mFolder;
    double mInterval;
    PictureLoader::LoadFunction mLoad;
    std::vector<File> mFiles;
    std::unique_ptr<PictureLoader> mLoader;
    std::size_t mKeptBytes = 0;
    long mShown = -1;          // the interval of the last picture asked for
    bool mDue = false;         // a new picture is due: shown as soon as it is decoded
    std::size_t mNext = 0;     // the file shown next
    std::size_t mLoading = 0;  // the file the loader works on
    bool mWait = false;
};

// A code held in front of the camera: the same scene every frame, at the
// requested size (1280x720 by default), a new frame at 30 a second.
class SyntheticQrSource : public CameraSource {
public:
    SyntheticQrSource(std::string aText, std::uint32_t aSeed) : mText(std::move(aText)), mSeed(aSeed) {}
    std::string Name() const override { return "synthetic code"; }
    bool Open(int aWidth, int aHeight, std::string& aError) override {
        // Encoding and drawing happen once, here; Read only copies the finished picture. Text that
        // cannot be encoded makes Open fail.
        auto code = EncodeQr(mText, SCREEN_QR_ERROR_CORRECTION, aError);
        if (!code) return false;
        QrSceneOptions options;
        // A landscape sensor, as phones have, whatever the screen asks for.
        options.width = std::clamp(std::max(aWidth, aHeight), 320, 1920);
        // The longer side becomes the width, so a request for 720x1280 gives 1280x720. The sides
        // are clamped separately, which can change the proportions: 4000x1000 gives 1920x1000.
        options.height = std::clamp(std::min(aWidth, aHeight), 240, 1080);
        // Without this, a request of 0x0 would end up at the lower limits, 320x240.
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
        // Time 0.05 gives frame 1. Each new frame number counts as a new picture although the
        // pixels are the same, so the reader sees a running camera.
        const long frame = static_cast<long>(aTime * 30);
        if (frame == mLastFrame) return ReadResult::NoChange;
        mLastFrame = frame;
        // A copy, because mPicture has to serve the following frames as well.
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
    if (fs::is_directory(aSpec, ec)) return MakePictureFolderSource(aSpec, 1.0);
    if (fs::is_regular_file(aSpec, ec)) return std::make_unique<StillPictureSource>(aSpec);
    aError = "no such picture, folder or v4l2:DEVICE: " + aSpec;
    return nullptr;
}

std::unique_ptr<CameraSource> MakePictureFolderSource(const std::string& aFolder, double aInterval, PictureLoader::LoadFunction aLoad) {
    return std::make_unique<PictureFolderSource>(aFolder, aInterval, std::move(aLoad));
}

// Takes no error string: text that cannot be encoded is reported by Open.
std::unique_ptr<CameraSource> MakeSyntheticQrSource(const std::string& aText, std::uint32_t aSeed) {
    return std::make_unique<SyntheticQrSource>(aText, aSeed);
}

}  // namespace eng
