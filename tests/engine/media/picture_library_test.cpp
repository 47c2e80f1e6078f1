/*
 * Checks that a picture library makes a picture on first use, hands out the same pointer while it
 * stays loaded, and makes it afresh after a release. The tests count the calls of their maker or
 * loader, because a cached answer and a repeated one look alike from outside.
 */
#include <gtest/gtest.h>

#include "engine/media/PictureLibrary.h"

namespace {

TEST(PictureLibrary, MakesOnFirstUseAndKeeps) {
    eng::PictureLibrary library;
    int made = 0;
    library.AddMaker("star", [&] {
        ++made;
        return eng::Picture{eng::Bitmap(2, 3, 0xffffffffu), {}};
    });
    EXPECT_TRUE(library.Has("star"));
    EXPECT_EQ(made, 0);
    const eng::Picture* first = library.Find("star");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->image.height, 3);
    EXPECT_EQ(library.Find("star"), first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(library.Find("moon"), nullptr);
}

TEST(PictureLibrary, AReleasedPictureIsMadeAgainOnItsNextUse) {
    eng::PictureLibrary library;
    int made = 0;
    library.AddMaker("star", [&] {
        ++made;
        return eng::Picture{eng::Bitmap(2, 2, 0xff0000ffu), {1, 0, 1, 0}};
    });
    library.Release("star");  // never made: nothing to let go of
    ASSERT_NE(library.Find("star"), nullptr);
    EXPECT_TRUE(library.IsLoaded("star"));
    library.Release("star");
    // Releasing an unknown name is harmless, just like releasing a picture that is not loaded.
    library.Release("moon");
    EXPECT_FALSE(library.IsLoaded("star"));
    const eng::Picture* again = library.Find("star");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(again->border[0], 1);
    EXPECT_EQ(again->image.pixels, eng::Bitmap(2, 2, 0xff0000ffu).pixels);
}

TEST(PictureLibrary, AFileThatCannotBeReadIsNullAndTriedOnce) {
    eng::PictureLibrary library;
    int tries = 0;
    // The failure itself is remembered: the second Find answers null without calling the loader
    // again, so tries stays at 1. The name is still listed afterwards.
    library.SetFileLoader([&](const std::string&, std::string& aError) -> std::optional<eng::Bitmap> {
        ++tries;
        aError = "corrupt";
        return std::nullopt;
    });
    library.AddFile("frame", "pictures/frame.png");
    EXPECT_EQ(library.Find("frame"), nullptr);
    EXPECT_EQ(library.Find("frame"), nullptr);
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"frame"}));
}

}  // namespace
