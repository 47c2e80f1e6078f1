#pragma once
// The world: every live object, the frame loop, time, the clock, routines,
// scenes and the systems that run at the phases of its frame. One world runs
// at a time; World::Current() reaches it.
#include <cassert>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/ObjectHost.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/world/FrameSource.h"
#include "engine/world/System.h"

namespace eng {

class AnimationSystem;
class Content;
class Gyroscope;
class Input;
class Localization;
class PhysicsScene;
class SceneTemplate;
class ScreenLayer;
class SimulatedPhone;
class Template;
class Trace;
class UiSystem;
struct TemplateNode;

struct WorldOptions {
    WorldOptions() = default;
    explicit WorldOptions(Content* aContent, Trace* aTrace = nullptr) : content(aContent), trace(aTrace) {}

    Content* content = nullptr;  // not owned; may be null for code-only worlds
    Trace* trace = nullptr;      // not owned
    FrameSource* frames = nullptr;  // the backend's frame time, not owned; null: virtual time, 1/30 s a frame
    std::string dataDir;         // the persistent data folder
    bool hasGyroscope = true;    // false: the device has none
};

class World final : public ObjectHost {
public:
    explicit World(WorldOptions aOptions = {});
    ~World() override;

    // The running world: the last one constructed that is still alive; null when none is.
    static World* Current();

    // Time and clock.
    const Time& GetTime() const { return mTime; }
    void SetTimeScale(float aScale) { mTime.timeScale = aScale; }
    void SetTargetFrameRate(int aFps) { mTime.targetFrameRate = aFps; }
    void SetSleepTimeout(int aSeconds) { mTime.sleepTimeout = aSeconds; }
    Clock& GetClock() { return mClock; }

    Content* GetContent() const { return mOptions.content; }
    const std::string& PersistentDataPath() const { return mOptions.dataDir; }
    Trace* GetTrace() const { return mOptions.trace; }

    // The engine's own systems, added at construction; shorthands for Get<T>()
    // (include the system's header to use it).
    // The content's tables, with this run's current language (engine/loc/Localization.h).
    [[nodiscard]] Localization& GetLocalization() const;
    // The frame's pointer and key input (engine/input/Input.h).
    [[nodiscard]] Input& GetInput() const;
    // Canvases, hit testing and pointer dispatch (engine/ui/UiSystem.h).
    [[nodiscard]] UiSystem& GetUi() const;
    // What the renderer draws above the sky: the UI.
    [[nodiscard]] const ScreenLayer& GetScreenLayer() const;
    // The animators, evaluated at step 5 of the frame (engine/anim/AnimationSystem.h).
    [[nodiscard]] AnimationSystem& GetAnimation() const;
    // Devices (engine/device/). The simulated phone feeds the gyroscope; it
    // turns at the start of each frame, before input.
    [[nodiscard]] Gyroscope& GetGyroscope() const;
    [[nodiscard]] SimulatedPhone& GetSimulatedPhone() const;
    // The colliders that ray casts see (engine/physics/Physics.h).
    [[nodiscard]] PhysicsScene& GetPhysics() const;

    // Objects.
    SceneObject* CreateObject(std::string aName, SceneObject* aParent = nullptr);
    // Copies a template under aParent (or at the root of the active scene).
    SceneObject* Instantiate(const Template& aTemplate, SceneObject* aParent = nullptr);
    void Destroy(SceneObject* aObject);   // at the end of the frame
    void Destroy(Component* aComponent);  // at the end of the frame
    void DestroyImmediate(SceneObject* aObject);
    void DestroyImmediate(Component* aComponent);
    void MarkSurvivesSceneLoads(SceneObject* aObject);  // root objects only, as the engines do

    // Lookups over the loaded scenes, in hierarchy order.
    SceneObject* FindObject(std::string_view aPath) const;  // "Root/Child", active objects only
    template <class T>
    T* FindObjectOfType(bool aIncludeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool aIncludeInactive = false) const;
    std::vector<SceneObject*> RootObjects() const;  // of every loaded scene, scenes in load order

