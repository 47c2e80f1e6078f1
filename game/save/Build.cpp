/*
 * Loads the version record from a JSON file on first request and hands out the cached copy
 * afterwards. A missing file, a blank one or a JSON null leads to the platform version with code
 * 1, while malformed content throws. The cache is filled only at the two successful returns, and
 * the reference returned points into it, so it must not outlive the Build object.
 */
#include "game/save/Build.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>

#include "engine/core/FileSystem.h"

namespace game {

Build::Build(std::string aResourceDir, std::string aPlatformVersion)
    : mResourceDir(std::move(aResourceDir)), mPlatformVersion(std::move(aPlatformVersion)) {}

const VersionInfo& Build::GetVersionInfo() {
    if (mVersionInfo) return *mVersionInfo;
    const std::string path = mResourceDir + "/VersionInfo.json";
    eng::FileSystem& fs = eng::FileSystem::Native();
    std::string text;
    if (fs.Exists(path)) {
        const auto data = fs.ReadAll(path, 1 << 20);
        text.assign(data.begin(), data.end());
    }
    // Whitespace alone counts as no record; handing it to the parser would raise an error instead
    // of reaching the fallback.
    if (text.find_first_not_of(" \t\r\n") != std::string::npos) {
        nlohmann::json json;
        try {
            json = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error("VersionInfo: " + std::string(e.what()));
        }
        if (json.is_object()) {
            // Absent members keep the struct's defaults, an empty version and code 0, and not the
            // fallback values. Filling a local object also keeps a half-read record out of the
            // cache.
            VersionInfo info;
            try {
                if (json.contains("m_AppVersion")) info.m_AppVersion = json.at("m_AppVersion").get<std::string>();
                if (json.contains("m_BundleVersionCode")) {
                    // Read as 64 bits first so that a code such as 3000000000 is rejected rather
                    // than wrapped to a negative number. The handler below catches this throw too
                    // and adds the "VersionInfo: " prefix.
                    const auto code = json.at("m_BundleVersionCode").get<std::int64_t>();
                    if (code < std::numeric_limits<std::int32_t>::min() ||
                        code > std::numeric_limits<std::int32_t>::max())
                        throw std::out_of_range("m_BundleVersionCode out of range");
                    info.m_BundleVersionCode = static_cast<std::int32_t>(code);
                }
            } catch (const std::exception& e) {
                throw std::runtime_error("VersionInfo: " + std::string(e.what()));
            }
            return *(mVersionInfo = std::move(info));
        }
        if (!json.is_null()) throw std::runtime_error("VersionInfo: the resource is not a JSON object");
    }
    return *(mVersionInfo = VersionInfo(mPlatformVersion, 1));
}

std::string VersionText(const std::string& aContentDir) {
    Build build(aContentDir + "/resources");
    const VersionInfo& info = build.GetVersionInfo();
    return "skyhunt " + info.Version() + " (build " + std::to_string(info.VersionCode()) + ")";
}

}  // namespace game
