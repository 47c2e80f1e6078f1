/*
 * Keeps named pictures that are produced on demand. Adding a name only stores its maker or path;
 * the first Find produces the picture and later ones return the same object. The library owns it,
 * so a pointer from Find holds only until that name is released or added again.
 */
#include "engine/media/PictureLibrary.h"

#include "engine/core/Log.h"

namespace eng {

void PictureLibrary::AddMaker(std::string aName, Maker aMaker) {
    Entry& entry = mEntries[std::move(aName)];
    entry = Entry{};
    entry.maker = std::move(aMaker);
}

void PictureLibrary::AddFile(std::string aName, std::string aPath) {
    Entry& entry = mEntries[std::move(aName)];
    // Resetting the entry drops the old picture and also clears a remembered failure, so the new
    // path gets its own try.
    entry = Entry{};
    entry.path = std::move(aPath);
}

bool PictureLibrary::Has(std::string_view aName) const { return mEntries.find(aName) != mEntries.end(); }

const Picture* PictureLibrary::Find(std::string_view aName) {
    auto it = mEntries.find(aName);
    if (it == mEntries.end()) return nullptr;
    Entry& entry = it->second;
    if (entry.picture) return entry.picture.get();
    // A file that failed is not read or logged again, however often it is asked for, until the
    // name is added anew.
    if (entry.failed) return nullptr;
    if (entry.maker) {
        entry.picture = std::make_unique<Picture>(entry.maker());
        return entry.picture.get();
    }
    // This text is logged when mLoader is empty, since no loader then runs to give a reason.
    std::string error = "no picture loader is set";
    std::optional<Bitmap> image = mLoader ? mLoader(entry.path, error) : std::nullopt;
    if (!image) {
        entry.failed = true;
        Log::Error("Picture '" + it->first + "' cannot be read from " + entry.path + ": " + error);
        return nullptr;
    }
    entry.picture = std::make_unique<Picture>();
    entry.picture->image = std::move(*image);
    return entry.picture.get();
}

void PictureLibrary::Release(std::string_view aName) {
    if (auto it = mEntries.find(aName); it != mEntries.end()) it->second.picture.reset();
}

bool PictureLibrary::IsLoaded(std::string_view aName) const {
    auto it = mEntries.find(aName);
    return it != mEntries.end() && it->second.picture != nullptr;
}

std::vector<std::string> PictureLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(mEntries.size());
    for (const auto& [name, entry] : mEntries) names.push_back(name);
    return names;
}

}  // namespace eng
