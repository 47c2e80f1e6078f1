#pragma once
// Picture files through SDL2_image: the picture library's file loader, and
// writing PNG files (screenshots).
#include <optional>
#include <string>

namespace eng {

struct Image;
class PictureLibrary;

// Reads a picture file (PNG, JPEG...) as RGBA; empty with the reason, naming the file.
std::optional<Image> LoadPictureFile(const std::string& aPath, std::string& aError);
// Makes the library read its picture files with LoadPictureFile.
void InstallPictureFileLoader(PictureLibrary& aLibrary);
// Writes the picture as a PNG file, making its folder when missing; false with the reason.
bool SavePng(const Image& aImage, const std::string& aPath, std::string& aError);

}  // namespace eng
