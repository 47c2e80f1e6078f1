/*
 * Runs the loggers as components in a headless world, with filter assets and templates read from
 * JSON files that the fixture writes to a scratch folder. A template creates the logger component,
 * which takes its filter asset from the content; file writers live on objects in the same world
 * and are driven by its frames. Buffered lines therefore reach disk as frames pass or when the
 * objects are destroyed, and many checks depend on the exact number of frames run. Time is virtual
 * at 30 frames a second, so the stamps can be predicted.
 */
#include <gtest/gtest.h>

#include "engine/world/World.h"
#include "engine/scene/Content.h"
#include "engine/scene/Template.h"
#include "game/log/CorvidLoggerComponent.h"
#include "game/log/DebugLoggerComponent.h"
#include "game/log/EngineLogWriterComponent.h"
#include "game/log/LogFileWriterComponent.h"
#include "game/log/LogRegistration.h"
#include "tests/game/log/LogTestSupport.h"

using namespace game;
using logtest::ReadFile;

namespace {

// An output stream does not create missing folders, so they are made first. The temporary stream
// closes at the end of the statement, and the text is complete on disk before the content is
// loaded.
void WriteText(const std::filesystem::path& aPath, const std::string& aText) {
    std::filesystem::create_directories(aPath.parent_path());
    std::ofstream(aPath) << aText;
}

// A content folder with an authored filter asset and a logger template.
struct LogComponentsTest : ::testing::Test {
    logtest::ScratchFolder folder;
    logtest::EngineLogRecorder engineLog;
    // Declared before world, which holds a plain pointer to it, so the world is destroyed first.
    std::unique_ptr<eng::Content> content;
    std::unique_ptr<eng::World> world;

    void SetUp() override {
        // Comes before the load because the JSON files refer to their types by name.
        RegisterLogTypes();
        const auto root = folder.Root() / "content";
        // All 32 bits are enabled but only three types have an entry. Error has its own file and a
        // time stamp, Warning a colour, and SimpleLog neither.
        WriteText(root / "data/log/Filter.json", R"({
            "type": "LogFilter",
            "m_EnabledFilterBitFlags": 4294967295,
            "m_Configuration": {"m_LogFilterList": [
                {"m_Type": "Error", "m_BitFlag": 2, "m_UseCustomLogFile": true, "m_IsTimeStampEnable": true},
                {"m_Type": "Warning", "m_BitFlag": 8, "m_LogDisplayColor": [1, 0.5, 0, 1]},
                {"m_Type": "SimpleLog", "m_BitFlag": 16}
            ]}
        })");
        WriteText(root / "data/log/Empty.json", R"({"type": "LogFilter"})");
        WriteText(root / "templates/Logger.json", R"({
            "components": [{"type": "CorvidLogger", "m_LogFilter": "data/log/Filter"}]
        })");
        WriteText(root / "templates/Debug.json", R"({
            "components": [{"type": "DebugLogger", "m_ApplicationTag": "Sky", "m_CurrentLevel": "Warning",
                            "m_Info": "None", "m_Warning": "Full", "m_Error": "ScriptOnly"}]
        })");
        content = eng::Content::Load(root);
        eng::WorldOptions options;
        options.content = content.get();
        // Log files go to the data folder beside the content folder, so written logs do not mix
        // with the authored files.
        options.dataDir = folder.Data().string();
        world = std::make_unique<eng::World>(options);
    }
    void TearDown() override {
        // Ends the components while the content, the recorder and the folder still exist, and
        // before the modes that a debug logger may have changed are put back.
        world.reset();
        eng::Log::SetStackTraceMode(eng::LogLevel::Info, eng::StackTraceMode::None);
        eng::Log::SetStackTraceMode(eng::LogLevel::Warning, eng::StackTraceMode::None);
        eng::Log::SetStackTraceMode(eng::LogLevel::Error, eng::StackTraceMode::ScriptOnly);
    }
    // Each call creates a new object, so calling it twice gives two independent loggers.
    CorvidLoggerComponent* SpawnLogger() {
        eng::SceneObject* object = world->Instantiate(*content->FindTemplate("templates/Logger"));
        return object->GetComponent<CorvidLoggerComponent>();
    }
};

}  // namespace

