#pragma once
// The QR writer on ZXing-C++ (the desktop build).
#include <optional>
#include <string>

#include "engine/media/QrWriter.h"

namespace eng {

// The code of a non-empty, valid UTF-8 text at the smallest version that holds
// it at aLevel; empty with the reason in aError when none does.
[[nodiscard]] std::optional<QrMatrix> EncodeQrZxing(const std::string& aText, QrErrorCorrection aLevel,
                                                    std::string& aError);

}  // namespace eng
