/*
 * Runs a log file writer on a real folder and compares the file with what it still holds back.
 * Lines enter through Log, LogFormat, ReceiveLog or LogException and collect in one pending text.
 * Errors, assertions and exceptions append that text at once, while other lines wait for a count
 * of OnEndOfFrame calls or for the destructor. A writer must be initialized with the fixture's
 * logger before use, and its own reports go through that logger to a recorder that the tests read
 * back.
 */
#include <gtest/gtest.h>

#include <thread>

#include "game/log/CorvidLogger.h"
#include "game/log/EngineLogWriter.h"
#include "game/log/LogFileWriter.h"
#include "game/log/LogFilter.h"
#include "tests/game/log/LogTestSupport.h"

using namespace game;
using logtest::ReadFile;

namespace {

// A writer with a real logger for its reports (which land in the engine log).
struct LogFileWriterTest : ::testing::Test {
    // Declaration order matters: the logger is built from this folder and later given the address
    // of the filter, so both stand before it and are destroyed after it.
    logtest::ScratchFolder folder;
    logtest::EngineLogRecorder engineLog;
    LogFilter asset;
    CorvidLogger logger{folder.Data()};

    void SetUp() override {
        LogFilterConfiguration config;
        config.AddToList(std::make_shared<LogFilterData>(ELogFilterType::SimpleLog,
                                                         BitFlagOf(ELogFilterType::SimpleLog), false, false,
                                                         eng::Color{0, 0, 0, 0}));
        asset.SetConfiguration(std::move(config));
        asset.Initialize();
        asset.EnableAllFilter();
        logger.Initialize(nullptr, &asset);
    }
    // Compares whole texts, not parts, so a caller must give the exact line including its leading
    // colons.
    bool Reported(const std::string& aText) const {
        const auto texts = engineLog.Texts();
        return std::find(texts.begin(), texts.end(), aText) != texts.end();
    }
};

}  // namespace

TEST_F(LogFileWriterTest, SetsUpItsFileBelowThePersistentFolder) {
    LogFileWriter writer(folder.Data());
    // The last argument chooses the numbered name: with true, "Error" becomes "Error_[2].log",
    // while the same call with false, as at the end of this test, gives a plain "App.log".
    writer.Initialize(&logger, "Error", "Resource/Log", true);
    const auto path = folder.Data() / "Resource/Log/Error_[2].log";
    EXPECT_EQ(writer.LogFilePath(), path.string());
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(engineLog.Texts(), (std::vector<std::string>{"::SetupLogFile: Log file path: " + path.string(),
                                                           "::SetupLogFile: Will create log file.",
                                                           "::SetupLogFile: Will create log file created.",
                                                           ": Init completed!"}));

    // A second call changes nothing.
    engineLog.Clear();
    // Name, folder and flag all differ from the first call, so a setup that ran again would show
    // in the path, in the name or as a new report.
    writer.Initialize(&logger, "Other", "Elsewhere", false);
    EXPECT_EQ(writer.LogFilePath(), path.string());
    EXPECT_EQ(writer.LogFileName(), "Error");
    EXPECT_TRUE(engineLog.Lines().empty());

    LogFileWriter plain(folder.Data());
    plain.Initialize(&logger, "App", "Logs", false);
    EXPECT_EQ(plain.LogFilePath(), (folder.Data() / "Logs/App.log").string());
}

TEST_F(LogFileWriterTest, NamesAndFoldersCannotLeaveTheLogFolder) {
    struct Case { std::string name, folder, expected; };
    // Slashes and backslashes in a name become underscores, so "../../evil" stays one file name,
    // ".._.._evil.log". An empty name falls back to "Application". A folder that is absolute or
    // climbs out is replaced by Resource/Log: "Resource/../../x" comes down to "../x", which lies
    // above the data folder.
    const std::vector<Case> cases = {
        {"../../evil", "Resource/Log", "Resource/Log/.._.._evil.log"},
        {"a/b", "Resource/Log", "Resource/Log/a_b.log"},
        {"..", "Resource/Log", "Resource/Log/...log"},
        {"back\\slash", "Resource/Log", "Resource/Log/back_slash.log"},
        {"", "Resource/Log", "Resource/Log/Application.log"},
        {"up", "../outside", "Resource/Log/up.log"},
        {"abs", (folder.Root() / "abs").string(), "Resource/Log/abs.log"},
        {"mid", "Resource/../../x", "Resource/Log/mid.log"},
    };
    for (const Case& c : cases) {
        LogFileWriter writer(folder.Data());
        writer.Initialize(&logger, c.name, c.folder, false);
        EXPECT_EQ(writer.LogFilePath(), (folder.Data() / c.expected).string()) << c.name << " in " << c.folder;
    }
    // Nothing was created outside the persistent folder.
    for (const auto& file : logtest::FilesBelow(folder.Root())) EXPECT_EQ(file.rfind("data/", 0), 0u) << file;
    // The recorder gathers reports over all cases, so this asks for at least one report of a
    // refused folder, not one for each.
    const auto texts = engineLog.Texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("leaves the data folder") != std::string::npos; }));
}

