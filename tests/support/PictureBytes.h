#pragma once
// Picture files made in tests: PNG and JPEG bytes with a
// header patched to claim another size.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <zlib.h>

#include "engine/media/PictureFile.h"

namespace testing_support {

// Rewrites the width and height of a PNG's header chunk (and its checksum).
inline void PatchPngSize(std::vector<std::uint8_t>& aPng, std::uint32_t aWidth, std::uint32_t aHeight) {
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) aPng[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put(16, aWidth);
    put(20, aHeight);
    put(29, static_cast<std::uint32_t>(crc32(0, aPng.data() + 12, 17)));  // over "IHDR" and its 13 bytes
}

// Rewrites the size in a JPEG's frame header.
inline void PatchJpegSize(std::vector<std::uint8_t>& aJpeg, std::uint16_t aWidth, std::uint16_t aHeight) {
    for (std::size_t i = 2; i + 9 < aJpeg.size(); ++i)
        if (aJpeg[i] == 0xff && (aJpeg[i + 1] == 0xc0 || aJpeg[i + 1] == 0xc2)) {
            aJpeg[i + 5] = static_cast<std::uint8_t>(aHeight >> 8);
            aJpeg[i + 6] = static_cast<std::uint8_t>(aHeight);
            aJpeg[i + 7] = static_cast<std::uint8_t>(aWidth >> 8);
            aJpeg[i + 8] = static_cast<std::uint8_t>(aWidth);
            return;
        }
}

}  // namespace testing_support
