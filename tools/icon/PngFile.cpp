/*
 * Passes an RGBA image to libpng's simplified write API and turns a failure into a readable
 * message.
 */
#include "tools/icon/PngFile.h"

#include <png.h>

namespace tools {

bool WritePng(const eng::Image& aImage, const std::string& aPath, std::string& aError) {
    if (aImage.Empty()) {
        aError = "the picture is empty";
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(aImage.width);
    png.height = static_cast<png_uint_32>(aImage.height);
    png.format = PNG_FORMAT_RGBA;
    // The second 0, the row stride, means tightly packed rows: width * 4 bytes each, with no
    // padding.
    if (!png_image_write_to_file(&png, aPath.c_str(), 0, aImage.pixels.data(), 0, nullptr)) {
        aError = "cannot write '" + aPath + "': " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace tools