TEST_F(LogFileWriterTest, WarningsWaitForTheSecondEndOfFrameErrorsGoAtOnce) {
    LogFileWriter writer(folder.Data());
    writer.Initialize(&logger, "App", "Logs", false);
    const auto path = writer.LogFilePath();

    writer.Log("warn 1", ELogType::Warning);
    // The placeholder {0} takes the first value of the list, so the buffered line is "msg 2".
    writer.LogFormat(ELogType::Log, "msg {0}", {2});
    EXPECT_EQ(ReadFile(path), "");
    // With the starting interval of 1, the first end of frame is only counted and the second one
    // writes.
    writer.OnEndOfFrame();
    EXPECT_EQ(ReadFile(path), "");
    writer.OnEndOfFrame();
    EXPECT_EQ(ReadFile(path), "warn 1\nmsg 2\n");

    // Errors, assertions and exceptions are written when received, with their trace on the next line.
    writer.Log("queued", ELogType::Log);
    // An urgent line flushes the whole buffer, not just itself. That is why "queued" reaches the
    // file before "boom" and the order of arrival is kept.
    writer.ReceiveLog("boom", "at Foo()\nat Bar()", ELogType::Error);
    EXPECT_EQ(ReadFile(path), "warn 1\nmsg 2\nqueued\nboom\nat Foo()\nat Bar()\n");
    // An empty trace adds no blank line: "thrown" follows "assert" directly in the file.
    writer.ReceiveLog("assert", "", ELogType::Assert);
    writer.LogException("thrown", "at Baz()");
    EXPECT_EQ(ReadFile(path), "warn 1\nmsg 2\nqueued\nboom\nat Foo()\nat Bar()\nassert\nthrown\nat Baz()\n");
    // Ordinary lines never carry a trace.
    writer.ReceiveLog("warn 2", "at Qux()", ELogType::Warning);
    writer.OnEndOfFrame();
    writer.OnEndOfFrame();
    // "warn 2" and its line break are 7 characters. Had the trace been written too, the file would
    // end in "at Qux()" instead.
    EXPECT_EQ(ReadFile(path).substr(ReadFile(path).size() - 7), "warn 2\n");

    // The cycle counts ends of frame from the last flush: one alone does not write.
    writer.Log("w3", ELogType::Warning);
    writer.OnEndOfFrame();
    EXPECT_EQ(writer.PendingText(), "w3\n");
    writer.OnEndOfFrame();
    EXPECT_EQ(writer.PendingText(), "");
}

TEST_F(LogFileWriterTest, AssignedFrameIntervalTakesEffect) {
    LogFileWriter writer(folder.Data());
    writer.Initialize(&logger, "App", "Logs", false);
    EXPECT_EQ(writer.WriteToFileFrameInterval(), 1u);
    // An interval of n writes on end of frame n + 1: with 3, three calls leave the file empty and
    // the fourth writes the line.
    writer.SetWriteToFileFrameInterval(3);
    writer.Log("x", ELogType::Log);
    for (int i = 0; i < 3; ++i) writer.OnEndOfFrame();
    EXPECT_EQ(ReadFile(writer.LogFilePath()), "");
    writer.OnEndOfFrame();
    EXPECT_EQ(ReadFile(writer.LogFilePath()), "x\n");
}

TEST_F(LogFileWriterTest, DisabledWriterIgnoresLines) {
    LogFileWriter writer(folder.Data());
    writer.Initialize(&logger, "App", "Logs", false);
    std::vector<std::string> received;
    // The id is the only handle for taking the listener off again. The lambda holds a reference to
    // the local vector, so it must not be called once that vector is gone.
    const int id = writer.AddLogReceivedListener(
        [&](const std::string& aText, const std::string&, ELogType aType) { received.push_back(aText + "/" + std::string(ToString(aType))); });
    writer.Log("seen", ELogType::Warning);
    writer.SetIsEnabled(false);
    // While disabled, a line is neither buffered nor passed to listeners, and this holds for
    // errors too, which would otherwise be written at once.
    writer.Log("ignored", ELogType::Warning);
    writer.ReceiveLog("ignored error", "trace", ELogType::Error);
    EXPECT_EQ(writer.PendingText(), "seen\n");
    writer.SetIsEnabled(true);
    writer.RemoveLogReceivedListener(id);
    writer.Log("unheard", ELogType::Log);
    EXPECT_EQ(received, (std::vector<std::string>{"seen/Warning"}));
}

