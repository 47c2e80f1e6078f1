// The collection's cost. Rebuilding it (21 boxes destroyed and made again from
// their template, ordered and shown) against instantiating the same template
// 21 times without its game components, in the same run: "ratio" (target at
// most 2). And a frame with all 21 boxes counting down their snowflake
// cooldowns against a frame with none: "added_us" (target at most 10).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/HuntBench.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GameServices.h"
#include "game/menus/PopulateMenu.h"

namespace {

constexpr int BOXES = 21;
// Nanoseconds per pass, left by BM_InstantiateBoxTemplate for BM_RebuildCollection to divide by; 0
// means the baseline has not run, and no ratio is reported.
double gInstantiateNs = 0;
// Set by BM_FrameNoCooldown and subtracted in BM_FrameAllInCooldown; 0 again means not measured.
double gIdleFrameNs = 0;

// The game's pictures by name, as the game answers for them.
class BenchGameService : public eng::Component, public game::IGameService {
public:
    const game::StationMap* GetStationMap() const override { return nullptr; }
    const std::vector<std::string>& GetTutoSprites() const override { return mSprites; }
    bool FirstContestStepDone() const override { return false; }
    void FirstContestStepDone(bool) override {}
    bool SecondContestStepDone() const override { return false; }
    void SecondContestStepDone(bool) override {}
    bool AreManagersReady() const override { return true; }
    // Any picture value other than Found falls to the #hidden name.
    std::string ConstellationSprite(game::EConstellation aType, EConstellationPicture aPicture) const override {
        return "data/figures/" + std::string(game::ToString(aType)) + (aPicture == EConstellationPicture::Found ? "#found" : "#hidden");
    }

private:
    // Stays empty; it is a member because GetTutoSprites returns a reference, which must outlive
    // the call.
    std::vector<std::string> mSprites;
};

// The box template without its game components: what instantiating alone costs.
const eng::Template& PlainBoxTemplate() {
    // The library may enter a benchmark function several times while it settles the iteration
    // count; the static keeps the template from being added to the shared content again.
    static const eng::Template* plain = [] {
        eng::Content& content = huntbench::SharedContent();
        nlohmann::json box = nlohmann::json::parse(*content.ReadText("templates/ui/CollectableBox.json"));
        nlohmann::json kept = nlohmann::json::array();
        for (auto& c : box["components"]) {
            if (c["type"] == "Collectable") continue;
            // The whole entry is replaced by one holding only a type, so the SmartButton's own
            // settings are dropped too.
            if (c["type"] == "SmartButton") c = {{"type", "Button"}};
            kept.push_back(c);
        }
        box["components"] = kept;
        return &content.AddTemplate("bench/PlainCollectableBox", box.dump());
    }();
    return *plain;
}

// The collection's list under a canvas, as the HUD's menu holds it.
eng::SceneObject* MakeListParent(huntbench::HuntWorld& aHunt) {
    eng::World& world = aHunt.World();
    world.CreateObject("Game")->AddComponent<BenchGameService>();
    eng::SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    eng::SceneObject* list = world.CreateObject("Content", canvas);
    list->AddComponent<eng::RectTransform>()->SetFill();
    auto* grid = list->AddComponent<eng::GridLayoutGroup>();
    // Five columns put 21 boxes in five rows, the last holding one; cells and gaps span 5 * 190 +
    // 4 * 12 = 998 across.
    grid->m_CellSize = {190, 250};
    grid->m_Spacing = {12, 12};
    grid->m_Columns = 5;
    return list;
}

// The collection built on aList from the shipped box template.
game::PopulateMenu* AddCollection(eng::SceneObject& aList) {
    auto* populate = aList.AddComponent<game::PopulateMenu>();
    populate->collectableBoxTemplate = huntbench::SharedContent().FindTemplate("templates/ui/CollectableBox");
    return populate;
}

// Despite the name, false marks every constellation as not found. It needs the SaveManager that
// HuntWorld creates, and its callers run it before AddCollection, so the save is ready when the
// boxes are built.
void FindAll(bool aInCooldown, eng::World& aWorld) {
    game::UserSave& save = game::SaveManager::Instance()->GetUserSave();
    const eng::Ticks now = aWorld.GetClock().Now();
    for (int id = 0; id < game::CONSTELLATION_COUNT; ++id) {
        auto& record = *save.GetDictConstellationData().at(id);
        record.isFound = aInCooldown;
        // One tick less per id gives each record its own reveal time: id 0 gets now, id 3 gets now
        // - 3.
        record.revealTime = aInCooldown ? now - id : 0;
        save.SetDictCollectableData(id, aInCooldown, now);
    }
}

void BM_InstantiateBoxTemplate(benchmark::State& aState) {
    huntbench::HuntWorld hunt("collection-instantiate");
    eng::World& world = hunt.World();
    eng::SceneObject* list = MakeListParent(hunt);
    const eng::Template& plain = PlainBoxTemplate();
    // Runs before the clock starts, so the first frame of the canvas and list is not counted.
    world.Frame();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : aState) {
        // Walks a copy of the child list, so destroying boxes cannot disturb the loop. The first
        // pass finds no children and only creates.
        for (eng::SceneObject* child : std::vector<eng::SceneObject*>(list->GetChildren())) {
            child->SetActive(false);
            world.Destroy(child);
        }
        for (int i = 0; i < BOXES; ++i) benchmark::DoNotOptimize(world.Instantiate(plain, list));
        // Inside the timing, as in BM_RebuildCollection, so both sides of the ratio hold one frame
        // a pass.
        world.Frame();
    }
    gInstantiateNs = huntbench::NsPerIteration(aState, std::chrono::steady_clock::now() - start);
    aState.counters["rebuild_us"] = gInstantiateNs / 1000.0;
}

