/*
 * Checks how SaveManager creates, defers, reloads and resets the player's save, and which save
 * locations content validation accepts. The fixture gives each test an empty data folder, a
 * passkey in the environment and a trace file, and the tests build worlds from those shared
 * options. A listener component records save events in order, so it has to be in the world before
 * Load() is called. The last test needs no world: it validates small templates built from text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/world/World.h"
#include "engine/log/Trace.h"
#include "engine/scene/Content.h"
#include "engine/core/ContentError.h"
#include "game/GameModule.h"
#include "game/events/EventManager.h"
#include "game/save/SaveManager.h"
#include "tests/game/LogCapture.h"

namespace {

namespace fs = std::filesystem;

// Notes each save event as a word in arrival order; a null record shows up as "load(none)" or
// "save(none)", so comparing the list also proves that a record was passed.
struct SaveEventLog : eng::Component {
    std::vector<std::string> seen;
    void OnLoad(game::UserSave* aSave) { seen.push_back(aSave ? "load" : "load(none)"); }
    void OnSave(game::UserSave* aSave) { seen.push_back(aSave ? "save" : "save(none)"); }
    void OnReset(game::UserSave*) { seen.push_back("reset"); }
    void OnCreate() override {
        auto* events = game::EventManager::Instance();
        events->AddListener(game::EGlobalEvent::OnSaveGameLoad, this, &SaveEventLog::OnLoad);
        events->AddListener(game::EGlobalEvent::OnSaveGameSave, this, &SaveEventLog::OnSave);
        events->AddListener(game::EGlobalEvent::OnSaveGameReset, this, &SaveEventLog::OnReset);
    }
};

class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart; clearing the folder
        // first makes every test begin as a first launch.
        dir = fs::temp_directory_path() / ("skyhunt-save-manager-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        ::setenv("SKYHUNT_SAVE_PASSKEY", "a test key, not a secret", 1);
        options.dataDir = dir.string();
        options.trace = &trace;
    }
    void TearDown() override {
        ::unsetenv("SKYHUNT_SAVE_PASSKEY");
        fs::remove_all(dir);
    }
    std::vector<std::string> TraceLines() {
        std::ifstream in(tracePath);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (line.find("\"kind\": \"save\"") != std::string::npos) lines.push_back(line);
        return lines;
    }
    fs::path dir;
    // Lies beside dir, not in it: the trace is constructed before SetUp() runs, and SetUp()
    // deletes dir. It must also stay declared above trace, which is initialized from it.
    fs::path tracePath = fs::temp_directory_path() / ("skyhunt-save-manager-" + std::to_string(::getpid()) + ".jsonl");
    eng::Trace trace{tracePath.string()};
    eng::WorldOptions options;
};

TEST_F(SaveManagerTest, FirstLaunchWritesADefaultSaveThenAnnouncesIt) {
    gametest::LogCapture log;
    eng::World world(options);
    auto* events = world.CreateObject("Events")->AddComponent<SaveEventLog>();
    auto* manager = world.CreateObject("SaveManager")->AddComponent<game::SaveManager>();
    manager->Load();
    // The default save is written before the load is announced, and both events carry a record.
    EXPECT_EQ(events->seen, (std::vector<std::string>{"save", "load"}));
    const fs::path file = dir / "Save" / "GameData.foo";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), 1284u);  // encrypted default save
    EXPECT_EQ(manager->GetConstellationNumberFounded(), 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "Save savegame!"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "Save completed!"), 1);
    const auto lines = TraceLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("\"op\": \"write\""), std::string::npos);
    EXPECT_NE(lines.back().find("\"bytes\": 1284"), std::string::npos);
    for (const auto& line : lines) EXPECT_EQ(line.find("a test key"), std::string::npos);
}

// The inner scope destroys the first world before the second opens the same folder, so the find
// can only come back from disk.
TEST_F(SaveManagerTest, DeferredSavesCollapseIntoOneAndFindsSurviveARestart) {
    {
        eng::World world(options);
        auto* manager = world.CreateObject("SaveManager")->AddComponent<game::SaveManager>();
        manager->Load();
        manager->GetUserSave().GetDictConstellationData().at(3)->isFound = true;
        // Capturing starts after Load(), which already logged a completed save on this first
        // launch.
        gametest::LogCapture log;
        manager->SetDirty();
        manager->SetDirty();
        world.Frame();
        // A second frame would expose a second save if each SetDirty() queued its own.
        world.Frame();
        EXPECT_EQ(log.Count(eng::LogLevel::Info, "Save completed!"), 1);
    }
    eng::World world(options);
    auto* manager = world.CreateObject("SaveManager")->AddComponent<game::SaveManager>();
    manager->Load();
    EXPECT_EQ(manager->GetConstellationNumberFounded(), 1);
}

TEST_F(SaveManagerTest, ResetAnnouncesTheOldRecordThenLoadsAFreshOne) {
    eng::World world(options);
    auto* events = world.CreateObject("Events")->AddComponent<SaveEventLog>();
    auto* manager = world.CreateObject("SaveManager")->AddComponent<game::SaveManager>();
    manager->Load();
    manager->GetUserSave().GetDictConstellationData().at(16)->isFound = true;
    EXPECT_TRUE(manager->IsSantaFounded());
    // Drops the events of the first Load(), so front() is the first one Reset() causes.
    events->seen.clear();
    manager->Reset();
    EXPECT_EQ(events->seen.front(), "reset");
    EXPECT_EQ(events->seen.back(), "load");
    EXPECT_FALSE(manager->IsSantaFounded());
}

}  // namespace

TEST(SaveManagerContent, TheSaveLocationMustStayAPlainFileInsideTheDataFolder) {
    game::RegisterGameTypes();
    struct Case {
        const char* field;
        const char* value;
        bool ok;
    };
    // "Save/../../x" steps into Save, back out, then above the data folder, so it is refused;
    // "..Save" is merely a name that starts with dots. An empty path is accepted, an empty file
    // name is not.
    const Case cases[] = {
        {"m_FileName", "a/b", false},   {"m_FileName", "", false},       {"m_FileName", "..", false},
        {"m_FileName", "GameData", true}, {"m_SavePath", "..", false},    {"m_SavePath", "Save/../../x", false},
        {"m_SavePath", "../Save", false}, {"m_SavePath", "Save/Slot1", true}, {"m_SavePath", "", true},
        {"m_SavePath", "..Save", true},
    };
    for (const Case& c : cases) {
        eng::Content content;
        // For the first case this gives {"components": [{"type": "SaveManager", "m_FileName":
        // "a/b"}]}.
        content.AddTemplate("templates/save", std::string(R"({"components": [{"type": "SaveManager", ")") + c.field +
                                                   R"(": ")" + c.value + R"("}]})");
        if (c.ok)
            EXPECT_NO_THROW(content.Validate()) << c.field << " " << c.value;
        else
            EXPECT_THROW(content.Validate(), eng::ContentError) << c.field << " " << c.value;
    }
}
