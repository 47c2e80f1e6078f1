#pragma once
// Picture files made in tests: PNG and JPEG bytes with a
// header patched to claim another size, and JPEGs of many scans.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>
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

// A grey picture as a progressive JPEG of 64 * (aRefinements + 1) scans: each
// of the 64 coefficients in a scan of its own, then refined bit by bit.
inline std::vector<std::uint8_t> ManyScanJpeg(int aWidth, int aHeight, int aRefinements) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(aWidth);
    info.image_height = static_cast<JDIMENSION>(aHeight);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    std::vector<jpeg_scan_info> scans;
    for (int coefficient = 0; coefficient < 64; ++coefficient)
        for (int bit = aRefinements; bit >= 0; --bit) {
            jpeg_scan_info scan{};
            scan.comps_in_scan = 1;
            scan.Ss = coefficient;
            scan.Se = coefficient;
            scan.Ah = bit == aRefinements ? 0 : bit + 1;
            scan.Al = bit;
            scans.push_back(scan);
        }
    info.scan_info = scans.data();
    info.num_scans = static_cast<int>(scans.size());
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(aWidth));
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < aWidth; ++x) row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>((x * 5 + static_cast<int>(info.next_scanline) * 3) & 0xff);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

}  // namespace testing_support
