#pragma once
// What the benchmarks share: the shipped content, loaded once, and the time
// of one iteration measured around a benchmark's loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/scene/Content.h"
#include "game/GameModule.h"

namespace benchsupport {

inline eng::Content& SharedContent() {
    static std::unique_ptr<eng::Content> content = [] {
        game::RegisterGameTypes();
        return eng::Content::Load(SKYHUNT_SOURCE_CONTENT);
    }();
    return *content;
}

inline double NsPerIteration(benchmark::State& aState, std::chrono::steady_clock::duration aTotal) {
    return std::chrono::duration<double, std::nano>(aTotal).count() / static_cast<double>(aState.iterations());
}

}  // namespace benchsupport
