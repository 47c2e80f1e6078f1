#pragma once
// The hunt's benchmark world: the shipped content, the event bus, a plain
// save in a folder of its own, the clock in the December window (Santa
// Claus's slot open), and a camera that sweeps the sky slowly so the ray meets
// figures and empty sky in turn.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include "engine/core/Log.h"
#include "engine/device/SimulatedPhone.h"
#include "engine/world/World.h"
#include "game/events/EventManager.h"
#include "game/save/SaveManager.h"

namespace huntbench {

using benchsupport::NsPerIteration;
using benchsupport::SharedContent;

class HuntWorld {
public:
    explicit HuntWorld(const std::string& aName)
        : mDataDir(std::filesystem::temp_directory_path() / ("skyhunt-bench-" + aName)) {
        eng::Log::SetStderrEnabled(false);
        eng::WorldOptions options(&SharedContent());
        options.dataDir = mDataDir.string();
        mWorld = std::make_unique<eng::World>(options);
        mWorld->GetClock().Set(eng::calendar::FromCivil(2026, 12, 20, 18, 0, 0));
        mWorld->CreateObject("EventManager")->AddComponent<game::EventManager>();
        eng::SceneObject* saveObject = mWorld->CreateObject("SaveManager");
        saveObject->SetActive(false);
        saveObject->AddComponent<game::SaveManager>()->m_UseEncryption = false;
        saveObject->SetActive(true);
    }
    ~HuntWorld() {
        mWorld->Quit();
        mWorld.reset();
        std::filesystem::remove_all(mDataDir);
    }
    eng::World& World() { return *mWorld; }

    // Runs the benchmark's frames, turning the phone a little each frame; gives ns a frame.
    double SweepFrames(benchmark::State& aState) {
        eng::SimulatedPhone& phone = mWorld->GetSimulatedPhone();
        phone.LookAt(35, 0, 0);
        float bearing = 0;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : aState) {
            bearing += 0.5f;
            phone.LookAt(35, bearing, 0);
            mWorld->Frame();
        }
        return NsPerIteration(aState, std::chrono::steady_clock::now() - start);
    }

private:
    std::filesystem::path mDataDir;
    std::unique_ptr<eng::World> mWorld;
};

}  // namespace huntbench
