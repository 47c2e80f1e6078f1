#pragma once
// A PostgreSQL server of its own for a test: Debian's server binaries,
// initdb into a scratch folder, started on a socket folder and a loopback
// port, stopped (and its folder removed) with the object. As root the server
// runs as "nobody", since postgres refuses to run as root.
//
// Tests start it with SKYHUNT_START_POSTGRES (PostgresTest.h); the benchmark uses it as it is.
#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/FaultyFileSystem.h"

namespace testing_support {

class PostgresServer {
public:
    // Starts the server; false with the reason in Problem().
    bool Start() {
        mBin = FindBinaries();
        if (mBin.empty()) return Fail("no PostgreSQL server binaries under /usr/lib/postgresql/*/bin (apt-get install postgresql)");
        mData = mRoot.Path() + "/data";
        mSockets = mRoot.Path() + "/sockets";
        std::filesystem::create_directories(mSockets);
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (!nobody) return Fail("running as root and there is no user 'nobody' to run postgres as");
            mUid = nobody->pw_uid;
            mGid = nobody->pw_gid;
            for (const std::string& path : {mRoot.Path(), mSockets})
                if (chown(path.c_str(), mUid, mGid) != 0) return Fail("cannot give " + path + " to nobody");
        }
        if (Run({mBin + "/initdb", "-D", mData, "-U", "desk", "--auth=trust", "-E", "UTF8", "--no-sync",
                 "--locale=C"}) != 0)
            return Fail("initdb failed (its output is in " + mRoot.Path() + "/server.log)");
        mPort = FreePort();
        if (!StartAgain()) return false;
        return true;
    }

    // pg_ctl start on the same folder and port (after Stop()).
    bool StartAgain() {
        const std::string options = "-k " + mSockets + " -p " + std::to_string(mPort) +
                                    " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=40";
        if (Run({mBin + "/pg_ctl", "-D", mData, "-l", mRoot.Path() + "/server.log", "-o", options, "-w", "-t", "30",
                 "start"}) != 0)
            return Fail("pg_ctl start failed (see " + mRoot.Path() + "/server.log)");
        mRunning = true;
        return true;
    }

    void Stop() {
        if (!mRunning) return;
        Run({mBin + "/pg_ctl", "-D", mData, "-m", "fast", "-w", "stop"});
        mRunning = false;
    }

    ~PostgresServer() { Stop(); }

    // A libpq address of the server's database over the loopback port.
    std::string Address() const { return "postgresql://desk@127.0.0.1:" + std::to_string(mPort) + "/postgres"; }
    const std::string& Problem() const { return mProblem; }

private:
    bool Fail(std::string aWhy) {
        mProblem = std::move(aWhy);
        return false;
    }

    static std::string FindBinaries() {
        std::error_code error;
        std::string best;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
            const std::string bin = entry.path().string() + "/bin";
            if (std::filesystem::exists(bin + "/initdb") && std::filesystem::exists(bin + "/pg_ctl") && bin > best)
                best = bin;
        }
        return best;
    }

    static int FreePort() {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        close(s);
        return ntohs(address.sin_port);
    }

    // Runs a server tool (as nobody when root), its output to server.log.
    int Run(const std::vector<std::string>& aArgs) const {
        const std::string log = mRoot.Path() + "/tools.log";
        const pid_t child = fork();
        if (child == 0) {
            FILE* out = std::fopen(log.c_str(), "a");
            if (out) {
                dup2(fileno(out), 1);
                dup2(fileno(out), 2);
            }
            if (mUid != 0) {
                if (setgroups(0, nullptr) != 0 || setgid(mGid) != 0 || setuid(mUid) != 0) _exit(126);
            }
            // The tools must not inherit a test's preloads (libfaketime) or sanitizer settings into postgres.
            unsetenv("LD_PRELOAD");
            std::vector<char*> argv;
            for (const std::string& a : aArgs) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }

    TempDir mRoot;
    std::string mBin, mData, mSockets, mProblem;
    int mPort = 0;
    uid_t mUid = 0;
    gid_t mGid = 0;
    bool mRunning = false;
};

}  // namespace testing_support