TEST_F(LogComponentsTest, AuthoredFilterAssetIsReadAndRegistered) {
    const auto* asset = content->Data<LogFilter>("data/log/Filter");
    ASSERT_NE(asset, nullptr);
    auto& filter = const_cast<LogFilter&>(*asset);
    EXPECT_TRUE(filter.IsInitialized());
    EXPECT_EQ(filter.EnabledFilterBitFlags(), 0xFFFFFFFFu);
    const LogFilterData* error = filter.GetLogFilterDataByType(ELogFilterType::Error);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Name(), "Error");
    EXPECT_TRUE(error->UseCustomLogFile());
    // The authored 0.5 becomes 127, as 127.5 is cut and not rounded.
    EXPECT_EQ(filter.GetLogFilterDataByType(ELogFilterType::Warning)->ConvertedColor(),
              (std::array<std::uint8_t, 3>{255, 127, 0}));
    // Its bit is enabled in the mask, but the asset has no entry for it, so there is no filter
    // data to return.
    EXPECT_EQ(filter.GetLogFilterDataByType(ELogFilterType::Assertion), nullptr);
    // An asset without configuration said so when it loaded.
    const auto* empty = content->Data<LogFilter>("data/log/Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->IsInitialized());
}

TEST_F(LogComponentsTest, LoggerComponentLogsWithFrameStampsAndWritesItsFileOnSchedule) {
    CorvidLoggerComponent* logger = SpawnLogger();
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(logger->GetObject().GetScene()->GetName(), "DontDestroyOnLoad");
    // Three frames at 30 a second put the clock at 0.1 s, which the stamp below shows after the
    // frame number.
    for (int i = 0; i < 3; ++i) world->Frame();
    engineLog.Clear();

    logger->Logger().LogError(nullptr, "lost {0}", {"signal"});
    logger->Logger().LogWarning(nullptr, "{name}");
    // The writer's set-up reports come first, then the two lines.
    const auto texts = engineLog.Texts();
    // Guards the size() - 2 below, which would wrap around on a shorter list.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "3 0.1 :: lost signal");  // frame 3, 0.1 s of headless time
    EXPECT_EQ(texts.back(), "<color=#FF7F00>{name}</color>");

    // The writer is a child object named after the filter.
    eng::SceneObject* child = logger->GetObject().FindChild("Error");
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->GetComponent<LogFileWriterComponent>(), nullptr);
    const auto path = folder.Data() / "Resource/Log/Error_[2].log";
    EXPECT_EQ(ReadFile(path), "");
    // The line stays in memory through the first frame and is written during the second.
    world->Frame();
    EXPECT_EQ(ReadFile(path), "");
    world->Frame();
    const std::string text = ReadFile(path);
    // Searching backwards from position 0 is a starts-with test: the file opens with the stamped
    // line, not with a set-up report.
    EXPECT_EQ(text.rfind("3 ", 0), 0u) << text;
    EXPECT_NE(text.find(" :: lost signal\n"), std::string::npos);
}

TEST_F(LogComponentsTest, DestroyingTheLoggerWritesWhatIsBuffered) {
    CorvidLoggerComponent* logger = SpawnLogger();
    world->Frame();
    logger->Logger().LogError(nullptr, "final");
    // Only one frame has run since the start and none since the message, so the line is still
    // buffered. Destruction has to write it.
    world->Destroy(&logger->GetObject());
    world->Frame();
    EXPECT_NE(ReadFile(folder.Data() / "Resource/Log/Error_[2].log").find("final\n"), std::string::npos);

    // Same when the whole world goes with lines pending.
    CorvidLoggerComponent* second = SpawnLogger();
    second->Logger().LogError(nullptr, "at exit");
    // No frame runs in between, so the line can reach the file only through the tear-down of the
    // world.
    world.reset();
    EXPECT_NE(ReadFile(folder.Data() / "Resource/Log/Error_[2].log").find("at exit\n"), std::string::npos);
}

TEST_F(LogComponentsTest, LoggerWithoutAssetNeedsInitialize) {
    eng::SceneObject* object = world->CreateObject("Bare");
    // Added by hand and not from a template, so there is no authored asset to fall back on and
    // passing null throws.
    auto* logger = object->AddComponent<CorvidLoggerComponent>();
    EXPECT_THROW(logger->Initialize(nullptr, nullptr), std::invalid_argument);
    LogFilter filter;
    // An empty configuration is enough: with no filter registered the line below comes out without
    // stamp or colour.
    filter.SetConfiguration({});
    filter.EnableAllFilter();
    logger->Initialize(nullptr, &filter);
    engineLog.Clear();
    logger->Logger().Log(nullptr, "ok");
    EXPECT_EQ(engineLog.Texts(), (std::vector<std::string>{"ok"}));
}

