/*
 * Follows a log line through the toolkit logger, from brace escaping and filter data up to the
 * engine log, the custom files and the static message delegate. The filter asset first decides by
 * bit flag whether a type may log; the filter data found for that type then adds the time stamp
 * and colour, the arguments are filled in, and the result goes to an engine level and, where asked
 * for, to a file writer. The fixture shares its filter objects with the asset, so a test changes a
 * filter in place and the logger sees it at the next call. A fixed clock makes the stamps
 * predictable, and an engine log recorder captures what came out.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "game/log/BracketTagFormatUtility.h"
#include "game/log/CorvidLogger.h"
#include "game/log/LogFileWriter.h"
#include "game/log/LogFilter.h"
#include "tests/game/log/LogTestSupport.h"

using namespace game;
using logtest::EngineLogRecorder;

namespace {

// All four channels at zero mean that no colour tag is written. Opaque black, {0, 0, 0, 1}, does
// get one.
constexpr eng::Color NO_COLOR{0, 0, 0, 0};

// A filter asset with one filter per logger type, all enabled unless said otherwise.
struct CorvidLoggerTest : ::testing::Test {
    // Declared first because logger is built from its path. Members are destroyed in reverse, so
    // the logger goes before the asset it points to, and the folder is removed last.
    logtest::ScratchFolder folder;
    EngineLogRecorder engineLog;
    LogFilter asset;
    // Holds the same objects that the asset's configuration lists, indexed by the numeric value of
    // their type.
    std::vector<std::shared_ptr<LogFilterData>> filters;
    CorvidLogger logger{folder.Data()};

    void SetUp() override {
        LogFilterConfiguration config;
        // Relies on the types being numbered from 0 up to count without gaps; otherwise Filter()
        // would index the wrong entry.
        for (int t = 0; t < static_cast<int>(ELogFilterType::count); ++t) {
            const auto type = static_cast<ELogFilterType>(t);
            auto filter = std::make_shared<LogFilterData>(type, BitFlagOf(type), false, false, NO_COLOR);
            filters.push_back(filter);
            config.AddToList(filter);
        }
        // The configuration has to be in place before Initialize, which otherwise logs an error
        // and leaves the asset uninitialized.
        asset.SetConfiguration(std::move(config));
        asset.Initialize();
        asset.EnableAllFilter();
        logger.Initialize(nullptr, &asset);
        // Every stamp in these tests therefore reads frame 120 and 3.5 seconds, written as "120
        // 3.5 :: ".
        logger.SetClock([] { return LogTime{120, 3.5f}; });
    }
    // Returns the live filter, so changes made after the logger was initialized still apply. The
    // type must be a real one below count, as the index is not checked.
    LogFilterData& Filter(ELogFilterType aType) { return *filters[static_cast<std::size_t>(aType)]; }
};

}  // namespace

// Doubled braces come out of the later formatting step as single ones, so a group such as {name}
// is doubled to survive it, while items such as {0:00} must stay as they are to be filled. Groups
// that are already doubled are left alone, and an odd run is evened out: three braces on each side
// become four.
TEST(BracketTagFormatUtility, EscapesBraceGroupsThatAreNotFormatItems) {
    EngineLogRecorder engineLog;
    BracketTagFormatUtility utility;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Hello {name}", "Hello {{name}}"},
        {"Value {0}", "Value {0}"},
        {"{0:00}", "{0:00}"},
        {"{1:X2}", "{1:X2}"},
        {"{{a}}", "{{a}}"},
        {"{{{a}}}", "{{{{a}}}}"},
        {"{player2}", "{player2}"},  // the pattern finds the digit
        {"{a} and {b} then {0}", "{{a}} and {{b}} then {0}"},
        {"{{done}}", "{{done}}"},
        {"no braces", "no braces"},
        {"", ""},
    };
    // The input is streamed into the failure message, because the loop would not otherwise show
    // which pair failed.
    for (const auto& [in, out] : cases) EXPECT_EQ(utility.FormatBraketTag(in), out) << in;
    EXPECT_TRUE(engineLog.Lines().empty());
}

TEST(BracketTagFormatUtility, UnbalancedBracesAreLeftAndWarned) {
    EngineLogRecorder engineLog;
    BracketTagFormatUtility utility;
    // The expected text is the warning constant followed by the name of the log class.
    const std::string warning = std::string(BracketTagFormatUtility::INCONSISTENT_TAGS_WARNING) + "eng::Log. ";
    for (const std::string in : {"{a", "a}", "x {name"}) {
        // Cleared for each input so that the count below covers this call alone.
        engineLog.Clear();
        // The text is handed back untouched when the braces do not pair up; nothing is escaped
        // halfway.
        EXPECT_EQ(utility.FormatBraketTag(in), in);
        const auto lines = engineLog.Lines();
        ASSERT_EQ(lines.size(), 1u) << in;
        EXPECT_EQ(lines[0].level, eng::LogLevel::Warning);
        EXPECT_EQ(lines[0].text, warning);
    }
    // A stray '}' counts towards the next group, which therefore never completes.
    engineLog.Clear();
    EXPECT_EQ(utility.FormatBraketTag("} {x}"), "} {x}");
    // One warning per call, even though the text holds two closing braces.
    EXPECT_EQ(engineLog.Lines().size(), 1u);
    // The helper starts afresh on every call.
    EXPECT_EQ(utility.FormatBraketTag("{name}"), "{{name}}");
}

TEST(LogFilterData, ColourTagsAndTimeStamp) {
    struct Case { eng::Color color; std::string expected; };
    // Channels are clamped to 0..1, multiplied by 255 and cut to a whole byte. For the fourth case
    // 0.1 gives 25.5 and so 19 in hex, 0.2 gives 51 and so 33, and 0.3 gives 76.5 and so 4C. That
    // case also shows that zero alpha does not suppress the tag as long as another channel is set.
    const std::vector<Case> cases = {
        {{1, 0.5f, 0, 1}, "<color=#FF7F00>x</color>"},  // bytes truncate: 127.5 -> 7F
        {{0, 0, 0, 1}, "<color=#000000>x</color>"},     // black with alpha counts as a colour
        {{0, 0, 0, 0}, "x"},
        {{0.1f, 0.2f, 0.3f, 0.0f}, "<color=#19334C>x</color>"},
        {{2, -1, 1, 1}, "<color=#FF00FF>x</color>"},  // out of range clamps
    };
    for (const Case& c : cases) {
        const LogFilterData filter(ELogFilterType::Warning, false, false, c.color);
        EXPECT_EQ(filter.FormatWithDisplayColor("x"), c.expected) << c.color;
    }
    LogFilterData filter(ELogFilterType::Warning, false, false, NO_COLOR);
    // Without the time stamp switched on the text passes through unchanged. The {0} stays in both
    // results, since filling in arguments is a later step.
    EXPECT_EQ(filter.FormatWithTimeStamp("v {0}", {120, 3.25f}), "v {0}");
    filter.EnableTimeStamp();
    EXPECT_EQ(filter.FormatWithTimeStamp("v {0}", {120, 3.25f}), "120 3.25 :: v {0}");
    EXPECT_EQ(filter.FormatWithTimeStamp("x", {7, 0.1f}), "7 0.1 :: x");
}

TEST(LogFilterData, NamesFlagsAndDescription) {
    LogFilterData filter(ELogFilterType::Error, false, true, {1, 0, 0, 1});
    EXPECT_EQ(filter.Name(), "Error");
    EXPECT_EQ(filter.BitFlag(), 0xFFFFFFFFu);  // the constructor without a flag
    // Without a name the file is called after the filter: "Error" plus "LogFilter.log".
    filter.EnableCustomLogFile();
    EXPECT_TRUE(filter.UseCustomLogFile());
    EXPECT_EQ(filter.CustomLogFileName(), "ErrorLogFilter.log");
    filter.EnableCustomLogFile("mine.log");
    EXPECT_EQ(filter.CustomLogFileName(), "mine.log");
    // The flag is printed in decimal, so 0xFFFFFFFF appears as 4294967295.
    EXPECT_EQ(filter.Description(),
              "FilterType Error: Bit Flag: 4294967295 Use Custom Log File: True Custom Log File Name: mine.log "
              "Should Add Timestamp: True Display Color: RGBA(1.000, 0.000, 0.000, 1.000)");
    // Disabling also clears the name, so the earlier "mine.log" is gone and not merely hidden.
    filter.DisableCustomLogFile();
    EXPECT_FALSE(filter.UseCustomLogFile());
    EXPECT_EQ(filter.CustomLogFileName(), "");
    filter.ChangeTypeAndName(ELogFilterType::AppFlow);
    EXPECT_EQ(filter.Name(), "AppFlow");

    LogFilterData copy(ELogFilterType::Warning, 8u, false, false, NO_COLOR);
    filter.EnableCustomLogFile("x.log");
    // File name, time stamp switch and colour are taken over from the other filter; identity is
    // not, as the checks below show.
    copy.ClonePropertiesFrom(filter);
    EXPECT_EQ(copy.Name(), "Warning");  // type and flag stay
    EXPECT_EQ(copy.BitFlag(), 8u);
    EXPECT_EQ(copy.CustomLogFileName(), "x.log");
    EXPECT_TRUE(copy.IsTimeStampEnable());
    EXPECT_EQ(copy.ConvertedColor(), (std::array<std::uint8_t, 3>{255, 0, 0}));
}

TEST(LogFilterConfiguration, RegistersByBitFlagInListOrder) {
    LogFilterConfiguration config;
    auto error = std::make_shared<LogFilterData>(ELogFilterType::Error, BitFlagOf(ELogFilterType::Error), false, false, NO_COLOR);
    // Its type says Warning but its flag is the one of Error, so it competes with the filter above
    // for the same key.
    auto clash = std::make_shared<LogFilterData>(ELogFilterType::Warning, BitFlagOf(ELogFilterType::Error), false, false, NO_COLOR);
    auto unflagged = std::make_shared<LogFilterData>(ELogFilterType::AppFlow, false, false, NO_COLOR);
    config.AddToList(error);
    config.AddToList(clash);
    config.AddToList(unflagged);
    EXPECT_FALSE(config.IsInitialized());
    // Adding only fills the list. The lookup by flag is built here, and a flag that is already
    // taken keeps its first owner.
    config.Initialize();
    // Counts list entries and not registered flags, so the clashing filter is included.
    EXPECT_EQ(config.FilterCount(), 3);
    EXPECT_EQ(config.GetFilterDataByType(ELogFilterType::Error), error.get());  // the first keeps the flag
    // The lookup goes by the flag that belongs to Warning, and no filter was registered under it;
    // the stored type is not consulted.
    EXPECT_EQ(config.GetFilterDataByType(ELogFilterType::Warning), nullptr);
    EXPECT_EQ(config.GetFilterDataByType(ELogFilterType::AppFlow), nullptr);  // filed under 0xFFFFFFFF
    EXPECT_EQ(config.GetFilterByBitFlag(0xFFFFFFFFu), unflagged.get());
    // Name and index search the list itself, so a filter that lost its flag can still be reached
    // this way. Names are case sensitive.
    EXPECT_EQ(config.GetFilterDataByName("Warning"), clash.get());
    EXPECT_EQ(config.GetFilterDataByName("warning"), nullptr);
    EXPECT_EQ(config.GetFilterAtIndex(1), clash.get());
    EXPECT_EQ(config.GetFilterAtIndex(3), nullptr);
    EXPECT_EQ(config.GetFilterAtIndex(-1), nullptr);
    EXPECT_TRUE(config.RegisterFilterData(error));  // already listed: not added twice
    EXPECT_EQ(config.FilterCount(), 3);
    config.Clear();
    EXPECT_EQ(config.FilterCount(), 0);
    // Clearing empties the list but does not take back the initialized state.
    EXPECT_TRUE(config.IsInitialized());
}

TEST(LogFilter, EnabledSetByBitFlags) {
    EngineLogRecorder engineLog;
    LogFilter asset;
    asset.Initialize();  // no configuration
    ASSERT_EQ(engineLog.Texts(), (std::vector<std::string>{"LogFilter::Error -> Configuration hasn't been set!"}));
    EXPECT_EQ(engineLog.Lines()[0].level, eng::LogLevel::Error);
    EXPECT_FALSE(asset.IsInitialized());
    EXPECT_EQ(asset.GetLogFilterDataByType(ELogFilterType::Error), nullptr);

    const auto all = {ELogFilterType::Assertion, ELogFilterType::Error, ELogFilterType::Exception,
                      ELogFilterType::Warning, ELogFilterType::SimpleLog, ELogFilterType::AppFlow};
    for (auto t : all) EXPECT_FALSE(asset.IsFilterEnabled(t));
    // The set of enabled flags is kept apart from the configuration, so switching works even
    // though this asset has none.
    asset.EnableAllFilter();
    EXPECT_EQ(asset.EnabledFilterBitFlags(), 0xFFFFFFFFu);
    for (auto t : all) EXPECT_TRUE(asset.IsFilterEnabled(t));
    asset.DisableFilter(ELogFilterType::Warning);
    // Warning owns bit 8, and removing it leaves the other 31 bits set, including those that no
    // type uses.
    EXPECT_EQ(asset.EnabledFilterBitFlags(), 0xFFFFFFFFu & ~8u);
    EXPECT_TRUE(asset.IsFilterDisabled(ELogFilterType::Warning));
    EXPECT_FALSE(asset.IsFilterDisabled(ELogFilterType::Error));
    asset.DisableAllFilter();
    asset.EnableFilter(ELogFilterType::AppFlow);
    EXPECT_EQ(asset.EnabledFilterBitFlags(), 32u);
    // Replaces the whole set instead of adding to it: the 32 of AppFlow disappears and 2 for Error
    // plus 16 for SimpleLog leave 18.
    asset.FilterByBitField(BitFlagOf(ELogFilterType::Error) | BitFlagOf(ELogFilterType::SimpleLog));
    EXPECT_EQ(asset.EnabledFilterBitFlags(), 18u);
    EXPECT_TRUE(asset.IsFilterEnabled(ELogFilterType::SimpleLog));
    EXPECT_FALSE(asset.IsFilterEnabled(ELogFilterType::Assertion));
}

// Each operation is tried with no filter enabled, with all but its own, and with its own added.
// Several operations share an engine level, and LogAndBreak and the untyped Log share the
// SimpleLog filter, so type and level are listed separately.
TEST_F(CorvidLoggerTest, OperationsGoToTheirEngineLevelsOnlyWhenEnabled) {
    struct Op { std::function<void()> call; ELogFilterType type; eng::LogLevel level; };
    const std::vector<Op> ops = {
        {[&] { logger.LogAssertion(nullptr, "m"); }, ELogFilterType::Assertion, eng::LogLevel::Error},
        {[&] { logger.LogError(nullptr, "m"); }, ELogFilterType::Error, eng::LogLevel::Error},
        {[&] { logger.LogException(nullptr, "m"); }, ELogFilterType::Exception, eng::LogLevel::Error},
        {[&] { logger.LogWarning(nullptr, "m"); }, ELogFilterType::Warning, eng::LogLevel::Warning},
        {[&] { logger.Log(ELogFilterType::AppFlow, nullptr, "m"); }, ELogFilterType::AppFlow, eng::LogLevel::Info},
        {[&] { logger.Log(nullptr, "m"); }, ELogFilterType::SimpleLog, eng::LogLevel::Info},
        {[&] { logger.LogAndBreak(nullptr, "m"); }, ELogFilterType::SimpleLog, eng::LogLevel::Info},
    };
    for (const Op& op : ops) {
        asset.DisableAllFilter();
        engineLog.Clear();
        op.call();
        EXPECT_TRUE(engineLog.Lines().empty()) << ToString(op.type);

        // Catches an operation that tests the flag of some other type: with all the other bits set
        // it would log here.
        asset.FilterByBitField(~BitFlagOf(op.type));  // everything but this one
        op.call();
        EXPECT_TRUE(engineLog.Lines().empty()) << ToString(op.type);

        asset.EnableFilter(op.type);
        op.call();
        const auto lines = engineLog.Lines();
        ASSERT_EQ(lines.size(), 1u) << ToString(op.type);
        EXPECT_EQ(lines[0].level, op.level) << ToString(op.type);
        EXPECT_EQ(lines[0].text, "m");
    }
    asset.EnableAllFilter();
    // This switch overrules the filters: the line is dropped although every filter is enabled, and
    // logging resumes without setting the filters again.
    logger.DisableLog();
    engineLog.Clear();
    logger.LogError(nullptr, "off");
    EXPECT_TRUE(engineLog.Lines().empty());
    logger.EnableLog();
    logger.LogError(nullptr, "on");
    EXPECT_EQ(engineLog.Texts(), (std::vector<std::string>{"on"}));
}

// The order of the steps matters. "{name} has {0} stars" gets its stamp, then becomes "{{name}}
// has {0} stars", then is wrapped in the colour tag, and only then is filled, which turns the
// doubled braces back into single ones and {0} into 3.
TEST_F(CorvidLoggerTest, LineIsStampedEscapedColouredThenFilled) {
    Filter(ELogFilterType::Warning).EnableTimeStamp();
    Filter(ELogFilterType::Warning).ChangeDisplayColor({1, 0, 0, 1});
    Filter(ELogFilterType::SimpleLog).EnableTimeStamp();
    std::vector<std::pair<const LogFilterData*, std::string>> done;
    // The delegate receives the filter that was used and the finished line, after all decoration.
    logger.OnLogDoneDelegate = [&](const LogFilterData* f, const std::string& line) { done.emplace_back(f, line); };

    logger.LogWarning(nullptr, "{name} has {0} stars", {3});
    logger.Log(nullptr, "plain");
    // 255 in two hex digits is FF, and 7 padded to two digits is 07.
    logger.LogError(nullptr, "{0:X2}-{1:00}", {255, 7});
    EXPECT_EQ(engineLog.Texts(), (std::vector<std::string>{"<color=#FF0000>120 3.5 :: {name} has 3 stars</color>",
                                                           "120 3.5 :: plain", "FF-07"}));
    ASSERT_EQ(done.size(), 3u);
    // Compares addresses: the delegate is given the registered filter object itself, not a copy.
    EXPECT_EQ(done[0].first, &Filter(ELogFilterType::Warning));
    EXPECT_EQ(done[0].second, engineLog.Texts()[0]);
}

TEST_F(CorvidLoggerTest, BadFormatLogsTheLineAsWrittenAndReportsIt) {
    // Two items but one argument, so {1} cannot be filled. The line is still logged at its own
    // level with both items unfilled, and a second line names the item and the reason.
    logger.LogError(nullptr, "value {0} of {1}", {5});
    const auto lines = engineLog.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "value {0} of {1}");
    EXPECT_EQ(lines[0].level, eng::LogLevel::Error);
    EXPECT_NE(lines[1].text.find("{1}"), std::string::npos);
    EXPECT_NE(lines[1].text.find("no argument"), std::string::npos);
}

// Only Error is registered, yet all flags are enabled. Warning passes the flag test but has no
// filter data, so it gets neither stamp nor colour, while its arguments are still filled in.
TEST_F(CorvidLoggerTest, UnregisteredTypeStillLogsUndecorated) {
    LogFilter bare;
    LogFilterConfiguration config;
    config.AddToList(std::make_shared<LogFilterData>(ELogFilterType::Error, BitFlagOf(ELogFilterType::Error), false,
                                                     true, eng::Color{1, 1, 1, 1}));
    bare.SetConfiguration(std::move(config));
    bare.Initialize();
    bare.EnableAllFilter();
    // Initializing again swaps the asset and keeps the clock from SetUp, which is why the stamp
    // below still reads 120 3.5.
    logger.Initialize(nullptr, &bare);
    logger.LogWarning(nullptr, "w {0}", {1});
    logger.LogError(nullptr, "e");
    EXPECT_EQ(engineLog.Texts(), (std::vector<std::string>{"w 1", "<color=#FFFFFF>120 3.5 :: e</color>"}));
}

TEST(CorvidLogger, InitializeNeedsALogFilterAsset) {
    logtest::ScratchFolder folder;
    CorvidLogger logger(folder.Data());
    // A try block instead of EXPECT_THROW, because the message is compared as well as the type.
    try {
        logger.Initialize(nullptr, nullptr);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), CorvidLogger::INITIALIZE_ERROR);
    }
    // Something that is not a LogFilter asset does not count.
    struct OtherFilter : LogFilter {};
    // Implements the whole interface and claims to be initialized, so the refusal below can only
    // come from its type: the logger wants a LogFilter or something derived from it.
    struct NotAsset : ILogFilter {
        void Initialize() override {}
        void EnableAllFilter() override {}
        void DisableAllFilter() override {}
        void EnableFilter(ELogFilterType) override {}
        void DisableFilter(ELogFilterType) override {}
        void FilterByBitField(std::uint32_t) override {}
        bool IsFilterEnabled(ELogFilterType) const override { return true; }
        bool IsFilterDisabled(ELogFilterType) const override { return false; }
        bool IsInitialized() const override { return true; }
        LogFilterData* GetLogFilterDataByType(ELogFilterType) const override { return nullptr; }
        LogFilterConfiguration* GetConfiguration() override { return nullptr; }
    } notAsset;
    EXPECT_THROW(logger.Initialize(nullptr, &notAsset), std::invalid_argument);
    // The authored asset is used when none is passed.
    LogFilter authored;
    logger.SetAuthoredLogFilter(&authored);
    EXPECT_NO_THROW(logger.Initialize(nullptr, nullptr));
    EXPECT_EQ(logger.GetFilter(), &authored);
    OtherFilter derived;
    EXPECT_NO_THROW(logger.Initialize(nullptr, &derived));
    // The logger keeps the pointer it was given, so the caller's asset has to outlive its use.
    EXPECT_EQ(logger.GetFilter(), &derived);
}

TEST_F(CorvidLoggerTest, CustomLogFileIsNamedAfterTheFilterAndFedPlainMessages) {
    LogFilterData& error = Filter(ELogFilterType::Error);
    // The call switches the file on, but the name given here does not reach the path: that is
    // built from the filter's name, Error.
    error.EnableCustomLogFile("ignored.log");
    error.EnableTimeStamp();
    logger.LogError(nullptr, "disk {0} full", {2});
    LogFileWriter* writer = logger.GetWriter(&error);
    ASSERT_NE(writer, nullptr);
    const auto path = folder.Data() / "Resource/Log/Error_[2].log";
    EXPECT_EQ(writer->LogFilePath(), path.string());
    // Handed over as a plain message: batched until the flush routine writes it.
    EXPECT_EQ(logtest::ReadFile(path), "");
    // Two calls are needed. The component tests find the file still empty after the first frame
    // and filled after the second.
    logger.OnEndOfFrame();
    logger.OnEndOfFrame();
    // The file gets the stamped and filled line. Comparing the whole content also proves that no
    // set-up report slipped in.
    EXPECT_EQ(logtest::ReadFile(path), "120 3.5 :: disk 2 full\n");
    logger.LogError(nullptr, "again");
    EXPECT_EQ(logger.GetWriter(&error), writer);  // one writer per filter
    // The writer's own reports went to the engine log, not into the file.
    const auto texts = engineLog.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), ": Init completed!"), texts.end());
    // A filter without a custom file gets no writer, so a null result is normal here.
    EXPECT_EQ(logger.GetWriter(&Filter(ELogFilterType::Warning)), nullptr);
}

TEST_F(CorvidLoggerTest, FileOfTheSimpleFilterSurvivesItsOwnReports) {
    // The writer reports through the very filter that created it.
    LogFilterData& simple = Filter(ELogFilterType::SimpleLog);
    simple.EnableCustomLogFile();
    // This one call leaves two lines in the file: the message and the report that the new writer
    // logs about its own set-up. The checks below do not fix their order.
    logger.Log(nullptr, "first");
    LogFileWriter* writer = logger.GetWriter(&simple);
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->IsInitialised());
    // Writes the buffer at once, without waiting for the end-of-frame calls.
    writer->Flush();
    const std::string text = logtest::ReadFile(writer->LogFilePath());
    EXPECT_NE(text.find("first\n"), std::string::npos);
    EXPECT_NE(text.find(": Init completed!\n"), std::string::npos);
}

// The delegate is static and outlives any one logger, whereas forwarding depends on a logger being
// alive. The inner block ends the logger's life so that both halves can be checked.
TEST(CorvidLogger, ForwardsEngineLogMessagesFromAnyThread) {
    logtest::ScratchFolder folder;
    EngineLogRecorder quiet;
    // Atomic because the delegate runs on whichever thread logged the message.
    std::atomic<int> errors{0}, infos{0};
    {
        CorvidLogger logger(folder.Data());
        std::string message, trace;
        // Writes to plain strings without a lock, which works because it is replaced by the
        // counting delegate before any thread starts.
        CorvidLogger::SetOnErrorDoneDelegate([&](ELogType aType, const std::string& aMessage, const std::string& aTrace) {
            if (aType == ELogType::Error) message = aMessage, trace = aTrace;
        });
        eng::Log::Error("with trace");
        EXPECT_EQ(message, "with trace");
        EXPECT_FALSE(trace.empty());  // errors carry a stack trace by default

        const auto count = [&](ELogType aType, const std::string&, const std::string&) {
            if (aType == ELogType::Error) ++errors;
            if (aType == ELogType::Log) ++infos;
        };
        CorvidLogger::SetOnErrorDoneDelegate(count);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([] {
                for (int i = 0; i < 50; ++i) {
                    eng::Log::Info("tick");
                    eng::Log::Error("bad");
                }
            });
        // Replacing the listener while messages arrive is safe.
        for (int i = 0; i < 20; ++i) CorvidLogger::SetOnErrorDoneDelegate(count);
        // All threads must have finished before the totals are read: 4 threads times 50 messages
        // of each kind make 200.
        for (auto& th : threads) th.join();
        EXPECT_EQ(errors.load(), 200);
        EXPECT_EQ(infos.load(), 200);
        // Without a listener the next message is simply not passed on, so the error count stays at
        // 200.
        CorvidLogger::SetOnErrorDoneDelegate(nullptr);
        eng::Log::Error("nobody listens");
    }
    // After the logger is gone it no longer forwards.
    CorvidLogger::SetOnErrorDoneDelegate([&](ELogType, const std::string&, const std::string&) { ++errors; });
    eng::Log::Error("after");
    // The delegate refers to counters on this stack frame, so it is removed before they go out of
    // scope.
    CorvidLogger::SetOnErrorDoneDelegate(nullptr);
    EXPECT_EQ(errors.load(), 200);
}
