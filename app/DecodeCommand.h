#pragma once
// skyhunt decode IMAGE...: the QR codes in pictures, read by the game's own
// decoder, one JSON line a picture: the file, the texts found, whether one is a
// station code of this venue and which station.
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct DecodeOptions {
    std::vector<std::string> files;
    std::string contentDir;
};

// 0 when every picture could be read (with or without codes), 1 otherwise.
int RunDecode(const DecodeOptions& aOptions, std::ostream& aOut);

}  // namespace app