TEST_F(LogComponentsTest, EngineLogWriterInstanceRecordsTheEngineLog) {
    CorvidLoggerComponent* logger = SpawnLogger();
    eng::SceneObject* parent = world->CreateObject("Services");
    auto* writer = EngineLogWriterComponent::CreateInstance(*world, &logger->Logger(), parent, "Application",
                                                            "Resource/Log", false);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->GetObject().GetParent(), parent);
    EXPECT_TRUE(writer->EngineWriter().IsSubscribedToEngineLog());
    const auto path = folder.Data() / "Resource/Log/Application.log";

    eng::Log::Warning("engine warning");
    // A warning is buffered and needs the two frames below. The error further down is found in the
    // file right after the call, with no frame in between.
    EXPECT_EQ(ReadFile(path).find("engine warning"), std::string::npos);
    world->Frame();
    world->Frame();
    EXPECT_NE(ReadFile(path).find("engine warning\n"), std::string::npos);
    eng::Log::Error("engine error");
    EXPECT_NE(ReadFile(path).find("engine error\n"), std::string::npos);

    world->Destroy(&writer->GetObject());
    world->Frame();
    // With the writer destroyed, messages from the engine log must no longer reach its file.
    eng::Log::Error("not recorded");
    EXPECT_EQ(ReadFile(path).find("not recorded"), std::string::npos);

    // Without a parent the writer ends up in the DontDestroyOnLoad scene.
    auto* rootWriter = EngineLogWriterComponent::CreateInstance(*world, nullptr, nullptr, "Root", "Logs", true);
    EXPECT_EQ(rootWriter->GetObject().GetScene()->GetName(), "DontDestroyOnLoad");
}

TEST_F(LogComponentsTest, DebugLoggerComponentAppliesItsAuthoredSettings) {
    world->Instantiate(*content->FindTemplate("templates/Debug"));
    ASSERT_TRUE(DebugLogger::IsInstanciate());
    DebugLogger& logger = *DebugLogger::Instance();
    EXPECT_EQ(logger.GetSettings().m_ApplicationTag, "Sky");
    EXPECT_EQ(logger.GetSettings().m_CurrentLevel, ELogLevel::Warning);
    EXPECT_EQ(eng::Log::GetStackTraceMode(eng::LogLevel::Warning), eng::StackTraceMode::Full);
    // The component hands the world's clock to the logger, so elapsed time follows the frames and
    // not the real time of day.
    EXPECT_EQ(logger.StartupTimeOffset(), world->GetClock().Now());
    // Headless time is virtual: 30 frames are exactly one second.
    for (int i = 0; i < 30; ++i) world->Frame();
    engineLog.Clear();
    logger.InternalLog("Save", "done", ELogColor::grey, ELogLevel::Error, nullptr);
    // Info does not pass the authored level Warning, so only the error above is written, stamped
    // with 1000 ms.
    logger.InternalLog("Save", "dropped", ELogColor::grey, ELogLevel::Info, nullptr);
    EXPECT_EQ(engineLog.Texts(), (std::vector<std::string>{"00001000: [Save] - Error - done"}));
    world.reset();
    EXPECT_FALSE(DebugLogger::IsInstanciate());
}

// Both loggers come from one template and so name the same asset. Switching a type off or changing
// a filter on one of them must not show in the other or in the content.
TEST_F(LogComponentsTest, EachLoggerSwitchesItsOwnCopyOfTheSharedFilterAsset) {
    CorvidLoggerComponent* first = SpawnLogger();
    CorvidLoggerComponent* second = SpawnLogger();
    ILogFilter* filter = first->Logger().GetFilter();
    ASSERT_NE(filter, nullptr);
    filter->DisableFilter(ELogFilterType::Warning);
    // Changes the filter data behind the asset, not just the mask. The last check would fail if
    // the copy still shared these objects with the original.
    filter->GetLogFilterDataByType(ELogFilterType::Error)->DisableTimeStamp();
    EXPECT_FALSE(filter->IsFilterEnabled(ELogFilterType::Warning));
    EXPECT_TRUE(second->Logger().GetFilter()->IsFilterEnabled(ELogFilterType::Warning));
    const LogFilter* asset = content->Data<LogFilter>("data/log/Filter");
    EXPECT_EQ(asset->EnabledFilterBitFlags(), 0xFFFFFFFFu);
    EXPECT_TRUE(asset->GetLogFilterDataByType(ELogFilterType::Error)->IsTimeStampEnable());
}
