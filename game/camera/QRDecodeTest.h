#pragma once
// Checks each text the QR decoder reads on the scan screen: a station code of
// this venue (the venue address, "?", a station name; anything after a second
// "?" ignored) is announced and, once the scan screen's confirmation has
// played, opens that station's hunt; any other text opens the invalid-code
// popup, after which reading starts again. It accepts one code in its life.
#include <string>

#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/scene/Fields.h"

namespace eng {
class QrDecoder;
}

namespace game {

class QRDecodeTest : public eng::Component {
public:
    // The invalid-code popup's message: the term's translation, this English text where there is none.
    static constexpr const char* INVALID_TERM = "Localization/scanScreen_invalidCode";
    static constexpr const char* INVALID_MESSAGE = "Invalid QR Code, Scan valid QRCode to spawn a specific Night Sky!";
    static constexpr float HAND_OVER_DELAY = 1.0f;

    static void Describe(eng::Fields<QRDecodeTest>&) {}

    // Clears the decoder's busy flag and starts it; nothing without a decoder.
    void Play();
    void Stop();
    // A text the decoder read (the direction is not used).
    void OnDecoded(const std::string& aText, const eng::Vector3& aDirection);

    [[nodiscard]] const std::string& SkyStationData() const { return skystationData; }
    [[nodiscard]] bool ScanCompleted() const { return scanCompleted; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Listen(bool aOn);
    void OnEffectFinished() { StartRoutine(GoToAR()); }
    eng::Routine GoToAR();

    eng::QrDecoder* e_qrController = nullptr;  // a world system: lives as long as the world
    std::string skystationData;
    bool scanCompleted = false;
    bool mListening = false;
    std::string mVenueAddress;
};

}  // namespace game
