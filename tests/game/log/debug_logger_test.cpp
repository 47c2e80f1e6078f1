/*
 * Checks the logger that writes lines as elapsed milliseconds, tag, level and message, and sends
 * them to the matching engine level. The fixture supplies the clock: a logger reads it once at
 * creation as its offset, and later lines show the difference, so tests move time by changing one
 * number. The current instance and the engine's stack trace modes are shared by the whole program,
 * which is why loggers are kept to short scopes and the modes are put back after each test.
 */
#include <gtest/gtest.h>

#include "game/log/DebugLogger.h"
#include "tests/game/log/LogTestSupport.h"

using namespace game;

namespace {

// 10,000 ticks make one millisecond, so a tick is 100 nanoseconds.
constexpr std::int64_t TICKS_PER_MS = 10000;

struct DebugLoggerTest : ::testing::Test {
    logtest::EngineLogRecorder engineLog;
    std::int64_t now = 638000000000000000LL;

    // The clock reads the fixture's field at each call, so changing now also moves the time of a
    // logger that already exists. The logger must not outlive the fixture.
    std::unique_ptr<DebugLogger> Make(ELogLevel aLevel) {
        DebugLogger::Settings settings;
        settings.m_ApplicationTag = "Sky";
        settings.m_CurrentLevel = aLevel;
        return std::make_unique<DebugLogger>(settings, [this] { return now; });
    }
    // Creating a logger overwrites these modes for the whole program. Left in place they would
    // leak into other tests, such as the one that expects errors to carry a stack trace.
    void TearDown() override {
        eng::Log::SetStackTraceMode(eng::LogLevel::Info, eng::StackTraceMode::None);
        eng::Log::SetStackTraceMode(eng::LogLevel::Warning, eng::StackTraceMode::None);
        eng::Log::SetStackTraceMode(eng::LogLevel::Error, eng::StackTraceMode::ScriptOnly);
    }
};

}  // namespace

TEST_F(DebugLoggerTest, LineCarriesMillisecondsTagLevelAndMessage) {
    auto logger = Make(ELogLevel::Debug);
    // 12,349,999 ticks divided by 10,000 give 1234, padded with zeros to eight digits.
    now += 1234 * TICKS_PER_MS + 9999;  // the partial millisecond is dropped
    logger->InternalLog("Save", "done", ELogColor::red, ELogLevel::Info, nullptr);
    // Brings the total to 123456789 ms. Its nine digits are printed in full, so eight is a minimum
    // width and not a limit.
    now += (123456789 - 1234) * TICKS_PER_MS;
    logger->InternalLog("Hunt", "{0} of {1} found", ELogColor::grey, ELogLevel::Debug, nullptr, {3, 21});
    logger->InternalLog("Raw", "{kept}", ELogColor::white, ELogLevel::Info, nullptr);  // no arguments: not formatted
    EXPECT_EQ(engineLog.Texts(), (std::vector<std::string>{"00001234: [Save] - Info - done",
                                                           "123456789: [Hunt] - Debug - 3 of 21 found",
                                                           "123456789: [Raw] - Info - {kept}"}));
}

TEST_F(DebugLoggerTest, LevelDecidesWhetherAndWhereALineGoes) {
    struct Case { ELogLevel current, line; bool written; eng::LogLevel engine; };
    // Each row gives the logger's level, the level of the line, whether it is written and where.
    // The engine level is left empty, and is not checked, for lines that are not written.
    const std::vector<Case> cases = {
        {ELogLevel::Warning, ELogLevel::Info, false, {}},
        {ELogLevel::Warning, ELogLevel::Debug, false, {}},
        {ELogLevel::Warning, ELogLevel::Error, true, eng::LogLevel::Error},
        {ELogLevel::Warning, ELogLevel::Warning, true, eng::LogLevel::Warning},
        {ELogLevel::Warning, ELogLevel::None, false, {}},  // passes the level test, writes nothing
        {ELogLevel::Debug, ELogLevel::Debug, true, eng::LogLevel::Info},
        {ELogLevel::Info, ELogLevel::Info, true, eng::LogLevel::Info},
        {ELogLevel::None, ELogLevel::Error, false, {}},
    };
    for (const Case& c : cases) {
        auto logger = Make(c.current);
        engineLog.Clear();
        logger->InternalLog("T", "m", ELogColor::yellow, c.line, nullptr);
        const auto lines = engineLog.Lines();
        ASSERT_EQ(lines.size(), c.written ? 1u : 0u) << ToString(c.current) << " / " << ToString(c.line);
        if (c.written) {
            EXPECT_EQ(lines[0].level, c.engine);
        }
    }
    auto logger = Make(ELogLevel::Debug);
    engineLog.Clear();
    // Two numbers cast to levels, checked together: between them they leave exactly one line.
    logger->InternalLog("T", "m", ELogColor::grey, static_cast<ELogLevel>(3), nullptr);
    logger->InternalLog("T", "m", ELogColor::grey, static_cast<ELogLevel>(-1), nullptr);
    EXPECT_EQ(engineLog.Lines().size(), 1u);
}

TEST_F(DebugLoggerTest, CreationSetsStackTracesAndTheInstance) {
    // Holds only while no logger from an earlier test is still alive, since destroying one clears
    // the instance.
    EXPECT_FALSE(DebugLogger::IsInstanciate());
    DebugLogger::Settings settings;
    settings.m_Info = eng::StackTraceMode::Full;
    settings.m_Warning = eng::StackTraceMode::ScriptOnly;
    settings.m_Error = eng::StackTraceMode::None;
    {
        DebugLogger logger(settings, [this] { return now; });
        EXPECT_TRUE(DebugLogger::IsInstanciate());
        EXPECT_EQ(DebugLogger::Instance(), &logger);
        // The offset is the clock's reading at creation, which makes the first possible time stamp
        // zero.
        EXPECT_EQ(logger.StartupTimeOffset(), now);
        EXPECT_EQ(eng::Log::GetStackTraceMode(eng::LogLevel::Info), eng::StackTraceMode::Full);
        EXPECT_EQ(eng::Log::GetStackTraceMode(eng::LogLevel::Warning), eng::StackTraceMode::ScriptOnly);
        EXPECT_EQ(eng::Log::GetStackTraceMode(eng::LogLevel::Error), eng::StackTraceMode::None);
        // The static operations are empty in this program.
        DebugLogger::Log("x");
        DebugLogger::LogError("tag", "y {0}", {1});
        DebugLogger::LogWarning("z");
        DebugLogger::LogDebug("w");
        EXPECT_TRUE(engineLog.Lines().empty());
    }
    EXPECT_FALSE(DebugLogger::IsInstanciate());
    // The default clock counts local ticks since year 1: well past 2020 (637134336000000000).
    EXPECT_GT(DebugLogger::LocalTicksNow(), 637134336000000000LL);
}
