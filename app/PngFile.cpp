/*
 * Checks the picture, opens the file, then hands libpng one pointer per row of the caller's
 * pixels, so nothing is copied. The file closes itself on every return, while the libpng structs
 * have to be destroyed by hand on each path.
 */
#include "app/PngFile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <png.h>

namespace app {

bool WritePng(const std::string& aPath, const eng::Image& aImage, std::string& aError) {
    if (aImage.Empty()) {
        aError = aPath + ": the picture is empty";
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(aPath.c_str(), "wb"), &std::fclose);
    if (!file) {
        aError = aPath + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        aError = aPath + ": out of memory";
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(aImage.height));
    for (int y = 0; y < aImage.height; ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(aImage.At(0, y));
    // libpng reports errors by jumping back here, so this stands before the first call that
    // writes. The rows vector is built earlier, so no jump skips its construction or destruction.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        aError = aPath + ": writing failed";
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(aImage.width), static_cast<png_uint_32>(aImage.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may first meet a full disk here; the fclose in the file's deleter has its
    // result dropped.
    if (std::fflush(file.get()) != 0) {
        aError = aPath + ": writing failed (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

}  // namespace app
