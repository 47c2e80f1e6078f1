#include "engine/media/QrEncoder.h"

#include "engine/core/Log.h"
#include "engine/media/QrWriter.h"

namespace eng {

bool QrEncoder::Encode(const std::string& aText) {
    std::string error;
    const auto code = EncodeQr(aText, SCREEN_QR_ERROR_CORRECTION, error);
    if (!code) {
        Log::Error("QR encoder: " + error);
        return false;
    }
    auto texture = std::make_shared<Texture>();
    texture->image = RenderQr(*code, m_ModulePixels);
    texture->version = ++mVersion;
    mTexture = texture;
    onFinished.Invoke(mTexture);
    return true;
}

}  // namespace eng
