/*
 * Connects two buttons and a log entry to the world's QR decoder. OnStart hooks up whichever of
 * decoder and buttons exist, and sets the buttons from the decoder's enabled state. Clicks then
 * change that state and the buttons together, while each decoded text stops the decoder's work and
 * is logged.
 */
#include "game/camera/QRDecoder.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/log/Printable.h"
#include "engine/media/QrDecoder.h"
#include "engine/world/World.h"

namespace game {

void QRDecoder::OnStart() {
    m_QRControllerDecoder = GetWorld().TryGet<eng::QrDecoder>();
    if (m_QRControllerDecoder) m_QRControllerDecoder->onFinished.AddListener(this, &QRDecoder::OnDecoded);
    if (eng::Button* start = m_StartScanningBtn.Get()) start->onClick.AddListener(this, &QRDecoder::StartScanning);
    if (eng::Button* stop = m_StopScanningBtn.Get()) stop->onClick.AddListener(this, &QRDecoder::StopScanning);
    // Without a decoder this passes false, which shows the start button.
    ShowButtons(m_QRControllerDecoder && m_QRControllerDecoder->IsEnabled());
}

// Mirrors OnStart: each listener added there needs its removal here, or the decoder or a button
// could call a destroyed component.
void QRDecoder::OnDestroy() {
    if (m_QRControllerDecoder) m_QRControllerDecoder->onFinished.RemoveListener(this, &QRDecoder::OnDecoded);
    if (eng::Button* start = m_StartScanningBtn.Get()) start->onClick.RemoveListener(this, &QRDecoder::StartScanning);
    if (eng::Button* stop = m_StopScanningBtn.Get()) stop->onClick.RemoveListener(this, &QRDecoder::StopScanning);
}

// The two buttons get opposite states, and either reference may be empty.
void QRDecoder::ShowButtons(bool aDecoderEnabled) {
    if (eng::Button* start = m_StartScanningBtn.Get()) start->GetObject().SetActive(!aDecoderEnabled);
    if (eng::Button* stop = m_StopScanningBtn.Get()) stop->GetObject().SetActive(aDecoderEnabled);
}

void QRDecoder::StartScanning() {
    if (m_QRControllerDecoder) m_QRControllerDecoder->SetEnabled(true);
    ShowButtons(true);
}

void QRDecoder::StopScanning() {
    if (m_QRControllerDecoder) m_QRControllerDecoder->SetEnabled(false);
    ShowButtons(false);
}

void QRDecoder::OnDecoded(const std::string& aText, const eng::Vector3& aDirection) {
    if (m_QRControllerDecoder) m_QRControllerDecoder->StopWork();
    char direction[96];
    // For example (0.50, -1.00, 2.00). Longer output is cut to the buffer and still ends in a null
    // character.
    std::snprintf(direction, sizeof direction, "(%.2f, %.2f, %.2f)", aDirection.x, aDirection.y, aDirection.z);
    // Outside text: escaped so that it cannot forge log lines.
    eng::Log::Info("QRCode Decoded and return : " + eng::Printable(aText) + " // Direction : " + direction);
}

}  // namespace game