    // Scenes.
    std::shared_ptr<SceneOperation> LoadSceneAsync(std::string_view aName);
    bool LoadScene(std::string_view aName);  // at once; false when the scene is unknown
    std::shared_ptr<SceneOperation> UnloadSceneAsync(std::string_view aName);
    bool IsSceneLoaded(std::string_view aName) const;
    Scene* GetScene(std::string_view aName) const;
    Scene* GetActiveScene() const { return mActiveScene; }
    bool SetActiveScene(std::string_view aName);
    std::vector<Scene*> LoadedScenes() const;

    // The frame (see engine/README.md for the order).
    void Frame();
    // Runs at step 1 of every frame, after the devices and before the Input systems.
    void AddInputPoller(std::function<void()> aPoll) { mInputPollers.push_back(std::move(aPoll)); }

    // Systems (engine/world/System.h): the world owns them, runs each at the
    // phases it is added for and destroys them, last added first, after its
    // objects. One system per type.
    template <class T, class... Args>
    T& Add(std::initializer_list<FramePhase> aPhases, Args&&... aArgs);
    // The system of type T; it must have been added.
    template <class T>
    [[nodiscard]] T& Get() const;
    // The system of type T, or null when none was added.
    template <class T>
    [[nodiscard]] T* TryGet() const;
    // The application goes to the background or comes back: every component's
    // OnApplicationPause, then every system's. While paused a frame only polls
    // the input (so the backend hears the return): no time passes, nothing
    // updates or draws, and the first frame back lasts one normal frame.
    void SetApplicationPaused(bool aPaused);
    [[nodiscard]] bool IsApplicationPaused() const { return mPaused; }
    // Whether the platform lets the program end itself (RequestQuit ends a
    // window's program; a page goes on until its tab is closed). True unless set.
    [[nodiscard]] bool CanQuit() const { return mCanQuit; }
    void SetCanQuit(bool aCanQuit) { mCanQuit = aCanQuit; }
    // Whether frames follow a virtual clock (headless runs: a run repeats exactly) rather than the wall's.
    [[nodiscard]] bool IsVirtualTime() const { return mFrames->IsVirtualTime(); }
    void RequestQuit() { mQuitRequested = true; }
    bool IsQuitRequested() const { return mQuitRequested; }
    // OnApplicationQuit for every component, then the world is torn down.
    void Quit();
    bool HasQuit() const { return mHasQuit; }

    RoutineScheduler& Routines() override { return mRoutines; }
    std::size_t ObjectCount() const { return mObjects.size(); }

    // State that lasts as long as this world, one value per type T, made on
    // first use and destroyed after the world's objects. Class-wide state of
    // the game (its singletons) lives here, so every world starts afresh.
    template <class T>
    T& Local();
    std::size_t ComponentCount() const;

private:
    friend class SceneObject;
    friend class Component;
    friend class InstanceBuilder;

    // ObjectHost
    SceneObject* NewObject(std::string aName) override;
    void AddRoot(Scene* aScene, SceneObject* aObject) override;
    void RemoveRoot(SceneObject* aObject) override;
    void RegisterComponent(Component* aComponent) override;
    void UpdateActiveInHierarchy(SceneObject* aObject) override;
    void ActivateComponent(Component* aComponent) override;
    void DeactivateComponent(Component* aComponent) override;

    // Builds a template node without running hooks.
    SceneObject* BuildUnhooked(const TemplateNode& aNode, SceneObject* aParent);
    void RunCreateHooks(SceneObject* aObject);
    void FreeObject(SceneObject* aObject);
    void FreeComponent(Component* aComponent);
    void DestroyHooks(SceneObject* aObject);
    void FlushDestroys();
    void AdvanceSceneOperations();
    void InstantiateScene(Scene* aScene, const SceneTemplate& aTemplate);
    void DestroySceneObjects(Scene* aScene);
    void Compact();
    void RebuildRunLists();
    void TraceScene(std::string_view aOp, std::string_view aName);

    template <class T, class F>
    void VisitComponents(bool aIncludeInactive, F&& aVisit) const;
    static std::size_t NewLocalSlot();

