// The hunt from end to end, headless, driven by a script: every station's sky,
// every constellation aimed at and found, the save, and the reset on looking down.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/automation/ScriptRunner.h"
#include "engine/log/Trace.h"
#include "game/GameModule.h"
#include "game/sky/ConstellationSpawner.h"
#include "tests/game/sky/SkyTestSupport.h"

namespace {

// The constellations of a station, from its template, in slot order.
std::vector<std::string> ConstellationsOf(int aStation) {
    eng::Content& content = skytest::ShippedContent();
    const eng::Template* sky = content.FindTemplate("templates/stations/SkyStation" + std::to_string(aStation));
    std::vector<std::string> names;
    for (const eng::TemplateNode& slot : sky->Root().children) {
        const auto* spawner = slot.FindComponent("ConstellationSpawner");
        const auto tmpl = eng::ReadTemplateField<const eng::Template*>(*spawner, "constellationTemplate", content);
        names.push_back((*tmpl)->Name());
    }
    return names;
}

TEST(SkyHuntScenario, EveryStationEveryConstellationFoundSavedAndReset) {
    skytest::SkyWorld sky("scenario");
    const auto tracePath = sky.dataDir.parent_path() / "skyhunt-sky-scenario.jsonl";
    eng::Trace trace(tracePath.string());
    // The trace belongs to the world's options: a second world on the same folder.
    sky.world.reset();
    eng::WorldOptions options(&skytest::ShippedContent(), &trace);
    options.dataDir = sky.dataDir.string();
    eng::World world(options);
    world.CreateObject("EventManager")->AddComponent<game::EventManager>();
    eng::SceneObject* saveObject = world.CreateObject("SaveManager");
    saveObject->SetActive(false);
    auto* saves = saveObject->AddComponent<game::SaveManager>();
    saves->m_UseEncryption = false;
    saveObject->SetActive(true);
    saves->Load();

    std::ostringstream script;
    script << "clock 2026-12-20T18:00:00\n";  // Santa Claus's slots are open
    std::size_t expectedFinds = 0;
    for (int station = 1; station <= 9; ++station) {
        script << "sky station" << station << "\n";
        for (const std::string& name : ConstellationsOf(station)) {
            script << "aim " << name << " 0.3\nwait 2.2\n";
            ++expectedFinds;
        }
        script << "look -60 0 0.3\nlook 20 0 0.3\n";
    }
    script << "quit\n";
    eng::ScriptRunner runner(world);
    game::RegisterScriptCommands(runner, world);
    std::string error;
    ASSERT_TRUE(runner.LoadText(script.str(), "hunt.txt", error)) << error;
    world.AddInputPoller([&] { runner.Tick(); });
    runner.Tick();
    while (!world.IsQuitRequested() && world.GetTime().frameCount < 30 * 60 * 10) world.Frame();
    ASSERT_TRUE(world.IsQuitRequested());
    EXPECT_EQ(runner.FailureCount(), 0);

    // Every constellation of every sky found, each sky complete once and reset once.
    std::map<std::string, int> events;
    std::map<std::string, int> firstFinds;
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) {
        const auto record = nlohmann::json::parse(line);
        if (record["kind"] != "event") continue;
        const std::string name = record["name"];
        ++events[name];
        if (name == "OnConstellationFoundWithParam" && record["args"][0] == false) ++firstFinds["first"];
    }
    EXPECT_EQ(events["OnSkyStationCreated"], 9);
    EXPECT_EQ(events["OnConstellationFound"], static_cast<int>(expectedFinds));
    EXPECT_EQ(events["OnAllConstellationFound"], 9);
    EXPECT_EQ(events["OnAllConstellationReset"], 9);
    EXPECT_EQ(firstFinds["first"], 21);  // each constellation is new once, wherever it was found first

    // The save on disk holds all 21 finds with their reveal times.
    world.Quit();
    eng::World reader(options);
    eng::SceneObject* readerObject = reader.CreateObject("SaveManager");
    readerObject->SetActive(false);
    auto* loaded = readerObject->AddComponent<game::SaveManager>();
    loaded->m_UseEncryption = false;
    readerObject->SetActive(true);
    loaded->Load();
    const eng::Ticks start = eng::calendar::FromCivil(2026, 12, 20, 18, 0, 0);
    for (int id = 0; id < game::CONSTELLATION_COUNT; ++id) {
        const auto& data = *loaded->GetUserSave().GetDictConstellationData().at(id);
        EXPECT_TRUE(data.isFound) << id;
        EXPECT_TRUE(data.isNew) << id;
        EXPECT_GT(data.revealTime, start) << id;
        EXPECT_LT(data.revealTime, start + 600 * eng::TICKS_PER_SECOND) << id;
    }
    std::filesystem::remove(tracePath);
}

}  // namespace
