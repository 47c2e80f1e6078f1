// The data folder through the shipped binary, as processes of their own: two
// instances on one folder, and special files where the save, the pass key and
// the device identifier should be.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/FolderLock.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/CliSandbox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CliSandbox;
using testsupport::ChildProcess;
using testsupport::RunChild;

bool Has(const std::string& aText, const std::string& aPart) { return aText.find(aPart) != std::string::npos; }

constexpr const char* CLOCK = "2027-01-10T18:00:00";
constexpr const char* FIND_OWL =
    "wait 2.5\nsky station3\naim Owl 1\nwait 3\nexpect event OnConstellationFound\nquit\n";

class DataFolderScenario : public ::testing::Test {
protected:
    std::map<std::string, std::string> Env() const {
        return {{"XDG_CONFIG_HOME", box / "config"}, {"SKYHUNT_SAVE_PASSKEY", "data-folder-test-key"}};
    }
    std::vector<std::string> Play(std::vector<std::string> aMore) const {
        std::vector<std::string> args{"play", "--headless", "--data-dir", box.Data(), "--clock", CLOCK};
        args.insert(args.end(), aMore.begin(), aMore.end());
        return args;
    }
    int FoundInSave() const {
        const auto dump = RunChild({"save", "dump", "--data-dir", box.Data()}, Env(), box / "dump");
        EXPECT_EQ(dump.exit, 0) << dump.out << dump.err;
        const auto json = nlohmann::json::parse(dump.out);
        int found = 0;
        for (const auto& data : json.at("userSave").at("constellations"))
            found += data.at("isFound").get<bool>() ? 1 : 0;
        return found;
    }
    // Waits until the instance holds the folder (its process id is in the lock file).
    bool Holds(const ChildProcess& aInstance) const {
        const std::string lock = box.Data() + "/" + eng::FolderLock::FILE_NAME;
        for (int i = 0; i < 500; ++i) {
            std::ifstream in(lock);
            long pid = 0;
            if (in >> pid && pid == aInstance.Pid()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    CliSandbox box;
};

// Two instances on one save would each write over the other's finds: the
// second one says who holds the folder and ends before touching anything.
TEST_F(DataFolderScenario, ASecondInstanceOnOneDataFolderRefusesToStartAndNothingIsLost) {
    {
        ChildProcess first(Play({}), Env(), box / "first");  // runs in real time until told to stop
        ASSERT_TRUE(Holds(first));

        const auto second = RunChild(Play({"--trace", box / "second.jsonl", "--script", box.Write("owl.txt", FIND_OWL)}),
                                     Env(), box / "second");
        EXPECT_EQ(second.exit, 4) << second.err;
        EXPECT_TRUE(Has(second.err, "the data folder " + box.Data() + " is in use by another skyhunt (process " +
                                        std::to_string(first.Pid()) + ")"))
            << second.err;
        EXPECT_FALSE(fs::exists(box / "second.jsonl"));  // it stopped before its first frame

        // A restored save would be overwritten by the running game's next save.
        const auto restore = RunChild({"save", "restore", box.SaveFile(), "--data-dir", box.Data()}, Env(), box / "restore");
        EXPECT_EQ(restore.exit, 3) << restore.err;
        EXPECT_TRUE(Has(restore.err, "is in use by another skyhunt")) << restore.err;

        first.Signal(SIGTERM);
        const auto ended = first.Wait(20);
        EXPECT_EQ(ended.exit, 0) << ended.err;
    }
    // Once the first has quit, the folder is free: the hunt plays and its find is kept.
    const auto again = RunChild(Play({"--script", box / "owl.txt"}), Env(), box / "again");
    EXPECT_EQ(again.exit, 0) << again.err;
    EXPECT_EQ(FoundInSave(), 1);

    // An instance killed outright holds nothing: the system drops its lock with it.
    // The next one quits during the title, before the save is read: it writes nothing over it.
    {
        ChildProcess killed(Play({}), Env(), box / "killed");
        ASSERT_TRUE(Holds(killed));
        killed.Signal(SIGKILL);
        killed.Wait(20);
    }
    const auto after = RunChild(Play({"--frames", "30"}), Env(), box / "after");
    EXPECT_EQ(after.exit, 0) << after.err;
    EXPECT_EQ(FoundInSave(), 1);
}

// A FIFO never gets a writer here: reading one would wait for ever, deaf to
// SIGTERM. Each is refused at once, by name, and the run goes on as it would
// with any unreadable file.
TEST_F(DataFolderScenario, AFifoInPlaceOfAFileIsRefusedAtOnceNeverWaitedOn) {
    const std::string config = box / "config";
    fs::create_directories(config + "/skyhunt");
    fs::create_directories(box.Data() + "/Save");
    const std::string fifo = box / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::string path;  // made a FIFO for the run, "" for none
        std::vector<std::string> args;
        bool withKey;  // SKYHUNT_SAVE_PASSKEY set (else the key file is read)
        int exit;
        std::string message;
    };
    const Case cases[] = {
        {"the save", box.SaveFile(), Play({"--frames", "90"}), true, 0,
         "cannot read '" + box.SaveFile() + "': not a regular file"},
        {"the pass key", config + "/skyhunt/save.key", Play({"--frames", "90"}), false, 3, "not a regular file"},
        {"the device identifier", config + "/skyhunt/device.id", Play({"--frames", "90"}), true, 0,
         "not a regular file"},
        {"save dump --file", "", {"save", "dump", "--file", fifo}, true, 2, "\"kind\":\"not-a-file\""},
        {"save restore", "", {"save", "restore", fifo, "--data-dir", box.Data()}, true, 2,
         "cannot read '" + fifo + "': not a regular file"},
    };
    for (const Case& c : cases) {
        if (!c.path.empty()) fs::remove(c.path);
        if (!c.path.empty()) {
            ASSERT_EQ(::mkfifo(c.path.c_str(), 0600), 0) << c.path;
        }
        auto env = Env();
        if (!c.withKey) env["SKYHUNT_SAVE_PASSKEY"] = "";
        const auto run = RunChild(c.args, env, box / "run", 30);
        EXPECT_FALSE(run.timedOut) << c.what;
        EXPECT_EQ(run.exit, c.exit) << c.what << ": " << run.err;
        EXPECT_TRUE(Has(run.out + run.err, c.message)) << c.what << ": " << run.out << run.err;
        if (!c.path.empty()) fs::remove(c.path);
        fs::remove_all(box.Data() + "/Save");
        fs::create_directories(box.Data() + "/Save");
    }
}

}  // namespace
