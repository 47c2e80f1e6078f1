/*
 * Turns PNG and JPEG data into RGBA bitmaps, and bitmaps into PNG files or JPEG bytes. LoadPicture
 * reads a file and passes its bytes to DecodePicture, which picks the decoder by the leading
 * bytes, not by the file name. Both decoders check the size given in the header before they
 * allocate pixels. libjpeg errors leave by longjmp, so the two Into functions do the raw library
 * work while their callers hold the strings and vectors. Decoding and saving report failures in
 * aError; EncodeJpeg returns no bytes instead.
 */
#include "engine/media/PictureFile.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

namespace eng {
namespace {

// The 64-bit parameters keep the product from wrapping: 70000 x 70000 is 4,900,000,000, more than
// 32 bits hold.
bool SizeAllowed(std::int64_t aWidth, std::int64_t aHeight, std::string& aError) {
    if (aWidth <= 0 || aHeight <= 0) {
        aError = "the picture has no pixels";
        return false;
    }
    if (aWidth > MAX_PICTURE_SIDE || aHeight > MAX_PICTURE_SIDE || aWidth * aHeight > MAX_PICTURE_PIXELS) {
        aError = "the picture is too large (" + std::to_string(aWidth) + "x" + std::to_string(aHeight) +
                 "; at most " + std::to_string(MAX_PICTURE_SIDE) + " pixels a side and " +
                 std::to_string(MAX_PICTURE_PIXELS / 1'000'000) + " megapixels)";
        return false;
    }
    return true;
}

// Works in two steps: the begin call reads only the header, which gives the size to check, and the
// finish call decodes straight into the bitmap.
std::optional<Bitmap> DecodePng(const std::uint8_t* aData, std::size_t aSize, std::string& aError) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, aData, aSize)) {
        aError = std::string("unreadable PNG: ") + png.message;
        return std::nullopt;
    }
    if (!SizeAllowed(png.width, png.height, aError)) {
        // The begin call left decoder state behind that the finish call would have released;
        // leaving early has to free it.
        png_image_free(&png);
        return std::nullopt;
    }
    // Asking for RGBA makes libpng convert grey, palette and 16-bit files. The row stride of 0
    // below means tightly packed rows, which is how Bitmap stores them.
    png.format = PNG_FORMAT_RGBA;
    Bitmap image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        aError = std::string("unreadable PNG: ") + png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

// The manager has to stay the first member: libjpeg only knows a pointer to it, and the callbacks
// cast that pointer back to the whole struct.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    char refusal[JMSG_LENGTH_MAX];  // why a file that reads was refused (too many scans), else empty
};

extern "C" void OnJpegError(j_common_ptr aInfo) {
    auto* error = reinterpret_cast<JpegError*>(aInfo->err);
    (*aInfo->err->format_message)(aInfo, error->message);
    // libjpeg does not expect error_exit to return, and its default one ends the process. The jump
    // lands in the setjmp branch of the function that was decoding or encoding.
    std::longjmp(error->jump, 1);
}

extern "C" void OnJpegMessage(j_common_ptr, int) {}  // warnings (a truncated file) are not printed

// Called as the decoder takes in each row of blocks: stops a file with too many scans.
extern "C" void OnJpegProgress(j_common_ptr aInfo) {
    // A progressive JPEG can go over the whole picture again in each scan, so a small file with
    // very many scans would take long to decode even within the pixel limit.
    const int scan = reinterpret_cast<j_decompress_ptr>(aInfo)->input_scan_number;
    if (scan <= MAX_JPEG_SCANS) return;
    auto* error = reinterpret_cast<JpegError*>(aInfo->err);
    std::snprintf(error->refusal, sizeof error->refusal, "the JPEG has more than %d scans (damaged, or made to be slow to decode)", MAX_JPEG_SCANS);
    std::longjmp(error->jump, 1);
}

