#pragma once
// The named pictures the game draws (sprites by asset name). A picture comes
// from a maker (the game generates most of its pictures from its own data) or
// from a file under the content folder (PNG or JPEG, read by engine/media's
// picture files unless another loader is set); it is made or read on first
// use and kept until released.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/Bitmap.h"
#include "engine/media/PictureFile.h"

namespace eng {

struct Picture {
    Bitmap image;
    // Nine-slice borders in pixels (left, top, right, bottom); all zero: stretched whole.
    std::array<int, 4> border{};
};

class PictureLibrary {
public:
    using Maker = std::function<Picture()>;
    // Reads a picture file; empty on failure, with the reason in aError.
    using FileLoader = std::function<std::optional<Bitmap>(const std::string& aPath, std::string& aError)>;

    // Adds (or replaces) a picture made by code on first use.
    void AddMaker(std::string aName, Maker aMaker);
    // Adds (or replaces) a picture read from a file on first use.
    void AddFile(std::string aName, std::string aPath);
    void SetFileLoader(FileLoader aLoader) { mLoader = std::move(aLoader); }

    // Whether a picture of that name is known (made or not yet).
    [[nodiscard]] bool Has(std::string_view aName) const;
    // The picture, made or read now if it was not yet; null when the name is
    // unknown or its file cannot be read (the reason is logged once).
    [[nodiscard]] const Picture* Find(std::string_view aName);
    // Lets go of a made or read picture's pixels (a renderer that has copied
    // them into a texture of its own); the next Find makes or reads it again.
    void Release(std::string_view aName);
    // Whether the picture's pixels are held now.
    [[nodiscard]] bool IsLoaded(std::string_view aName) const;
    // Every known name, sorted.
    [[nodiscard]] std::vector<std::string> Names() const;

private:
    struct Entry {
        Maker maker;
        std::string path;
        std::unique_ptr<Picture> picture;
        bool failed = false;
    };
    std::map<std::string, Entry, std::less<>> mEntries;
    FileLoader mLoader = &LoadPicture;
};

}  // namespace eng