void BM_RebuildCollection(benchmark::State& aState) {
    huntbench::HuntWorld hunt("collection-rebuild");
    eng::World& world = hunt.World();
    eng::SceneObject* list = MakeListParent(hunt);
    FindAll(false, world);
    game::PopulateMenu* populate = AddCollection(*list);
    world.Frame();
    // Stops before timing unless there are 21 boxes, as the ratio would otherwise compare unequal
    // work.
    if (populate->collectableList.size() != BOXES) {
        aState.SkipWithError("the collection made no boxes");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : aState) {
        game::EventManager::Instance()->Dispatch(game::EGlobalEvent::OnCollectionMenuOpened);
        world.Frame();
    }
    const double ns = huntbench::NsPerIteration(aState, std::chrono::steady_clock::now() - start);
    aState.counters["rebuild_us"] = ns / 1000.0;
    // For example, 300000 ns here over a baseline of 200000 ns gives 1.5.
    if (gInstantiateNs > 0) aState.counters["ratio"] = ns / gInstantiateNs;
}

// A frame of the world holding the built collection, with every box cooling down or none.
double CollectionFrames(benchmark::State& aState, bool aInCooldown, const char* aName) {
    huntbench::HuntWorld hunt(aName);
    eng::World& world = hunt.World();
    eng::SceneObject* list = MakeListParent(hunt);
    FindAll(aInCooldown, world);
    game::PopulateMenu* populate = AddCollection(*list);
    // The boxes are built in these untimed frames, so the loop below measures only a collection
    // that already stands.
    world.Frame();
    world.Frame();
    int cooling = 0;
    for (const auto& box : populate->collectableList) cooling += box->isInCooldown ? 1 : 0;
    // All 21 boxes or none must be cooling down; a mixed state would blur the difference between
    // the two frame benchmarks. After an error the timed loop runs no passes.
    if (cooling != (aInCooldown ? BOXES : 0)) aState.SkipWithError("the boxes are not in the state measured");
    aState.counters["in_cooldown"] = cooling;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : aState) world.Frame();
    return huntbench::NsPerIteration(aState, std::chrono::steady_clock::now() - start);
}

void BM_FrameNoCooldown(benchmark::State& aState) {
    gIdleFrameNs = CollectionFrames(aState, false, "collection-idle");
    aState.counters["frame_us"] = gIdleFrameNs / 1000.0;
}

void BM_FrameAllInCooldown(benchmark::State& aState) {
    const double ns = CollectionFrames(aState, true, "collection-cooldown");
    aState.counters["frame_us"] = ns / 1000.0;
    // For example, 26000 ns against 20000 ns idle gives 6 us added for all 21 boxes together.
    if (gIdleFrameNs > 0) aState.counters["added_us"] = (ns - gIdleFrameNs) / 1000.0;
}

// Benchmarks run in the order registered, so each baseline stands before the one that reads its
// global. A filter that leaves out a baseline also drops ratio or added_us from the results.
BENCHMARK(BM_InstantiateBoxTemplate);
BENCHMARK(BM_RebuildCollection);
BENCHMARK(BM_FrameNoCooldown);
BENCHMARK(BM_FrameAllInCooldown);

}  // namespace

BENCHMARK_MAIN();
