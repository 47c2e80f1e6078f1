/*
 * Checks the rules that sky content and scripts rely on: the names of stations and constellations,
 * the Christmas date window, the loading of constellation figures and the scripted look command.
 * The first three are tested by plain calls whose result or error text is compared. The look
 * command needs a running world, where a script runner is ticked by the frame loop and turns the
 * simulated phone. Bad input is tested beside good input throughout, mostly at the edge of what is
 * accepted.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/device/Gyroscope.h"
#include "engine/device/SimulatedPhone.h"
#include "engine/scene/Content.h"
#include "engine/core/ContentError.h"
#include "engine/world/World.h"
#include "game/GameModule.h"
#include "game/sky/ConstellationFigure.h"
#include "game/sky/SkyCommands.h"
#include "game/base/SkyTypes.h"

namespace {

using namespace game;

TEST(SkyTypes, NamesAndValues) {
    EXPECT_EQ(StationNames().size(), 9u);
    EXPECT_EQ(ConstellationNames().size(), 21u);
    EXPECT_EQ(CONSTELLATION_COUNT, 21);
    EXPECT_EQ(static_cast<int>(EConstellation::SantaClaus), 16);
    EXPECT_EQ(ToString(EConstellation::Bear), "Bear");
    EXPECT_EQ(ToString(EConstellation::Wolf), "Wolf");
    // Last is a value without a name: it converts to an empty string, and the lookup below doesn't
    // accept "Last" either.
    EXPECT_EQ(ToString(EConstellation::Last), "");
    EXPECT_EQ(ToString(EStation::station3), "station3");
    EXPECT_EQ(StationFromName("station9"), EStation::station9);
    EXPECT_EQ(StationFromName("Station9"), std::nullopt);  // exact, case-sensitive
    EXPECT_EQ(StationFromName("station10"), std::nullopt);
    EXPECT_EQ(StationFromName(""), std::nullopt);
    EXPECT_EQ(ConstellationFromName("SantaClaus"), EConstellation::SantaClaus);
    EXPECT_EQ(ConstellationFromName("Last"), std::nullopt);
    // The two station lists carry the same names.
    EXPECT_EQ(eng::EnumNames<EStation>::Get(), eng::EnumNames<EDataStation>::Get());
}

// The two counts are days around 25 December: the window opens at 25 - 8 = 17 and closes before 25
// + 1 = 26. Each date is tried twice, once at its last second and once without a time, so a whole
// day must be in or out.
TEST(SkyTypes, ChristmasWindowWithTheDefaultCounts) {
    using eng::calendar::FromCivil;
    struct Case {
        int year, month, day;
        bool inside;
    };
    for (const Case c : {Case{2026, 12, 16, false}, Case{2026, 12, 17, true}, Case{2026, 12, 25, true},
                         Case{2026, 12, 26, false}, Case{2028, 12, 16, false}, Case{2028, 12, 17, true},  // leap year
                         Case{2028, 12, 25, true}, Case{2028, 12, 26, false}, Case{2027, 1, 1, false}}) {
        EXPECT_EQ(IsInChristmasWindow(FromCivil(c.year, c.month, c.day, 23, 59, 59), 8, 1), c.inside)
            << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(IsInChristmasWindow(FromCivil(c.year, c.month, c.day), 8, 1), c.inside);
    }
    // With 6 as the second count the window closes before 25 + 6 = 31, so the 30th is still
    // inside.
    EXPECT_TRUE(IsInChristmasWindow(FromCivil(2026, 12, 30), 8, 6));
    // With 0 as the first count the window opens on the 25th itself, leaving the 24th outside.
    EXPECT_FALSE(IsInChristmasWindow(FromCivil(2026, 12, 24), 0, 1));
}

TEST(ConstellationFigure, ShippedFiguresLoadAndBadOnesAreContentErrors) {
    RegisterGameTypes();
    eng::Content content;
    // Returns the loading error's text, or an empty string if the figure was accepted.
    const auto error = [&](const char* aJson) {
        try {
            content.AddData("data/figures/bad", aJson);
        } catch (const eng::ContentError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(error(R"({"type": "ConstellationFigure", "m_Stars": [[0, 0], [1, 1]], "m_Lines": [[0, 1]]})"), "");
    EXPECT_NE(error(R"({"type": "ConstellationFigure", "m_Stars": [[0, 0]], "m_Lines": []})").find("two stars"),
              std::string::npos);
    // The coordinate 1 was accepted above and 1.5 is not. The message must point at the faulty
    // star by its zero-based index, here 1.
    EXPECT_NE(error(R"({"type": "ConstellationFigure", "m_Stars": [[0, 0], [1.5, 0]], "m_Lines": []})").find("m_Stars/1"),
              std::string::npos);
    // With two stars the valid indexes are 0 and 1. The cases are an index past the end, a star
    // joined to itself, a line with one end and a negative index.
    for (const char* lines : {"[[0, 2]]", "[[0, 0]]", "[[0]]", "[[-1, 0]]"}) {
        const std::string json = std::string(R"({"type": "ConstellationFigure", "m_Stars": [[0, 0], [1, 1]], "m_Lines": )") +
                                 lines + "}";
        EXPECT_NE(error(json.c_str()).find("m_Lines/0"), std::string::npos) << lines;
    }
}

}  // namespace


namespace {

TEST(SkyCommands, LookTurnsThePhoneAndWaitsForIt) {
    eng::World world;
    world.GetGyroscope().SetEnabled(true);
    eng::ScriptRunner runner(world);
    game::RegisterSkyCommands(runner, world);
    std::string error;
    ASSERT_TRUE(runner.LoadText("look 40 90 0.5\nlook -20 180 0\nquit\n", "s", error)) << error;
    world.AddInputPoller([&] { runner.Tick(); });
    // Starts the first look before any frame has run, so its turn begins with frame 1.
    runner.Tick();
    float halfWay = 0;
    // The frame limit ends the loop if the script never reaches quit.
    while (!world.IsQuitRequested() && world.GetTime().frameCount < 100) {
        world.Frame();
        if (world.GetTime().frameCount == 8) halfWay = world.GetSimulatedPhone().Elevation();
    }
    // Frame 8 is about the middle of the 15-frame turn to 40 degrees. The wide bounds rule out a
    // jump at the start or the end without fixing the exact curve.
    EXPECT_GT(halfWay, 10);
    EXPECT_LT(halfWay, 30);
    // 0.5 s at 30 frames a second is 15 frames; the look with duration 0 and the quit take no
    // further frame.
    EXPECT_EQ(world.GetTime().frameCount, 15);  // half a second of turning, then the rest at once
    EXPECT_EQ(world.GetGyroscope().Attitude(), eng::SimulatedPhone::ViewRotation(-20, 180));
    EXPECT_EQ(runner.FailureCount(), 0);

    for (const char* bad : {"look 91 0\n", "look 10 x\n", "look 10 0 -1\n", "look nan 0\n"}) {
        eng::World fresh;
        eng::ScriptRunner other(fresh);
        game::RegisterSkyCommands(other, fresh);
        // A bad argument may be refused at loading or fail when run; both are accepted, but a
        // script that loads must count exactly one failure.
        if (other.LoadText(bad, "s", error)) {
            other.Tick();
            EXPECT_EQ(other.FailureCount(), 1) << bad;
        }
    }
    // A missing bearing is refused at loading already.
    EXPECT_FALSE(runner.LoadText("look 10\n", "s", error));
    eng::WorldOptions none;
    none.hasGyroscope = false;
    eng::World flat(none);
    eng::ScriptRunner flatRunner(flat);
    game::RegisterSkyCommands(flatRunner, flat);
    ASSERT_TRUE(flatRunner.LoadText("look 10 0\n", "s", error));
    // Without a gyroscope the same command still loads, and fails when it runs.
    flatRunner.Tick();
    EXPECT_EQ(flatRunner.FailureCount(), 1);
}

}  // namespace
