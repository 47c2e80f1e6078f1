/*
 * Checks that reading comfort settings copes with damaged text, that written settings read back
 * equal, and that the pop-up's volume button cycles through its stops.
 */
#include <gtest/gtest.h>

#include "game/base/ComfortSettings.h"
#include "game/menus/SettingsPopUp.h"

namespace {

using game::ComfortSettings;
using game::ParseComfortSettings;

// A settings file is read leniently: what it gets wrong keeps its default, the rest stands.
TEST(ComfortSettingsFile, ReadsWhatItCanAndKeepsTheDefaultsForTheRest) {
    const ComfortSettings defaults;
    struct Case {
        const char* text;
        ComfortSettings expected;
    };
    ComfortSettings chosen;
    chosen.soundVolume = 50;
    chosen.musicVolume = 0;
    chosen.vibrateOnFind = false;
    chosen.reducedMotion = true;
    chosen.largerText = true;
    // Expected where only the sound volume is usable: 150 is out of range, "no", 1, null and
    // [true] are not booleans, yet none of them spoils the valid 50 beside it.
    ComfortSettings soundOnly;
    soundOnly.soundVolume = 50;
    const Case cases[] = {
        {"", defaults},
        {"not json", defaults},
        {"[1, 2]", defaults},
        {"{}", defaults},
        {R"({"soundVolume": 50, "musicVolume": 0, "vibrateOnFind": false, "reducedMotion": true,
            "largerText": true})", chosen},
        {R"({"soundVolume": 50, "musicVolume": 150, "vibrateOnFind": "no", "reducedMotion": 1})", soundOnly},
        {R"({"soundVolume": -1, "musicVolume": "loud", "extra": {"a": 1}})", defaults},
        {R"({"soundVolume": 50, "reducedMotion": null, "vibrateOnFind": [true]})", soundOnly},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseComfortSettings(c.text), c.expected) << c.text;
}

TEST(ComfortSettingsFile, AWrittenTextReadsBackTheSame) {
    ComfortSettings settings;
    // Zero and false are real choices, so they must come back as written and not be taken for
    // missing values.
    settings.soundVolume = 0;
    settings.musicVolume = 50;
    settings.vibrateOnFind = false;
    settings.reducedMotion = true;
    settings.largerText = true;
    EXPECT_EQ(ParseComfortSettings(game::ComfortSettingsText(settings)), settings);
    EXPECT_EQ(ParseComfortSettings(game::ComfortSettingsText(ComfortSettings{})), ComfortSettings{});
}

TEST(SettingsPopUpSteps, AVolumeStepsDownAndWrapsToFull) {
    // The stops run 100, 50, 0 and round again; a value between them drops to the next stop below,
    // so 75 gives 50 and 20 gives 0.
    const std::pair<int, int> steps[] = {{100, 50}, {50, 0}, {0, 100}, {75, 50}, {20, 0}};
    for (const auto& [from, to] : steps) EXPECT_EQ(game::SettingsPopUp::NextVolume(from), to) << from;
}

}  // namespace
