// What a French player reads and sees from the title to the scan screen,
// through the binary: French words on the title and in the invalid-code popup,
// the temporary picture and a notice in French while there is no camera, then
// the camera's picture upright behind the frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/media/Bitmap.h"
#include "engine/media/PictureFile.h"
#include "tests/support/CliSandbox.h"

namespace {

using testing_support::CliSandbox;

// A camera picture, landscape as a webcam gives it: red above, blue below.
std::string WriteRedOverBlue(const CliSandbox& aBox) {
    eng::Bitmap picture(640, 480, 0x0000FFFF);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 640; ++x) {
            std::uint8_t* p = picture.At(x, y);
            p[0] = 255;
            p[2] = 0;
        }
    std::string error;
    EXPECT_TRUE(eng::SavePng(picture, aBox / "red-over-blue.png", error)) << error;
    return aBox / "red-over-blue.png";
}

TEST(FrenchPlayer, TheTemporaryPictureAndANoticeUntilTheCameraPlaysThenItsPictureUpright) {
    CliSandbox box;
    const std::string picture = WriteRedOverBlue(box);
    const std::string script = box.Write("scan.txt", R"(clock 2027-01-10T18:00:00
wait 4
tap TutoPopup/Panel/BtnNext
wait 0.2
tap TutoPopup/Panel/BtnNext
wait 0.2
tap TutoPopup/Panel/BtnBack
wait 1
back
wait 1
tap MainMenu/Panel/BtnDadIvuvQRCode
wait 1.5
expect active DadIvuvQRCode/Panel/NoCamera yes
expect text DadIvuvQRCode/Panel/NoCamera/Text Aucune caméra trouvée : les codes des stations ne peuvent pas être scannés sur cet appareil.
screenshot )" + (box / "none.png") + R"(
camera image )" + picture + R"(
wait 1
expect active DadIvuvQRCode/Panel/NoCamera no
screenshot )" + (box / "camera.png") + "\nquit\n");
    const auto run = box.Run({"play", "--render", "--screen", "270x480", "--lang", "fr", "--script", script});
    ASSERT_EQ(run.exit, 0) << run.err;
    std::string why;
    const auto none = eng::LoadPicture(box / "none.png", why);
    ASSERT_TRUE(none) << why;
    // The temporary picture's dim blue night at the bottom edge, not the empty black of no picture at all.
    const std::uint8_t* bottom = none->At(10, 470);
    EXPECT_GT(bottom[2], 45) << "blue " << int(bottom[2]);
    const auto shown = eng::LoadPicture(box / "camera.png", why);
    ASSERT_TRUE(shown) << why;
    const std::uint8_t* top = shown->At(10, 40);
    const std::uint8_t* low = shown->At(10, 440);
    EXPECT_GT(top[0], 200) << "the picture's top is at the screen's top";
    EXPECT_LT(top[2], 60);
    EXPECT_GT(low[2], 200) << "the picture's bottom is at the screen's bottom";
    EXPECT_LT(low[0], 60);
}

TEST(FrenchPlayer, AFrenchPlayerReadsFrenchFromTheTitleToTheInvalidCodePopup) {
    CliSandbox box;
    const std::string script = box.Write("words.txt", R"(clock 2027-01-10T18:00:00
wait 0.5
expect text TitleLoading/Panel/Subtitle Une nuit d'hiver sous les constellations
expect text TitleLoading/Panel/Loading Chargement…
wait 3.5
tap TutoPopup/Panel/BtnNext
wait 0.2
tap TutoPopup/Panel/BtnNext
wait 0.2
tap TutoPopup/Panel/BtnBack
wait 1
back
wait 1
expect text MainMenu/Panel/BtnDadIvuvQRCode/Label Scanner une station
camera qr https://other-venue.example/hunt?station3
tap MainMenu/Panel/BtnDadIvuvQRCode
wait 2
expect text InvalidQRCodePopUp/Panel/ErrorText QR code non valide : scannez le QR code d'une station pour ouvrir son ciel étoilé !
quit
)");
    const auto run = box.Run({"play", "--lang", "fr", "--script", script});
    EXPECT_EQ(run.exit, 0) << run.err;
}

}  // namespace