// Kept free of C++ objects with destructors between setjmp and longjmp.
bool DecodeJpegInto(const std::uint8_t* aData, std::size_t aSize, Bitmap& aOut, char* aMessage, std::size_t aMessageSize) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.emit_message = OnJpegMessage;
    error.message[0] = 0;
    error.refusal[0] = 0;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = OnJpegProgress;
    // Set before the first library call that can fail. setjmp gives 0 now and 1 when a callback
    // jumps back, so this branch is the shared exit for errors raised further down.
    if (setjmp(error.jump)) {
        // Checked first because the progress callback jumps without a libjpeg error, so the
        // library's message does not describe the refusal.
        if (error.refusal[0])
            std::snprintf(aMessage, aMessageSize, "%s", error.refusal);
        else if (error.manager.msg_code == JERR_NO_BACKING_STORE)  // what libjpeg says past max_memory_to_use
            std::snprintf(aMessage, aMessageSize, "the JPEG needs more than %ld MiB of memory to decode", MAX_JPEG_DECODER_MEMORY >> 20);
        else
            std::snprintf(aMessage, aMessageSize, "unreadable JPEG: %s", error.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // Has to follow the create call, which clears the struct apart from its error manager and
    // client data, and which also makes the memory manager used on the next line.
    info.progress = &progress;
    info.mem->max_memory_to_use = MAX_JPEG_DECODER_MEMORY;
    jpeg_mem_src(&info, aData, static_cast<unsigned long>(aSize));
    jpeg_read_header(&info, TRUE);
    const std::int64_t w = info.image_width, h = info.image_height;
    // The header is enough for this check, so an oversized picture is turned away before
    // decompression starts and before the pixels are allocated.
    if (w <= 0 || h <= 0 || w > MAX_PICTURE_SIDE || h > MAX_PICTURE_SIDE || w * h > MAX_PICTURE_PIXELS) {
        std::snprintf(aMessage, aMessageSize, "the picture is too large (%lldx%lld; at most %d pixels a side and %lld megapixels)",
                      static_cast<long long>(w), static_cast<long long>(h), MAX_PICTURE_SIDE,
                      static_cast<long long>(MAX_PICTURE_PIXELS / 1'000'000));
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        // libjpeg's own words here ("Unsupported color conversion request") name no cause.
        std::snprintf(aMessage, aMessageSize,
                      "a CMYK JPEG (colours for print) cannot be read; save the picture as an RGB JPEG or a PNG");
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Set after the header is read, which picks a default output format, and before decompression
    // starts. This libjpeg-turbo format writes four bytes a pixel with opaque alpha, matching
    // Bitmap.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    aOut.width = static_cast<int>(info.output_width);
    aOut.height = static_cast<int>(info.output_height);
    aOut.pixels.resize(static_cast<std::size_t>(aOut.width) * static_cast<std::size_t>(aOut.height) * 4);
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines advances output_scanline, which moves the row along: at width 100,
        // scanline 2 starts at byte 2 * 100 * 4 = 800.
        JSAMPROW row = aOut.pixels.data() + static_cast<std::size_t>(info.output_scanline) * static_cast<std::size_t>(aOut.width) * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Kept free of C++ objects with destructors between setjmp and longjmp.
bool EncodeJpegInto(const Bitmap& aImage, int aQuality, unsigned char** aBuffer, unsigned long* aSize) {
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.emit_message = OnJpegMessage;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // With a null buffer coming in, libjpeg allocates the output itself and enlarges it as needed;
    // the caller frees it.
    jpeg_mem_dest(&info, aBuffer, aSize);
    info.image_width = static_cast<JDIMENSION>(aImage.width);
    info.image_height = static_cast<JDIMENSION>(aImage.height);
    info.input_components = 4;
    // The fourth byte of each pixel is skipped, as JPEG has no alpha. The colour space has to be
    // set before jpeg_set_defaults, which derives its settings from it.
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, aQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The cast only satisfies libjpeg's non-const row type; the encoder reads the row.
        JSAMPROW row = const_cast<JSAMPROW>(aImage.At(0, static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

// An empty result means that there is no JPEG, either because the picture was empty or because
// encoding failed. Quality is clamped, so 0 becomes 1 and 150 becomes 100.
std::vector<std::uint8_t> EncodeJpeg(const Bitmap& aImage, int aQuality) {
    if (aImage.Empty()) return {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = EncodeJpegInto(aImage, std::clamp(aQuality, 1, 100), &buffer, &size);
    std::vector<std::uint8_t> bytes;
    if (ok && buffer) bytes.assign(buffer, buffer + size);
    // The buffer comes from libjpeg's malloc, so it needs free, not delete.
    std::free(buffer);
    return bytes;
}

bool DecodeJpeg(const std::uint8_t* aData, std::size_t aSize, Bitmap& aOut, std::string& aError) {
    char message[JMSG_LENGTH_MAX + 128];
    if (!DecodeJpegInto(aData, aSize, aOut, message, sizeof message)) {
        aError = message;
        // An error part way through leaves a sized, half-filled bitmap, so it is cleared.
        aOut = Bitmap();
        return false;
    }
    return true;
}

std::optional<Bitmap> DecodePicture(const std::uint8_t* aData, std::size_t aSize, std::string& aError) {
    static const std::uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is tested before the bytes in both checks, so short or empty input is not read
    // past its end.
    if (aSize >= 8 && std::memcmp(aData, PNG_SIGNATURE, 8) == 0) return DecodePng(aData, aSize, aError);
    if (aSize >= 3 && aData[0] == 0xff && aData[1] == 0xd8 && aData[2] == 0xff) {
        Bitmap image;
        if (!DecodeJpeg(aData, aSize, image, aError)) return std::nullopt;
        return image;
    }
    aError = aSize == 0 ? "the file is empty" : "not a PNG or JPEG picture";
    return std::nullopt;
}

std::optional<Bitmap> LoadPicture(const std::string& aPath, std::string& aError) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(aPath, ec);
    if (ec) {
        aError = "cannot read " + aPath + ": " + ec.message();
        return std::nullopt;
    }
    // A compressed picture within the pixel limit is far smaller than this.
    if (size > static_cast<std::uintmax_t>(MAX_PICTURE_PIXELS) * 4) {
        aError = aPath + ": the file is too large for a picture";
        return std::nullopt;
    }
    std::ifstream in(aPath, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The file may have become shorter since its size was taken; only the bytes that arrived are
    // decoded.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // A short read sets eof and goes on to the decoder. A file that did not open fails without eof
    // and stops here.
    if (!in && !in.eof()) {
        aError = "cannot read " + aPath;
        return std::nullopt;
    }
    std::string error;
    auto image = DecodePicture(bytes.data(), bytes.size(), error);
    if (!image) aError = aPath + ": " + error;
    return image;
}

// Writes to a temporary name beside the target and renames it when complete, so a failed write
// leaves an existing picture as it was.
bool SavePng(const Bitmap& aImage, const std::string& aPath, std::string& aError) {
    if (aImage.Empty()) {
        aError = "an empty picture cannot be written";
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(aImage.width);
    png.height = static_cast<png_uint_32>(aImage.height);
    png.format = PNG_FORMAT_RGBA;
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(aPath).parent_path();
    // The error code is not looked at here: if the folder is still missing, the write below fails
    // and reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    const std::string temporary = aPath + ".tmp";
    if (!png_image_write_to_file(&png, temporary.c_str(), 0, aImage.pixels.data(), 0, nullptr)) {
        aError = "cannot write " + aPath + ": " + png.message;
        std::remove(temporary.c_str());
        return false;
    }
    std::filesystem::rename(temporary, aPath, ec);
    if (ec) {
        aError = "cannot write " + aPath + ": " + ec.message();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