TEST_F(LogFileWriterTest, DestructionWritesWhatIsLeftAndRunsAppend) {
    std::filesystem::path path;
    {
        LogFileWriter writer(folder.Data());
        writer.Initialize(&logger, "App", "Logs", false);
        // Copied out because the writer is gone by the time the file is read.
        path = writer.LogFilePath();
        // No end of frame follows and a plain line is not urgent, so only the destructor can bring
        // this text to the file.
        writer.Log("last words", ELogType::Log);
    }
    EXPECT_EQ(ReadFile(path), "last words\n");
    // The file grows across runs.
    engineLog.Clear();
    {
        LogFileWriter writer(folder.Data());
        writer.Initialize(&logger, "App", "Logs", false);
        writer.Log("second run", ELogType::Warning);
    }
    EXPECT_EQ(ReadFile(path), "last words\nsecond run\n");
    // The recorder was cleared between the two runs, so a match could only come from the second
    // one, which must find the file and append to it.
    EXPECT_FALSE(Reported("::SetupLogFile: Will create log file."));
}

TEST_F(LogFileWriterTest, FailedAppendKeepsTheLinesForTheNextFlush) {
    LogFileWriter writer(folder.Data());
    writer.Initialize(&logger, "App", "Logs", false);
    const std::filesystem::path path = writer.LogFilePath();
    // A folder where the file should be makes every append fail.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    engineLog.Clear();

    // The error tries to write at once and the two ends of frame try again. Each failure must
    // leave the pending text whole, with the trace still between its error and the later warning.
    writer.ReceiveLog("err 1", "trace", ELogType::Error);
    writer.Log("warn", ELogType::Warning);
    writer.OnEndOfFrame();
    writer.OnEndOfFrame();
    EXPECT_EQ(writer.PendingText(), "err 1\ntrace\nwarn\n");
    const auto texts = engineLog.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts[0].find("Unable to"), std::string::npos) << texts[0];

    std::filesystem::remove(path);
    // With the folder removed, the next urgent line creates the file again and brings the kept
    // lines along in their first order.
    writer.ReceiveLog("err 2", "", ELogType::Exception);
    EXPECT_EQ(ReadFile(path), "err 1\ntrace\nwarn\nerr 2\n");
    EXPECT_EQ(writer.PendingText(), "");
}

TEST_F(LogFileWriterTest, FolderFailureIsReported) {
    // A file in the way of the folder.
    std::ofstream(folder.Data() / "Blocked") << "x";
    // "Blocked" is a regular file, so no folder can be made below it, and creating the log file
    // then fails as well. Both failures are reported, the folder first.
    LogFileWriter writer(folder.Data());
    writer.Initialize(&logger, "App", "Blocked/Log", false);
    const auto texts = engineLog.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].rfind(": Error creating folder: ", 0), 0u) << texts[0];
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.rfind(": Unable to create log file ", 0) == 0; }));
    writer.ReceiveLog("kept", "", ELogType::Error);  // cannot be written, but is not lost
    EXPECT_EQ(writer.PendingText(), "kept\n");
}

TEST_F(LogFileWriterTest, EngineLogWriterTakesEngineMessagesFromAnyThread) {
    std::filesystem::path path;
    {
        EngineLogWriter writer(folder.Data());
        writer.Initialize(&logger, "Application", "Resource/Log", false);
        EXPECT_TRUE(Reported("EngineLogWriter Init completed!"));
        path = writer.LogFilePath();
        writer.SubscribeToEngineLog();
        // Four threads send 25 lines each while the writer is subscribed, so lines arrive at the
        // same time. The joins make sure all 100 were sent before the error goes out.
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < 25; ++i) eng::Log::Info("line " + std::to_string(t));
            });
        for (auto& th : threads) th.join();
        eng::Log::Error("engine error");  // with the default error stack trace
        // Read while the writer still lives, so the text is there because the error forced a
        // write, not because of the destructor.
        const std::string text = ReadFile(path);
        EXPECT_NE(text.find("engine error\n"), std::string::npos);
        EXPECT_GT(text.size(), std::string("engine error\n").size() + 1);  // its trace follows
    }
    // Unsubscribed on destruction: later messages reach nobody's buffer.
    eng::Log::Info("after");
    const std::string text = ReadFile(path);
    std::size_t lines = 0;
    for (std::size_t at = text.find("line "); at != std::string::npos; at = text.find("line ", at + 1)) ++lines;
    // 4 threads times 25 lines. The exact count catches a line lost between threads as well as one
    // written twice.
    EXPECT_EQ(lines, 100u);
    EXPECT_EQ(text.find("after"), std::string::npos);
}
