/*
 * Streams pictures from a Linux video device through buffers shared with the driver. Open
 * negotiates a format, maps and queues the buffers and starts the stream; Read then takes the
 * newest filled buffer, turns it into RGBA and queues it again. Close undoes whatever Open got
 * done, so it serves both a normal end and a failure halfway. The functions at the end create
 * sources without opening them.
 */
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include "engine/backend/sdl/V4l2CameraSource.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/media/PictureFile.h"

namespace eng {
namespace {

// Repeats a call that a signal interrupted, so that EINTR is not taken for a device failure.
int Ioctl(int aFd, unsigned long aRequest, void* aArg) {
    int result;
    do result = ioctl(aFd, aRequest, aArg);
    while (result == -1 && errno == EINTR);
    return result;
}

std::uint8_t Clip(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

void YuyvToRgba(const unsigned char* aData, int aWidth, int aHeight, int aStride, Bitmap& aOut) {
    aOut.width = aWidth;
    aOut.height = aHeight;
    aOut.pixels.resize(static_cast<std::size_t>(aWidth) * static_cast<std::size_t>(aHeight) * 4);
    for (int y = 0; y < aHeight; ++y) {
        const unsigned char* in = aData + static_cast<std::size_t>(y) * static_cast<std::size_t>(aStride);
        std::uint8_t* out = aOut.At(0, y);
        // Four bytes hold two pixels as Y0 U Y1 V: each pixel has its own brightness, and both
        // share one colour pair.
        for (int x = 0; x < aWidth; x += 2, in += 4) {
            // BT.601 studio range, in fixed point.
            const int u = in[1] - 128, v = in[3] - 128;
            const int rv = 409 * v, guv = -100 * u - 208 * v, bu = 516 * u;
            // With an odd width the last group gives one pixel, which keeps the write inside the
            // row.
            for (int k = 0; k < 2 && x + k < aWidth; ++k, out += 4) {
                const int c = 298 * (in[k * 2] - 16);
                // The factors are scaled by 256, so adding 128 before the shift rounds to nearest.
                // With neutral colour (u = v = 0), brightness 16 gives 0, and 235 gives (298 * 219
                // + 128) >> 8 = 255.
                out[0] = Clip((c + rv + 128) >> 8);
                out[1] = Clip((c + guv + 128) >> 8);
                out[2] = Clip((c + bu + 128) >> 8);
                out[3] = 255;
            }
        }
    }
}

// Releases what Open has acquired so far and returns false, so each failing step can end with one
// return. The message is complete before Close makes system calls that could change errno.
bool V4l2CameraSource::Fail(const std::string& aWhat, std::string& aError) {
    aError = mDevice + ": " + aWhat;
    Close();
    return false;
}

bool V4l2CameraSource::Open(int aWidth, int aHeight, std::string& aError) {
    Close();
    // Read depends on O_NONBLOCK: with no filled buffer left, dequeuing reports EAGAIN instead of
    // waiting for the next frame.
    mFd = ::open(mDevice.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (mFd < 0) return Fail(errno == EBUSY ? "the camera is busy" : std::strerror(errno), aError);

    v4l2_capability caps{};
    if (Ioctl(mFd, VIDIOC_QUERYCAP, &caps) < 0) return Fail("not a V4L2 device (" + std::string(std::strerror(errno)) + ")", aError);
    // capabilities describes the whole device, which may have several nodes; device_caps, where
    // given, describes the node that was opened.
    const std::uint32_t device = (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
    if (!(device & V4L2_CAP_VIDEO_CAPTURE)) return Fail("not a camera (no video capture)", aError);
    if (!(device & V4L2_CAP_STREAMING)) return Fail("the camera cannot stream", aError);

    // YUYV first (no decoding cost), MJPEG where the camera only offers that at the size.
    v4l2_format format{};
    bool chosen = false;
    for (std::uint32_t pixel : {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_MJPEG}) {
        format = {};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        format.fmt.pix.width = static_cast<std::uint32_t>(aWidth > 0 ? aWidth : 1280);
        format.fmt.pix.height = static_cast<std::uint32_t>(aHeight > 0 ? aHeight : 720);
        format.fmt.pix.pixelformat = pixel;
        format.fmt.pix.field = V4L2_FIELD_ANY;
        // A driver may accept the request yet put another format in its place, so success alone is
        // not enough. The size can be adjusted in the same way, which is why it is read back
        // below.
        if (Ioctl(mFd, VIDIOC_S_FMT, &format) == 0 && format.fmt.pix.pixelformat == pixel) {
            chosen = true;
            break;
        }
    }
    if (!chosen) return Fail("unsupported picture format (neither YUYV nor MJPEG)", aError);
    mMjpeg = format.fmt.pix.pixelformat == V4L2_PIX_FMT_MJPEG;
    mWidth = static_cast<int>(format.fmt.pix.width);
    mHeight = static_cast<int>(format.fmt.pix.height);
    // A YUYV pixel takes two bytes, so a row 1280 wide has at least 2560; a larger stride from the
    // driver includes padding.
    mStride = std::max(static_cast<int>(format.fmt.pix.bytesperline), mWidth * 2);
    // The product is taken in 64 bits, so a huge size cannot overflow before it is compared.
    if (mWidth <= 0 || mHeight <= 0 || static_cast<std::int64_t>(mWidth) * mHeight > MAX_PICTURE_PIXELS)
        return Fail("the camera offers an unusable picture size", aError);

    v4l2_requestbuffers request{};
    request.count = 4;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    // The driver may grant another count than asked for. Two is the least that lets it fill one
    // buffer while Read holds the other.
    if (Ioctl(mFd, VIDIOC_REQBUFS, &request) < 0 || request.count < 2) return Fail("cannot get capture buffers", aError);
    for (std::uint32_t i = 0; i < request.count; ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (Ioctl(mFd, VIDIOC_QUERYBUF, &buffer) < 0) return Fail("cannot query a capture buffer", aError);
        void* start = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, mFd, buffer.m.offset);
        if (start == MAP_FAILED) return Fail("cannot map a capture buffer", aError);
        // Recorded before it is queued, so that Close also unmaps this buffer if queuing fails.
        mBuffers.push_back({start, buffer.length});
        if (Ioctl(mFd, VIDIOC_QBUF, &buffer) < 0) return Fail("cannot queue a capture buffer", aError);
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Ioctl(mFd, VIDIOC_STREAMON, &type) < 0) return Fail(std::string("cannot start streaming: ") + std::strerror(errno), aError);
    mStreaming = true;
    return true;
}

CameraSource::ReadResult V4l2CameraSource::Read(double, Bitmap& aPicture, std::string& aError) {
    if (mFd < 0) {
        aError = mDevice + ": not open";
        return ReadResult::Lost;
    }
    // Take the newest filled buffer; older ones go straight back to the driver.
    v4l2_buffer newest{};
    bool have = false;
    for (;;) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (Ioctl(mFd, VIDIOC_DQBUF, &buffer) < 0) {
            if (errno == EAGAIN) break;
            aError = mDevice + ": the camera stopped (" + std::strerror(errno) + ")";
            return ReadResult::Lost;
        }
        // With buffers 0, 1 and 2 filled, 0 and 1 are queued again unread and 2 is kept.
        if (have) Ioctl(mFd, VIDIOC_QBUF, &newest);
        newest = buffer;
        have = true;
    }
    if (!have) return ReadResult::NoChange;
    ReadResult result = ReadResult::NoChange;
    const auto* data = static_cast<const unsigned char*>(mBuffers[newest.index].start);
    // The byte count comes from the driver, so it is capped at the mapped length to keep reads
    // inside the buffer.
    const std::size_t used = std::min<std::size_t>(newest.bytesused, mBuffers[newest.index].length);
    if (mMjpeg) {
        std::string error;
        // A damaged frame is skipped; the next one usually reads.
        if (DecodeJpeg(data, used, aPicture, error)) result = ReadResult::NewPicture;
    } else if (used >= static_cast<std::size_t>(mStride) * static_cast<std::size_t>(mHeight)) {
        YuyvToRgba(data, mWidth, mHeight, mStride, aPicture);
        result = ReadResult::NewPicture;
    }
    // The buffer goes back only after the conversion, because the driver may overwrite it once
    // queued. Skipped frames are returned too, or the driver would run out of buffers.
    if (Ioctl(mFd, VIDIOC_QBUF, &newest) < 0) {
        aError = mDevice + ": the camera stopped (" + std::strerror(errno) + ")";
        return ReadResult::Lost;
    }
    return result;
}

// Does nothing when already closed, so Open, Fail and the destructor can call it in any state.
// Streaming stops before the buffers are unmapped, and the descriptor goes last because stopping
// needs it.
void V4l2CameraSource::Close() {
    if (mFd < 0) return;
    if (mStreaming) {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        Ioctl(mFd, VIDIOC_STREAMOFF, &type);
        mStreaming = false;
    }
    for (const Buffer& buffer : mBuffers) munmap(buffer.start, buffer.length);
    mBuffers.clear();
    ::close(mFd);
    mFd = -1;
}

std::unique_ptr<CameraSource> OpenV4l2Camera(const std::string& aDevice, std::string&) {
    // The result is not null even for a missing device; that error comes from the source's own
    // Open.
    return std::make_unique<V4l2CameraSource>(aDevice);  // it opens when the camera plays
}

std::unique_ptr<CameraSource> FirstWebcam() {
    std::error_code ec;
    // The error_code form keeps a failed lookup from throwing; it counts as no webcam.
    if (!std::filesystem::exists("/dev/video0", ec)) return nullptr;
    return std::make_unique<V4l2CameraSource>("/dev/video0");
}

}  // namespace eng
#endif
