#include "engine/media/QrEncoder.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/media/QrWriter.h"

namespace eng {
namespace {

// Revisions are unique across encoders: a renderer that keeps a freed code's
// texture by its address must see a later code there as new.
std::atomic<std::uint64_t> gLastRevision{0};

}  // namespace

bool QrEncoder::Encode(const std::string& aText) {
    std::string error;
    const auto code = EncodeQr(aText, SCREEN_QR_ERROR_CORRECTION, error);
    if (!code) {
        Log::Error("QR encoder: " + error);
        return false;
    }
    auto texture = std::make_shared<Texture>();
    texture->image = RenderQr(*code, m_ModulePixels);
    texture->version = ++gLastRevision;
    mTexture = texture;
    onFinished.Invoke(mTexture);
    return true;
}

}  // namespace eng