    WorldOptions mOptions;
    std::unique_ptr<FrameSource> mOwnFrames;  // when the options name none
    FrameSource* mFrames;
    Time mTime;
    Clock mClock;
    RoutineScheduler mRoutines;
    // The engine systems the frame runs at fixed points, reached fast.
    SimulatedPhone* mPhone = nullptr;
    Input* mInput = nullptr;
    UiSystem* mUi = nullptr;
    AnimationSystem* mAnimation = nullptr;

    std::unordered_map<ObjectId, std::unique_ptr<SceneObject>> mObjects;
    std::vector<Component*> mComponents;  // creation order; null slots compacted at the end of a frame
    bool mNeedsCompaction = false;
    // The components that run OnUpdate / OnLateUpdate, in creation order,
    // rebuilt when a component starts or stops running.
    std::vector<Component*> mUpdateList;
    std::vector<Component*> mLateUpdateList;
    std::vector<Component*> mPendingStart;
    std::vector<Ref<SceneObject>> mObjectsToDestroy;
    std::vector<Ref<Component>> mComponentsToDestroy;

    std::vector<std::unique_ptr<Scene>> mScenes;  // loaded scenes, in load order
    Scene* mActiveScene = nullptr;
    Scene* mPersistentScene = nullptr;  // objects that survive scene loads
    std::vector<std::shared_ptr<SceneOperation>> mSceneOperations;

    std::vector<std::function<void()>> mInputPollers;
    bool mQuitRequested = false;
    bool mCanQuit = true;
    bool mHasQuit = false;
    bool mPaused = false;
    bool mRestartTiming = false;  // the first frame after a pause
    std::vector<std::shared_ptr<void>> mLocals;  // indexed by the type's slot
    std::vector<std::unique_ptr<System>> mSystems;  // in the order added
    std::vector<System*> mSystemBySlot;              // indexed by the type's slot
    std::vector<System*> mPhaseSystems[static_cast<std::size_t>(FramePhase::Count)];
    void RunSystems(FramePhase aPhase);
    void AddOwnedSystem(std::size_t aSlot, std::unique_ptr<System> aSystem, std::initializer_list<FramePhase> aPhases);
    template <class T>
    static std::size_t SystemSlot() {
        static const std::size_t slot = NewLocalSlot();
        return slot;
    }
};

template <class T, class... Args>
T& World::Add(std::initializer_list<FramePhase> aPhases, Args&&... aArgs) {
    static_assert(std::is_base_of_v<System, T>, "World::Add takes a System");
    auto system = std::make_unique<T>(std::forward<Args>(aArgs)...);
    T& added = *system;
    AddOwnedSystem(SystemSlot<T>(), std::move(system), aPhases);
    return added;
}

template <class T>
T* World::TryGet() const {
    const std::size_t slot = SystemSlot<T>();
    return slot < mSystemBySlot.size() ? static_cast<T*>(mSystemBySlot[slot]) : nullptr;
}

template <class T>
T& World::Get() const {
    T* system = TryGet<T>();
    assert(system && "World::Get: no system of this type was added");
    return *system;
}

template <class T>
T& World::Local() {
    static const std::size_t slot = NewLocalSlot();
    if (slot >= mLocals.size()) mLocals.resize(slot + 1);
    std::shared_ptr<void>& value = mLocals[slot];
    if (!value) value = std::make_shared<T>();
    return *static_cast<T*>(value.get());
}

template <class T, class F>
void World::VisitComponents(bool aIncludeInactive, F&& aVisit) const {
    for (const auto& scene : mScenes)
        for (SceneObject* root : scene->mRoots)
            if (root->template VisitDepthFirst<T>(aIncludeInactive, aVisit)) return;
}

template <class T>
T* World::FindObjectOfType(bool aIncludeInactive) const {
    T* found = nullptr;
    VisitComponents<T>(aIncludeInactive, [&](T* t) { found = t; return true; });
    return found;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool aIncludeInactive) const {
    std::vector<T*> out;
    VisitComponents<T>(aIncludeInactive, [&](T* t) { out.push_back(t); return false; });
    return out;
}

}  // namespace eng
