// Picture bytes to QR payloads, as outside pictures reach the decoder: never a
// crash, a hang or a text that is not UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/media/PictureFile.h"
#include "engine/media/QrReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
    std::string error;
    auto picture = eng::DecodePicture(aData, aSize, error);
    if (!picture) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    // Headers may claim large pictures within the limit; keep each run short.
    if (static_cast<std::int64_t>(picture->width) * picture->height > 4'000'000) return 0;
    for (const auto& found : eng::ReadQrCodes(*picture))
        if (!eng::IsValidUtf8(found.text) || found.text.empty()) std::abort();
    return 0;
}
