#pragma once
// The application's version record, read once from the text resource
// "VersionInfo", with the program's own version as fallback.
#include <cstdint>
#include <optional>
#include <string>

namespace game {

struct VersionInfo {
    std::string m_AppVersion;
    std::int32_t m_BundleVersionCode = 0;

    VersionInfo() = default;
    VersionInfo(std::string aVersion, std::int32_t aVersionCode)
        : m_AppVersion(std::move(aVersion)), m_BundleVersionCode(aVersionCode) {}
    const std::string& Version() const { return m_AppVersion; }
    std::int32_t VersionCode() const { return m_BundleVersionCode; }
};

class Build {
public:
    // aResourceDir holds the text resources (content/resources).
    explicit Build(std::string aResourceDir, std::string aPlatformVersion = SKYHUNT_VERSION);

    // Cached after the first success. A resource that is not a valid record
    // throws std::runtime_error and caches nothing, so the next call reads again.
    const VersionInfo& GetVersionInfo();

private:
    std::string mResourceDir;
    std::string mPlatformVersion;
    std::optional<VersionInfo> mVersionInfo;
};

// What `skyhunt --version` prints, e.g. "skyhunt 0.1.0 (build 1)". Throws as GetVersionInfo.
std::string VersionText(const std::string& aContentDir);

}  // namespace game
