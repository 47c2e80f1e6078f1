/*
 * Passes a text to the encoder and displays the texture that comes back through onFinished.
 * OnCreate subscribes to the encoder, so it has to run before Encode for the result to reach the
 * image.
 */
#include "game/camera/QREncodeTest.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/events/EventManager.h"

namespace game {

void QREncodeTest::OnCreate() {
    // An encoder that is already set wins over the one on this object. One assigned after OnCreate
    // gets no listener.
    if (!encoder) encoder = GetObject().GetComponent<eng::QrEncoder>();
    if (eng::QrEncoder* e = encoder.Get()) {
        e->onFinished.AddListener(this, &QREncodeTest::OnEncoded);
        mListening = true;
    }
}

void QREncodeTest::OnDestroy() {
    if (eng::QrEncoder* e = encoder.Get(); e && mListening) e->onFinished.RemoveListener(this, &QREncodeTest::OnEncoded);
    mListening = false;
}

bool QREncodeTest::Encode(const std::string& aText) {
    eng::QrEncoder* e = encoder.Get();
    if (!e) {
        eng::Log::Error("QR code: no encoder");
        return false;
    }
    return e->Encode(aText);
}

void QREncodeTest::OnEncoded(const std::shared_ptr<const eng::Texture>& aTexture) {
    eng::Image* code = image.Get();
    // Without an image or a texture nothing is shown and no event goes out.
    if (!code || !aTexture) return;
    if (auto* rect = code->GetObject().GetComponent<eng::RectTransform>()) {
        rect->m_AnchorMin = rect->m_AnchorMax = rect->m_Pivot = {0.5f, 0.5f};
        rect->m_AnchoredPosition = {0, 0};
        rect->m_SizeDelta = {static_cast<float>(aTexture->image.width), static_cast<float>(aTexture->image.height)};
    }
    code->SetMainTexture(aTexture);
    code->GetObject().SetActive(true);
    // Dispatched last, so listeners find the image already filled and active.
    if (EventManager::IsInstantiated()) EventManager::Instance()->Dispatch(EGlobalEvent::OnQRCodeGenerated);
}

}  // namespace game
