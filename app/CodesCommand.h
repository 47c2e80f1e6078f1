#pragma once
// skyhunt codes --out DIR [--format png|svg|pdf]: the nine station QR codes for
// printing, each with its station name under it, from content/venue.json.
#include <string>

namespace app {

struct CodesOptions {
    std::string outDir;
    std::string format = "pdf";
    std::string contentDir;
};

// Writes the codes; prints the files written. Returns the exit status.
int RunCodes(const CodesOptions& aOptions);

}  // namespace app
