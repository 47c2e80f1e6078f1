/*
 * Judges the texts of the world's QR decoder and hands an accepted station over to the AR screen.
 * Starting the component subscribes it to the global events and the decoder, reads the venue
 * address once and starts decoding. A text that parses as a station code stores the station's name
 * and sets a latch that makes later texts be dropped; another text raises the invalid-code popup,
 * whose closing event starts decoding again. The scan effect's end event then runs the routine
 * that stops the decoder and changes screens.
 */
#include "game/camera/QRDecodeTest.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/loc/Localization.h"
#include "engine/media/QrDecoder.h"
#include "engine/scene/Content.h"
#include "engine/world/World.h"
#include "game/camera/StationCode.h"
#include "game/camera/Venue.h"
#include "game/events/EventManager.h"
#include "game/events/ListenerSwitch.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/ScreenShortcuts.h"

namespace game {
namespace {

// The venue address the station codes must begin with; "" (every code refused) when it cannot be read.
std::string VenueAddressOf(const eng::World& aWorld) {
    const eng::Content* content = aWorld.GetContent();
    if (!content) return {};
    // A missing or bad venue file is logged rather than passed on, so the scan screen still
    // starts; with the empty address it refuses each text.
    try {
        return LoadVenue(content->Root()).address;
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("Station codes cannot be checked: ") + e.what());
        return {};
    }
}

}  // namespace

void QRDecodeTest::OnStart() {
    Listen(true);
    mVenueAddress = VenueAddressOf(GetWorld());
    e_qrController = GetWorld().TryGet<eng::QrDecoder>();
    if (e_qrController) e_qrController->onFinished.AddListener(this, &QRDecodeTest::OnDecoded);
    HideIfShown(EScreen::TransitionLoading, true);
    Play();  // the scan screen reads from the moment it runs
}

void QRDecodeTest::Listen(bool aOn) {
    SetListener<&QRDecodeTest::Stop>(EGlobalEvent::OnReturnToMainMenu, this, aOn);
    SetListener<&QRDecodeTest::OnEffectFinished>(EGlobalEvent::OnQRCodeScanEffectFinished, this, aOn);
    SetListener<&QRDecodeTest::Play>(EGlobalEvent::OnInvalidPopupClosed, this, aOn);
    SetListener<&QRDecodeTest::Play>(EGlobalEvent::OnTutoPopupClosed, this, aOn);
    // Lets OnDestroy skip the removal when OnStart has not run.
    mListening = aOn;
}

void QRDecodeTest::OnDestroy() {
    if (mListening) Listen(false);
    if (e_qrController) {
        e_qrController->onFinished.RemoveListener(this, &QRDecodeTest::OnDecoded);
        Stop();
    }
}

void QRDecodeTest::Play() {
    if (!e_qrController) return;
    e_qrController->SetDecoding(false);
    e_qrController->StartWork();
}

void QRDecodeTest::Stop() {
    if (e_qrController) e_qrController->StopWork();
}

void QRDecodeTest::OnDecoded(const std::string& aText, const eng::Vector3& /*aDirection*/) {
    // Texts read behind the tutorial popup are dropped without a popup of their own; closing the
    // tutorial calls Play again.
    if (IsScreenShown(EScreen::TutoPopup) || scanCompleted) return;
    // The text is outside input: it goes to the payload check and nowhere else (not even the log).
    if (!mVenueAddress.empty()) {
        if (const auto station = ParseStationCode(aText, mVenueAddress)) {
            if (EventManager::IsInstantiated()) EventManager::Instance()->Dispatch(EGlobalEvent::OnQRCodeScanned);
            skystationData = std::string(StationNames()[static_cast<std::size_t>(*station)]);
            scanCompleted = true;
            return;
        }
    }
    // The decoder may deliver another text while the popup is up, and this keeps a second one from
    // being stacked on it.
    if (!IsScreenShown(EScreen::InvalidQRCodePopUp) && ScreenManager::IsInstantiated()) {
        std::string message = GetWorld().GetLocalization().Translate(INVALID_TERM);
        if (message.empty()) message = INVALID_MESSAGE;
        ScreenManager::Instance()->ShowWithParameter(EScreen::InvalidQRCodePopUp, std::move(message), EScreenHistory::Register);
    }
}

eng::Routine QRDecodeTest::GoToAR() {
    Stop();
    if (!ScreenManager::IsInstantiated()) co_return;
    ScreenManager::Instance()->PopHistoryUntil(EScreen::MainMenu);
    HideIfShown(EScreen::QRCodeTimeoutPopUp);
    ShowUnlessShown(EScreen::TransitionLoading, true);
    // The wait gives other code time to run, so the screen and the manager are checked again after
    // it.
    co_await eng::WaitSeconds{HAND_OVER_DELAY};
    if (!IsScreenShown(EScreen::DadIvuvAR) && ScreenManager::IsInstantiated())
        ScreenManager::Instance()->ShowWithParameter(EScreen::DadIvuvAR, skystationData, EScreenHistory::Register);
}

}  // namespace game
