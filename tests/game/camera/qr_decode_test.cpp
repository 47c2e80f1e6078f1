// The scanner's side of a scan: which decoded texts open a station, what the
// others do, and the hand-over to the hunt screen.
#include <gtest/gtest.h>

#include "game/camera/QRDecodeTest.h"
#include "game/camera/Venue.h"
#include "game/hunt/DadIvuvARScreen.h"
#include "tests/game/hunt/HuntFixture.h"

namespace {

using game::EGlobalEvent;
using game::EScreen;
using game::QRDecodeTest;

class QrDecodeTest : public hunttest::HuntTest {
protected:
    void SetUp() override {
        // The base class comes first because sky and manager, which the lines below and the tests
        // use, are its members.
        HuntTest::SetUp();
        sky->saves->GetUserSave().SetTutoAlreadyShown(true);  // no first-launch tutorial on the menu
        venue = game::LoadVenue(SKYHUNT_SOURCE_CONTENT).address;
        // Only events listened for here appear in the log, so an empty log means that no scan was
        // announced.
        sky->log->Listen<EGlobalEvent::OnQRCodeScanned>();
        scanner = World().CreateObject("Scanner")->AddComponent<QRDecodeTest>();
        Frames(1);
    }
    // Hands the text over as the decoder would, then runs 15 frames so that a popup it asks for
    // has time to open.
    void Decode(const std::string& aText) {
        scanner->OnDecoded(aText, eng::Vector3::Zero());
        Frames(15);
    }
    std::string venue;
    QRDecodeTest* scanner = nullptr;
};

TEST_F(QrDecodeTest, AnyOtherTextOpensOneInvalidPopupAndNothingElse) {
    // Near misses of a valid code: no station, a capital letter, a slash too many, two digits, a
    // trailing newline, another host, and very long or unprintable text. The last one is given its
    // length, 12, which covers two control characters, "?station3" and one more control character.
    const std::string texts[] = {"",
                                 venue,
                                 venue + "?",
                                 venue + "?Station3",
                                 venue + "/?station3",
                                 venue + "?station10",
                                 venue + "?station3\n",
                                 "https://elsewhere.example/?station3",
                                 std::string(4000, 'x'),
                                 venue + "?" + std::string(4000, 's'),
                                 std::string("\x01\x02?station3\x7f", 12)};
    for (const std::string& text : texts) {
        Decode(text);
        EXPECT_TRUE(manager->HaveScreen(EScreen::InvalidQRCodePopUp)) << text.substr(0, 60);
        Decode(venue + "?nothing");  // while the popup is open: no second one
        EXPECT_FALSE(scanner->ScanCompleted()) << text.substr(0, 60);
        // The hide must succeed and be given time to finish, or the next text would meet a popup
        // that is still open and prove nothing.
        ASSERT_TRUE(manager->Hide(EScreen::InvalidQRCodePopUp));
        Frames(15);
    }
    EXPECT_TRUE(sky->log->Take().empty());
}

TEST_F(QrDecodeTest, TheFirstStationCodeWinsAndLaterCodesAreIgnored) {
    // The station name ends at the second "?", so what a poster adds after it does not matter.
    Decode(venue + "?station3?utm=poster");
    EXPECT_TRUE(scanner->ScanCompleted());
    EXPECT_EQ(scanner->SkyStationData(), "station3");
    Decode(venue + "?station5");
    // After a completed scan even an invalid text is ignored: no popup opens and the stored
    // station stays.
    Decode("not a code");
    EXPECT_EQ(scanner->SkyStationData(), "station3");
    EXPECT_FALSE(manager->HaveScreen(EScreen::InvalidQRCodePopUp));
    EXPECT_EQ(sky->log->Take(), skytest::Names{"OnQRCodeScanned"});
}

TEST_F(QrDecodeTest, CodesReadWhileTheTutorialIsOpenAreIgnored) {
    ASSERT_TRUE(manager->ShowWithParameter(EScreen::TutoPopup, 0, game::EScreenHistory::Register));
    // The tutorial has to be fully open before the codes arrive, since it is what blocks them.
    Frames(15);
    Decode(venue + "?station3");
    Decode("not a code");
    EXPECT_FALSE(scanner->ScanCompleted());
    EXPECT_FALSE(manager->HaveScreen(EScreen::InvalidQRCodePopUp));
}

TEST_F(QrDecodeTest, TheEffectsEndCoversTheScreenThenOpensTheStationsHuntASecondLater) {
    ASSERT_TRUE(manager->Show(EScreen::MainMenu, game::EScreenHistory::Register));
    Frames(15);
    Decode(venue + "?station3");
    Events().Dispatch(EGlobalEvent::OnQRCodeScanEffectFinished);
    Frames(2);
    EXPECT_TRUE(manager->HaveScreen(EScreen::TransitionLoading));
    // The hunt is due one second after the effect ends. At about 0.8 s it must not be there yet;
    // at about 1.3 s it must be, or at least be under construction.
    Seconds(0.8f);
    EXPECT_FALSE(manager->HaveScreen(EScreen::DadIvuvAR));
    Seconds(0.5f);
    EXPECT_TRUE(manager->HaveScreen(EScreen::DadIvuvAR) || manager->IsBeingCreated(EScreen::DadIvuvAR));
    Frames(15);
    const auto* hunt = manager->GetScreen<game::DadIvuvARScreen>(EScreen::DadIvuvAR);
    ASSERT_NE(hunt, nullptr);
    EXPECT_EQ(hunt->StrData(), "station3");
}

}  // namespace
