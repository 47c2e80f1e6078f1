#pragma once
// The QR encoder a screen carries: Encode(text) makes the code's texture (black
// on white with its quiet zone, error correction for scanning from a phone
// screen) and hands it to the finished listeners. A text that no code holds
// is logged and nothing is handed over.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/media/Texture.h"
#include "engine/scene/Fields.h"

namespace eng {

class QrEncoder : public Component {
public:
    int m_ModulePixels = 8;  // pixels a module a side

    static void Describe(Fields<QrEncoder>& f) {
        f.Field("m_ModulePixels", &QrEncoder::m_ModulePixels, [](const int& v) {
            return v < 1 || v > 64 ? std::string("expected 1 to 64 pixels") : std::string();
        });
    }

    // Called with the new code's texture.
    Signal<const std::shared_ptr<const Texture>&> onFinished;

    // Makes the code of aText; false (and a log line) when no code holds it.
    bool Encode(const std::string& aText);
    // The last texture made; null before the first.
    [[nodiscard]] const std::shared_ptr<const Texture>& LastTexture() const { return mTexture; }

private:
    std::shared_ptr<const Texture> mTexture;
};

}  // namespace eng
