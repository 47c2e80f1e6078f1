#pragma once
// The pictures the QR readers work on: 8-bit luminance, one byte a pixel, and
// the second looks taken when a plain read finds nothing. Shared by the
// desktop's reader and the page's (which reads a stretched picture made here).
#include <vector>

#include "engine/media/Bitmap.h"

namespace eng {

// The picture as 8-bit luminance, one byte a pixel (what the readers work on).
void ToLuminance(const Bitmap& aImage, std::vector<unsigned char>& aOut);

// Each pixel's distance from its neighbourhood's mean, in units of the
// neighbourhood's spread, around mid grey: a faint print's few grey levels and
// a glare-washed part of a screen come out at full contrast.
void StretchLocalContrast(const std::vector<unsigned char>& aIn, int aWidth, int aHeight, std::vector<unsigned char>& aOut);

// The picture at half its size (width / 2 x height / 2), each 2x2 block averaged.
void Halve(const std::vector<unsigned char>& aIn, int aWidth, int aHeight, std::vector<unsigned char>& aOut);

}  // namespace eng
