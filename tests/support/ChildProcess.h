#pragma once
// The shipped binary as a process of its own: for what an in-process run
// cannot show (a run that would hang, two instances at once, a signal).
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct ChildResult {
    int exit = -1;          // the exit status; -1 when killed
    bool timedOut = false;  // still running at the time-out, and killed
    std::string out, err;
};

class ChildProcess {
public:
    // Starts `skyhunt ARGS...` with aEnv added to (or, for an empty value, removed
    // from) this process's environment; its output goes to aOutputPrefix.out/.err.
    // With aFileSizeLimit, no file it writes may grow past that many bytes: a
    // write beyond fails (EFBIG) as on a full disk.
    ChildProcess(const std::vector<std::string>& aArgs, const std::map<std::string, std::string>& aEnv,
                 std::string aOutputPrefix, rlim_t aFileSizeLimit = RLIM_INFINITY)
        : mPrefix(std::move(aOutputPrefix)) {
        // Everything is made before the fork: the child only opens, duplicates and executes.
        std::vector<std::string> args{SKYHUNT_BINARY};
        args.insert(args.end(), aArgs.begin(), aArgs.end());
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!aEnv.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
        }
        for (const auto& [name, value] : aEnv)
            if (!value.empty()) env.push_back(name + "=" + value);
        std::vector<char*> argv, envp;
        for (std::string& a : args) argv.push_back(a.data());
        for (std::string& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        const std::string outPath = mPrefix + ".out", errPath = mPrefix + ".err";
        mPid = ::fork();
        if (mPid != 0) return;
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (aFileSizeLimit != RLIM_INFINITY) {
            const rlimit limit{aFileSizeLimit, aFileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of the process ending
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ~ChildProcess() {
        if (mPid > 0 && !mDone) {
            ::kill(mPid, SIGKILL);
            ::waitpid(mPid, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    [[nodiscard]] pid_t Pid() const { return mPid; }
    void Signal(int aSignal) const { ::kill(mPid, aSignal); }

    // Waits up to aSeconds for the process to end; kills it after that.
    ChildResult Wait(double aSeconds) {
        ChildResult result;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(aSeconds);
        int status = 0;
        while (!mDone) {
            const pid_t ended = ::waitpid(mPid, &status, WNOHANG);
            if (ended == mPid) {
                mDone = true;
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                result.timedOut = true;
                ::kill(mPid, SIGKILL);
                ::waitpid(mPid, &status, 0);
                mDone = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        result.exit = WIFEXITED(status) && !result.timedOut ? WEXITSTATUS(status) : -1;
        result.out = ReadText(mPrefix + ".out");
        result.err = ReadText(mPrefix + ".err");
        return result;
    }

private:
    static std::string ReadText(const std::string& aPath) {
        std::ifstream in(aPath, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string mPrefix;
    pid_t mPid = -1;
    bool mDone = false;
};

// Runs the binary to its end, or kills it after aSeconds.
inline ChildResult RunChild(const std::vector<std::string>& aArgs, const std::map<std::string, std::string>& aEnv,
                            const std::string& aOutputPrefix, double aSeconds = 60,
                            rlim_t aFileSizeLimit = RLIM_INFINITY) {
    ChildProcess child(aArgs, aEnv, aOutputPrefix, aFileSizeLimit);
    return child.Wait(aSeconds);
}

}  // namespace testsupport
