#pragma once
// Picture files: PNG and JPEG read into an Bitmap, PNG written from one.
// Outside pictures are refused above a sane size before any pixel is decoded.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/Bitmap.h"

namespace eng {

// Largest picture read: a 50-megapixel photo, no side above 16384 pixels.
inline constexpr std::int64_t MAX_PICTURE_PIXELS = 50'000'000;
inline constexpr int MAX_PICTURE_SIDE = 16384;
// A progressive (or multi-scan) JPEG is decoded scan by scan, each over the
// whole picture, so a small file of thousands of empty scans costs minutes;
// encoders write about ten. Files with more scans are refused.
inline constexpr int MAX_JPEG_SCANS = 100;
// The JPEG decoder's own working memory (a multi-scan picture's coefficients):
// what any picture within the pixel limits needs, and no more.
inline constexpr long MAX_JPEG_DECODER_MEMORY = 320L * 1024 * 1024;

// Reads a PNG or JPEG file (told apart by content); empty with the reason in aError.
[[nodiscard]] std::optional<Bitmap> LoadPicture(const std::string& aPath, std::string& aError);
// Decodes PNG or JPEG bytes; empty with the reason in aError.
[[nodiscard]] std::optional<Bitmap> DecodePicture(const std::uint8_t* aData, std::size_t aSize, std::string& aError);
// Writes a PNG file (through a temporary file renamed over the old one), making its
// folder when missing; false with aError.
[[nodiscard]] bool SavePng(const Bitmap& aImage, const std::string& aPath, std::string& aError);
// Encodes a picture as JPEG bytes (quality 1..100); empty on failure.
[[nodiscard]] std::vector<std::uint8_t> EncodeJpeg(const Bitmap& aImage, int aQuality = 90);
// Decodes a JPEG held in memory (a camera's MJPEG frame) into aOut; false with aError.
[[nodiscard]] bool DecodeJpeg(const std::uint8_t* aData, std::size_t aSize, Bitmap& aOut, std::string& aError);

}  // namespace eng
