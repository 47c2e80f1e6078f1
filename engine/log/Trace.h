#pragma once
// The run trace (--trace FILE): one JSON object a line with the frame, the
// game time and the kind of record first. Safe to write from any thread.
#include <atomic>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace eng {

// A JSON text inserted as it is (event arguments, records).
struct RawJson {
    std::string text;
};

using TraceValue = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string_view, std::string, RawJson>;

struct TraceField {
    std::string_view key;
    TraceValue value;
    TraceField(std::string_view aKey, bool aValue) : key(aKey), value(aValue) {}
    TraceField(std::string_view aKey, int aValue) : key(aKey), value(static_cast<std::int64_t>(aValue)) {}
    TraceField(std::string_view aKey, std::int64_t aValue) : key(aKey), value(aValue) {}
    TraceField(std::string_view aKey, std::size_t aValue) : key(aKey), value(static_cast<std::int64_t>(aValue)) {}
    TraceField(std::string_view aKey, double aValue) : key(aKey), value(aValue) {}
    TraceField(std::string_view aKey, std::string_view aValue) : key(aKey), value(aValue) {}
    TraceField(std::string_view aKey, const char* aValue) : key(aKey), value(std::string_view(aValue)) {}
    TraceField(std::string_view aKey, const std::string& aValue) : key(aKey), value(std::string_view(aValue)) {}
    TraceField(std::string_view aKey, RawJson aValue) : key(aKey), value(std::move(aValue)) {}
    TraceField(std::string_view aKey, std::nullptr_t) : key(aKey), value(nullptr) {}
};

class Trace {
public:
    // Opens (truncates) the file; Ok() tells whether that worked.
    explicit Trace(const std::string& aPath);
    ~Trace();
    bool Ok() const { return mOk; }
    // True once a line could not be written (a full disk, /dev/full); later lines are dropped.
    [[nodiscard]] bool WriteFailed() const { return mWriteFailed.load(); }

    void SetFrame(std::int64_t aFrame, double aTime);
    void Write(std::string_view aKind, std::initializer_list<TraceField> aFields);

    // Lines written to the engine log go to the trace as "log" records.
    void FollowLog();

private:
    std::mutex mMutex;
    std::ofstream mOut;
    bool mOk = false;
    std::atomic<bool> mWriteFailed{false};
    std::atomic<std::int64_t> mFrame{0};
    std::atomic<double> mTime{0};
    std::uint64_t mLogToken = 0;
};

}  // namespace eng
