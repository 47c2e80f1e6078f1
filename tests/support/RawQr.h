#pragma once
// QR codes of raw bytes, made with qrcodegen: the game's own writers refuse
// texts that are not UTF-8, and these tests need such codes to show the reader.
#include <cstdint>
#include <string>
#include <vector>

#include <qrcodegen/qrcodegen.hpp>

#include "engine/media/PictureFile.h"
#include "engine/media/QrWriter.h"

namespace testsupport {

// A picture of a code holding aBytes in one byte segment, with no character-set mark.
inline eng::Bitmap RawQrPicture(const std::string& aBytes, int aModulePixels = 8) {
    const std::vector<qrcodegen::QrSegment> segments = {
        qrcodegen::QrSegment::makeBytes(std::vector<std::uint8_t>(aBytes.begin(), aBytes.end()))};
    const auto code = qrcodegen::QrCode::encodeSegments(segments, qrcodegen::QrCode::Ecc::MEDIUM);
    return eng::RenderQr(eng::MakeQrMatrix(code.getSize(), [&](int aX, int aY) { return code.getModule(aX, aY); }),
                         aModulePixels);
}

// The same, written as a PNG file at aPath.
inline std::string WriteRawQr(const std::string& aBytes, const std::string& aPath) {
    std::string error;
    if (!eng::SavePng(RawQrPicture(aBytes), aPath, error)) throw std::runtime_error(error);
    return aPath;
}

}  // namespace testsupport
