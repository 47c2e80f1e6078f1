#pragma once
// The QR writer on Nayuki's qrcodegen (the browser build, where ZXing-C++'s
// source is not at hand). It makes the same segments as the ZXing writer, so a
// text gets the same version at the same level.
#include <optional>
#include <string>

#include "engine/media/QrWriter.h"

namespace eng {

// The code of a non-empty, valid UTF-8 text at the smallest version that holds
// it at aLevel; empty with the reason in aError when none does.
[[nodiscard]] std::optional<QrMatrix> EncodeQrQrcodegen(const std::string& aText, QrErrorCorrection aLevel,
                                                        std::string& aError);

}  // namespace eng
