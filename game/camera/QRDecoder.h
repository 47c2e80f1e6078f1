#pragma once
// A decoder with start and stop buttons (one of them shown at a time): start
// switches the QR decoder on, stop switches it off; each text read stops it
// and is logged.
#include <string>

#include "engine/math/Vector.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"

namespace eng {
class QrDecoder;
}

namespace game {

class QRDecoder : public eng::Component {
public:
    eng::Ref<eng::Button> m_StartScanningBtn;
    eng::Ref<eng::Button> m_StopScanningBtn;

    static void Describe(eng::Fields<QRDecoder>& f) {
        f.Field("m_StartScanningBtn", &QRDecoder::m_StartScanningBtn);
        f.Field("m_StopScanningBtn", &QRDecoder::m_StopScanningBtn);
    }

    void StartScanning();
    void StopScanning();
    void OnDecoded(const std::string& aText, const eng::Vector3& aDirection);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void ShowButtons(bool aDecoderEnabled);

    eng::QrDecoder* m_QRControllerDecoder = nullptr;  // a world system
};

}  // namespace game
