#pragma once
// Shared pieces of the toolkit logger tests: an engine log recorder and a
// scratch persistent data folder.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/game/LogCapture.h"

namespace logtest {

using Captured = gametest::LogCapture::Line;

// Records engine log messages (from any thread) while it lives; keeps stderr quiet.
class EngineLogRecorder : public gametest::LogCapture {
public:
    EngineLogRecorder() : LogCapture(true) {}
};

class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device rd;
        mPath = std::filesystem::temp_directory_path() / ("skyhunt_log_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(mPath / "data");
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    // The persistent data folder; its parent is scratch space too, to see escapes.
    std::filesystem::path Data() const { return mPath / "data"; }
    std::filesystem::path Root() const { return mPath; }

private:
    std::filesystem::path mPath;
};

inline std::string ReadFile(const std::filesystem::path& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every regular file below aRoot, relative to it.
inline std::vector<std::string> FilesBelow(const std::filesystem::path& aRoot) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(aRoot))
        if (e.is_regular_file()) out.push_back(e.path().lexically_relative(aRoot).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace logtest
