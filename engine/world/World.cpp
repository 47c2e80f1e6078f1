/*
 * Owns the scene objects, components, scenes and systems of one running game and drives them
 * through a fixed frame. Objects live in a map by id, while scenes, parents and run lists hold
 * plain pointers to them, so freeing goes through FreeObject and FreeComponent, which clear those
 * places. Hooks may create, destroy or move almost anything, so loops that call them walk copies
 * made of Ref or go by index, and test again before each use. Destroy only queues; Frame carries
 * the queue out near its end, then advances scene loads and unloads, and closes the gaps in the
 * component lists last.
 */
#include "engine/world/World.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/device/Gyroscope.h"
#include "engine/device/SimulatedPhone.h"
#include "engine/input/Input.h"
#include "engine/loc/Localization.h"
#include "engine/log/Trace.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Content.h"
#include "engine/scene/InstanceBuilder.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {
// The live worlds, oldest first; the running one is the last constructed
// that is still alive, whatever order they are destroyed in.
std::vector<World*>& LiveWorlds() {
    // Never destroyed: a world kept in a static (a fuzz target's, say) ends
    // after this list would have.
    static auto* worlds = new std::vector<World*>;
    return *worlds;
}
// The constructor and the destructor both update this together with the list, so it is null
// exactly when no world is alive.
World* gCurrent = nullptr;  // LiveWorlds().back(), read often
constexpr const char* PERSISTENT_SCENE = "DontDestroyOnLoad";
constexpr int SCENE_LOAD_FRAMES = 2;  // frames a scene takes to load before activation
}  // namespace

// Without a frame source in the options the world makes and owns a FixedStepTime. A given source
// is only borrowed, so it must outlive the world's frames.
World::World(WorldOptions aOptions)
    : ObjectHost(this),
      mOptions(aOptions),
      mOwnFrames(aOptions.frames ? nullptr : std::make_unique<FixedStepTime>()),
      mFrames(aOptions.frames ? aOptions.frames : mOwnFrames.get()),
      mRoutines(mTime) {
    LiveWorlds().push_back(this);
    gCurrent = this;
    // With virtual time the world's clock starts at the local time of now, and Frame then moves it
    // on by the unscaled duration.
    if (mFrames->IsVirtualTime()) mClock.Set(calendar::SystemLocalNow());
    // The engine's own systems; the frame runs them at fixed points of step 1 and 5.
    Localization& localization =
        mOptions.content ? Add<Localization>({}, mOptions.content->GetLocalization()) : Add<Localization>({});
    localization.SetCurrentLanguage(Localization::SystemLanguageCode());
    Gyroscope& gyroscope = Add<Gyroscope>({});
    gyroscope.SetPresent(mOptions.hasGyroscope);
    mPhone = &Add<SimulatedPhone>({}, gyroscope);
    // These systems are added with an empty phase list, so RunSystems never reaches them; Frame
    // calls the phone, input, UI and animation itself at set points.
    Add<PhysicsScene>({});
    mInput = &Add<Input>({});
    mUi = &Add<UiSystem>({}, *this);
    mAnimation = &Add<AnimationSystem>({});
}

Localization& World::GetLocalization() const { return Get<Localization>(); }
Input& World::GetInput() const { return *mInput; }
UiSystem& World::GetUi() const { return *mUi; }
// The UI system is also the screen layer, so both getters give the same object.
const ScreenLayer& World::GetScreenLayer() const { return *mUi; }
AnimationSystem& World::GetAnimation() const { return *mAnimation; }
Gyroscope& World::GetGyroscope() const { return Get<Gyroscope>(); }
SimulatedPhone& World::GetSimulatedPhone() const { return *mPhone; }
PhysicsScene& World::GetPhysics() const { return Get<PhysicsScene>(); }

// A world that never had Quit called still tears its scenes down here, without OnApplicationQuit
// or OnQuit. Scenes go last to first.
World::~World() {
    if (!mHasQuit) {
        mRoutines.StopAll();
        for (auto it = mScenes.rbegin(); it != mScenes.rend(); ++it) DestroySceneObjects(it->get());
    }
    // Stopped once more because OnDestroy hooks may have started routines during the teardown, and
    // those must not outlive the objects freed next.
    mRoutines.StopAll();
    mObjects.clear();
    mLocals.clear();
    while (!mSystems.empty()) mSystems.pop_back();
    // Worlds may end in any order, so this one is removed by value and the newest one left becomes
    // current.
    std::erase(LiveWorlds(), this);
    gCurrent = LiveWorlds().empty() ? nullptr : LiveWorlds().back();
}

World* World::Current() { return gCurrent; }

// The counter is shared by all worlds in the process and atomic, so a slot number is handed out
// once even when several threads ask.
std::size_t World::NewLocalSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

std::size_t World::ComponentCount() const {
    // Freed components leave null slots until Compact runs, so the size of the list alone would
    // count too many.
    return static_cast<std::size_t>(std::count_if(mComponents.begin(), mComponents.end(), [](Component* c) { return c; }));
}

// ---------------------------------------------------------------- objects

SceneObject* World::NewObject(std::string aName) {
    std::unique_ptr<SceneObject> object = MakeObject(std::move(aName));
    SceneObject* raw = object.get();
    // The map takes ownership here; the pointer was read out beforehand because the move empties
    // the local owner.
    mObjects.emplace(raw->GetId(), std::move(object));
    return raw;
}

// A null scene means the active one. If there is none, an already loaded "Untitled" scene is made
// and becomes active, so a root always has a scene.
void World::AddRoot(Scene* aScene, SceneObject* aObject) {
    if (!aScene) {
        if (!mActiveScene) {
            mScenes.push_back(std::make_unique<Scene>("Untitled"));
            mActiveScene = mScenes.back().get();
            mActiveScene->mLoaded = true;
        }
        aScene = mActiveScene;
    }
    aObject->mScene = aScene;
    aScene->mRoots.push_back(aObject);
}

// Only the scene's list changes; mScene still names the old scene, and a caller that keeps the
// object has to set it.
void World::RemoveRoot(SceneObject* aObject) {
    if (aObject->mScene) std::erase(aObject->mScene->mRoots, aObject);
}

SceneObject* World::CreateObject(std::string aName, SceneObject* aParent) {
    SceneObject* object = NewObject(std::move(aName));
    if (aParent) {
        object->mScene = aParent->mScene;
        object->mParent = aParent;
        aParent->mChildren.push_back(object);
    } else {
        AddRoot(nullptr, object);
    }
    // Runs last, since the result depends on the parent link set above: a child made under an
    // inactive parent stays inactive.
    UpdateActiveInHierarchy(object);
    return object;
}

// Builds a whole tree without running hooks: while a build is open, RegisterComponent and
// UpdateActiveInHierarchy hold them back. The caller runs them later with RunCreateHooks.
// References are resolved only once the tree is complete, because a node may point to one built
// after it.
SceneObject* World::BuildUnhooked(const TemplateNode& aNode, SceneObject* aParent) {
    BeginBuild();
    SceneObject* root = nullptr;
    try {
        InstanceBuilder builder(*this, mOptions.content, false);
        root = builder.Build(aNode, aParent, nullptr);
        builder.ResolveReferences();
    } catch (...) {
        // The build must be closed on failure too, or later components would go on being
        // registered without their hooks.
        EndBuild();
        throw;
    }
    EndBuild();
    return root;
}

SceneObject* World::Instantiate(const Template& aTemplate, SceneObject* aParent) {
    SceneObject* root = BuildUnhooked(aTemplate.Root(), aParent);
    RunCreateHooks(root);
    return root;
}

void World::RegisterComponent(Component* aComponent) {
    // The index lets FreeComponent find the slot without a search. It stays right because the list
    // only grows or gets null slots until Compact renumbers it.
    aComponent->mUpdateIndex = mComponents.size();
    mComponents.push_back(aComponent);
    mPendingStart.push_back(aComponent);
    if (mBuildDepth == 0 && aComponent->mObject->mActiveInHierarchy) ActivateComponent(aComponent);
}

void World::ActivateComponent(Component* aComponent) {
    Ref<Component> alive(aComponent);
    if (!aComponent->mCreated) {
        // Set before the hook, so that a hook which leads back here does not run OnCreate a second
        // time.
        aComponent->mCreated = true;
        aComponent->OnCreate();
        if (!alive) return;  // a duplicate singleton removes itself here
    }
    // Checked after OnCreate, which may have disabled the component or deactivated its object.
    // mEnableNotified pairs the hooks: OnDisable runs only after an OnEnable, and neither repeats.
    if (aComponent->mEnabled && !aComponent->mEnableNotified && aComponent->mObject->mActiveInHierarchy) {
        aComponent->mEnableNotified = true;
        aComponent->OnEnable();
        if (!alive) return;
    }
    aComponent->RefreshRunsUpdate();
}

void World::DeactivateComponent(Component* aComponent) {
    if (aComponent->mEnableNotified) {
        aComponent->mEnableNotified = false;
        Ref<Component> alive(aComponent);
        aComponent->OnDisable();
        if (!alive) return;
    }
    aComponent->RefreshRunsUpdate();
}

// An object is active when its own flag and its parent's state are both true. For example, with
// mActiveSelf true under an inactive parent the result is false. If nothing changed the walk stops
// here, since the children's states depend only on this one.
void World::UpdateActiveInHierarchy(SceneObject* aObject) {
    const bool parentActive = aObject->mParent ? aObject->mParent->mActiveInHierarchy : true;
    const bool active = aObject->mActiveSelf && parentActive;
    if (active == aObject->mActiveInHierarchy) return;
    // Stored before any hook runs, so hooks and ActivateComponent already see the new state.
    aObject->mActiveInHierarchy = active;
    Ref<SceneObject> alive(aObject);
    if (mBuildDepth == 0) {
        std::vector<Ref<Component>> components;
        for (const auto& c : aObject->mComponents) components.emplace_back(c.get());
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c || c->mDestroyPending) continue;
            if (active) {
                ActivateComponent(c);
            } else {
                mRoutines.StopAllOf(c);  // routines end when their object is deactivated
                DeactivateComponent(c);
            }
            // A hook may have freed this object; its component and child lists must not be touched
            // after that.
            if (!alive) return;
        }
    } else {
        for (const auto& c : aObject->mComponents) c->RefreshRunsUpdate();
    }
    // Copied after the component hooks, so children they added are included. A child that a
    // sibling's hooks moved to another parent or freed is skipped.
    std::vector<Ref<SceneObject>> children(aObject->mChildren.begin(), aObject->mChildren.end());
    for (auto& child : children)
        if (SceneObject* c = child.Get(); c && c->mParent == aObject) UpdateActiveInHierarchy(c);
}

// Lists the tree parents first, then runs the hooks. Children are pushed in reverse so the stack
// yields them in order: A with children B and C, and D under B, gives A, B, D, C. Objects that
// hooks add later are not in the list.
void World::RunCreateHooks(SceneObject* aObject) {
    if (!aObject) return;
    std::vector<Ref<SceneObject>> order;
    std::vector<SceneObject*> stack{aObject};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.emplace_back(o);
        for (auto it = o->mChildren.rbegin(); it != o->mChildren.rend(); ++it) stack.push_back(*it);
    }
    for (auto& ref : order) {
        SceneObject* o = ref.Get();
        // An inactive object's components get OnCreate later, when UpdateActiveInHierarchy turns
        // the object on.
        if (!o || !o->mActiveInHierarchy) continue;
        std::vector<Ref<Component>> components;
        for (const auto& c : o->mComponents) components.emplace_back(c.get());
        // The component is tested before o is read: if a hook freed the object, its components
        // went with it and the test stops there.
        for (auto& c : components)
            if (Component* comp = c.Get(); comp && !comp->mDestroyPending && o->mActiveInHierarchy) ActivateComponent(comp);
    }
}

void World::Destroy(SceneObject* aObject) {
    if (!aObject || aObject->mDestroyPending) return;
    // Marked at once, so a second request is dropped, while the object itself stays usable until
    // FlushDestroys.
    aObject->mDestroyPending = true;
    mObjectsToDestroy.emplace_back(aObject);
}

void World::Destroy(Component* aComponent) {
    if (!aComponent || aComponent->mDestroyPending) return;
    // The pending flag is not set here, so a component can be queued twice; the second entry then
    // finds an empty Ref and does nothing.
    mComponentsToDestroy.emplace_back(aComponent);
}

// Works in two passes over the whole tree: first all routines stop and OnDisable runs, then
// OnDestroy. So no component gets OnDestroy while another one in the tree still waits for
// OnDisable. Components that never had OnCreate get no OnDestroy.
void World::DestroyHooks(SceneObject* aObject) {
    std::vector<Ref<Component>> components;
    std::vector<SceneObject*> stack{aObject};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->mDestroyPending = true;
        for (const auto& c : o->mComponents) components.emplace_back(c.get());
        for (auto it = o->mChildren.rbegin(); it != o->mChildren.rend(); ++it) stack.push_back(*it);
    }
    for (auto& ref : components)
        if (Component* c = ref.Get()) {
            mRoutines.StopAllOf(c);
            DeactivateComponent(c);
        }
    for (auto& ref : components)
        if (Component* c = ref.Get(); c && c->mCreated) {
            c->mCreated = false;  // OnDestroy once
            c->mDestroyPending = true;
            c->OnDestroy();
        }
}

// The hooks run while the object is still linked to its parent or scene, so they can look around.
// Only then is it unlinked and freed. A hook may have freed it already, which ends the work early.
void World::DestroyImmediate(SceneObject* aObject) {
    if (!aObject) return;
    Ref<SceneObject> alive(aObject);
    DestroyHooks(aObject);
    if (!alive) return;
    if (aObject->mParent) {
        std::erase(aObject->mParent->mChildren, aObject);
        aObject->mParent = nullptr;
    } else {
        RemoveRoot(aObject);
    }
    FreeObject(aObject);
}

void World::DestroyImmediate(Component* aComponent) {
    if (!aComponent) return;
    Ref<Component> alive(aComponent);
    mRoutines.StopAllOf(aComponent);
    DeactivateComponent(aComponent);
    if (alive && aComponent->mCreated) {
        aComponent->mCreated = false;
        aComponent->mDestroyPending = true;
        aComponent->OnDestroy();
    }
    // Any of the hooks above may have freed the component itself, so it is tested again.
    if (alive) FreeComponent(aComponent);
}

void World::FreeComponent(Component* aComponent) {
    // Stops routines again because OnDisable or OnDestroy may have started new ones.
    mRoutines.StopAllOf(aComponent);
    if (aComponent->mUpdateIndex < mComponents.size() && mComponents[aComponent->mUpdateIndex] == aComponent)
        mComponents[aComponent->mUpdateIndex] = nullptr;
    // Slots are set to null, not erased: Frame may be walking this list by index, and erasing
    // would shift the next component past it.
    std::replace(mPendingStart.begin(), mPendingStart.end(), aComponent, static_cast<Component*>(nullptr));
    // The run lists may be walked right now: clear the slot, rebuild later.
    std::replace(mUpdateList.begin(), mUpdateList.end(), aComponent, static_cast<Component*>(nullptr));
    std::replace(mLateUpdateList.begin(), mLateUpdateList.end(), aComponent, static_cast<Component*>(nullptr));
    mRunListsDirty = true;
    mNeedsCompaction = true;
    auto& list = aComponent->mObject->mComponents;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == aComponent; });
    // The object's list owns the component, so this is where it is deleted.
    if (it != list.end()) list.erase(it);
}

void World::FreeObject(SceneObject* aObject) {
    // Moved out first, so the recursion walks a list nothing else changes. Children are freed
    // before the object's own components, and the map entry, which owns the object, goes last.
    std::vector<SceneObject*> children = std::move(aObject->mChildren);
    aObject->mChildren.clear();
    for (SceneObject* child : children) {
        child->mParent = nullptr;
        FreeObject(child);
    }
    while (!aObject->mComponents.empty()) FreeComponent(aObject->mComponents.back().get());
    mObjects.erase(aObject->GetId());
}

void World::FlushDestroys() {
    // Hooks may destroy more; keep going until nothing is left.
    while (!mObjectsToDestroy.empty() || !mComponentsToDestroy.empty()) {
        // Taken out of the member, so hooks that call Destroy fill a fresh list for the next
        // round. Components go before objects in a round.
        auto components = std::move(mComponentsToDestroy);
        mComponentsToDestroy.clear();
        for (auto& ref : components)
            if (Component* c = ref.Get()) DestroyImmediate(c);
        auto objects = std::move(mObjectsToDestroy);
        mObjectsToDestroy.clear();
        for (auto& ref : objects)
            if (SceneObject* o = ref.Get()) DestroyImmediate(o);
    }
}

void World::MarkSurvivesSceneLoads(SceneObject* aObject) {
    if (!aObject) return;
    if (aObject->mParent) {
        Log::Warning("Only root objects survive scene loads: " + aObject->GetPath());
        return;
    }
    if (!mPersistentScene) {
        mScenes.push_back(std::make_unique<Scene>(PERSISTENT_SCENE));
        mPersistentScene = mScenes.back().get();
        mPersistentScene->mLoaded = true;
    }
    aObject->mSurvivesSceneLoads = true;
    if (aObject->mScene == mPersistentScene) return;
    // Must come before mScene changes below, because RemoveRoot uses mScene to find the list to
    // erase from.
    RemoveRoot(aObject);
    mPersistentScene->mRoots.push_back(aObject);
    std::vector<SceneObject*> stack{aObject};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // The whole subtree changes scene, not just the root, since CreateObject gives a new child
        // its parent's scene.
        o->mScene = mPersistentScene;
        stack.insert(stack.end(), o->mChildren.begin(), o->mChildren.end());
    }
}

void World::RebuildRunLists() {
    if (!mRunListsDirty) return;
    mRunListsDirty = false;
    mUpdateList.clear();
    mLateUpdateList.clear();
    // Walks mComponents, which is in creation order, so the run lists keep that order.
    for (Component* c : mComponents) {
        if (!c) continue;
        if (c->mRunsUpdate) mUpdateList.push_back(c);
        if (c->mRunsLateUpdate) mLateUpdateList.push_back(c);
    }
}

void World::Compact() {
    if (!mNeedsCompaction) return;
    std::erase(mComponents, nullptr);
    // Erasing moves later components forward, so the indexes are renewed. With slots A, null, B,
    // the index of B goes from 2 to 1. Frame calls this last, when none of its loops is walking
    // the lists.
    for (std::size_t i = 0; i < mComponents.size(); ++i) mComponents[i]->mUpdateIndex = i;
    std::erase(mPendingStart, nullptr);
    mNeedsCompaction = false;
}

// ---------------------------------------------------------------- lookups

std::vector<SceneObject*> World::RootObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& scene : mScenes) out.insert(out.end(), scene->mRoots.begin(), scene->mRoots.end());
    return out;
}

// Splits at the first slash after any leading ones: "/A/B/C" looks for a root named A, then asks
// it for "B/C". Inactive roots and results are passed over, and the search goes on with the next
// root of that name.
SceneObject* World::FindObject(std::string_view aPath) const {
    while (!aPath.empty() && aPath.front() == '/') aPath.remove_prefix(1);
    const auto slash = aPath.find('/');
    const std::string_view head = aPath.substr(0, slash);
    for (const auto& scene : mScenes)
        for (SceneObject* root : scene->mRoots) {
            if (!root->mActiveInHierarchy || root->mName != head) continue;
            if (slash == std::string_view::npos) return root;
            SceneObject* found = root->Find(aPath.substr(slash + 1));
            if (found && found->mActiveInHierarchy) return found;
        }
    return nullptr;
}

// ---------------------------------------------------------------- scenes

void World::TraceScene(std::string_view aOp, std::string_view aName) {
    if (mOptions.trace) mOptions.trace->Write("scene", {{"op", aOp}, {"name", aName}});
}

std::shared_ptr<SceneOperation> World::LoadSceneAsync(std::string_view aName) {
    auto op = std::make_shared<SceneOperation>();
    op->mSceneName = std::string(aName);
    op->mTemplate = mOptions.content ? mOptions.content->FindScene(aName) : nullptr;
    if (!op->mTemplate) {
        Log::Error("Scene '" + std::string(aName) + "' couldn't be loaded: it is not in the content");
        // A failed request is returned already done and is not queued, so code waiting for mDone
        // does not hang.
        op->mFailed = op->mDone = true;
        return op;
    }
    mSceneOperations.push_back(op);
    return op;
}

// Loads at once, unlike LoadSceneAsync: the create hooks have run by the time it returns, and
// queued operations are not waited for.
bool World::LoadScene(std::string_view aName) {
    const SceneTemplate* scene = mOptions.content ? mOptions.content->FindScene(aName) : nullptr;
    if (!scene) {
        Log::Error("Scene '" + std::string(aName) + "' couldn't be loaded: it is not in the content");
        return false;
    }
    mScenes.push_back(std::make_unique<Scene>(std::string(aName)));
    InstantiateScene(mScenes.back().get(), *scene);
    return true;
}

void World::InstantiateScene(Scene* aScene, const SceneTemplate& aTemplate) {
    // Marked loaded before anything is built, so GetScene already finds the scene inside its own
    // create hooks.
    aScene->mLoaded = true;
    if (!mActiveScene) mActiveScene = aScene;
    TraceScene("load", aScene->mName);
    std::vector<Ref<SceneObject>> roots;
    BeginBuild();
    {
        InstanceBuilder builder(*this, mOptions.content, false);
        for (const TemplateNode& node : aTemplate.Roots()) roots.emplace_back(builder.Build(node, nullptr, aScene));
        builder.ResolveReferences();
    }
    EndBuild();
    // Hooks start only after all roots are built and their references resolved. A root freed by an
    // earlier root's hook gives null, which RunCreateHooks ignores.
    for (auto& root : roots) RunCreateHooks(root.Get());
}

std::shared_ptr<SceneOperation> World::UnloadSceneAsync(std::string_view aName) {
    auto op = std::make_shared<SceneOperation>();
    op->mSceneName = std::string(aName);
    op->mIsUnload = true;
    // Checked again when the operation's turn comes. If an earlier one has unloaded the scene by
    // then, this one simply ends as done.
    if (!GetScene(aName)) {
        Log::Warning("Scene '" + std::string(aName) + "' couldn't be unloaded: it is not loaded");
        op->mFailed = op->mDone = true;
        return op;
    }
    mSceneOperations.push_back(op);
    return op;
}

void World::DestroySceneObjects(Scene* aScene) {
    std::vector<Ref<SceneObject>> roots(aScene->mRoots.begin(), aScene->mRoots.end());
    for (auto& root : roots)
        if (SceneObject* o = root.Get()) DestroyImmediate(o);
}

void World::AdvanceSceneOperations() {
    // Operations run in the order they were asked for, one at a time: a load
    // held back before activation holds the ones behind it.
    while (!mSceneOperations.empty()) {
        // A copy of the shared pointer, so the operation lives on after it is erased from the
        // queue.
        auto op = mSceneOperations.front();
        if (op->mIsUnload) {
            Scene* scene = GetScene(op->mSceneName);
            if (scene) {
                // Another scene becomes active first, so that objects made by the
                // teardown's hooks (a temporary singleton, say) land there.
                scene->mLoaded = false;
                if (mActiveScene == scene) {
                    // Stays null when no other loaded scene is left; AddRoot then makes an
                    // "Untitled" one if a root is created.
                    mActiveScene = nullptr;
                    for (const auto& other : mScenes)
                        if (other.get() != scene && other.get() != mPersistentScene && other->mLoaded) {
                            mActiveScene = other.get();
                            break;
                        }
                }
                DestroySceneObjects(scene);
                // Looked up only now, because hooks during the teardown may have added scenes and
                // moved the list's storage.
                auto it = std::find_if(mScenes.begin(), mScenes.end(), [&](const auto& s) { return s.get() == scene; });
                std::unique_ptr<Scene> owned = std::move(*it);
                mScenes.erase(it);
                TraceScene("unload", op->mSceneName);
            }
            op->mProgress = 1;
            op->mDone = true;
            mSceneOperations.erase(mSceneOperations.begin());
            continue;
        }
        ++op->mFramesRun;
        // Progress stops at 0.9 until activation: 0.45 after the first frame, 0.9 after the
        // second. The minimum keeps a load that is held back for longer at 0.9.
        op->mProgress = 0.9f * static_cast<float>(std::min(op->mFramesRun, SCENE_LOAD_FRAMES)) / SCENE_LOAD_FRAMES;
        // A load counts frames only while it is at the front of the queue, so two loads asked for
        // together take their frames one after the other.
        if (op->mFramesRun < SCENE_LOAD_FRAMES || !op->mAllowActivation) return;
        mScenes.push_back(std::make_unique<Scene>(op->mSceneName));
        InstantiateScene(mScenes.back().get(), *op->mTemplate);
        op->mProgress = 1;
        op->mDone = true;
        mSceneOperations.erase(mSceneOperations.begin());
        return;  // one activation a frame
    }
}

bool World::IsSceneLoaded(std::string_view aName) const { return GetScene(aName) != nullptr; }

Scene* World::GetScene(std::string_view aName) const {
    // The first loaded scene with the name wins. A scene being unloaded has mLoaded cleared, so
    // its teardown hooks no longer find it.
    for (const auto& scene : mScenes)
        if (scene->mLoaded && scene->mName == aName) return scene.get();
    return nullptr;
}

bool World::SetActiveScene(std::string_view aName) {
    Scene* scene = GetScene(aName);
    if (!scene) return false;
    mActiveScene = scene;
    TraceScene("active", aName);
    return true;
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& scene : mScenes)
        if (scene->mLoaded) out.push_back(scene.get());
    return out;
}

// ---------------------------------------------------------------- frame

void World::AddOwnedSystem(std::size_t aSlot, std::unique_ptr<System> aSystem,
                           std::initializer_list<FramePhase> aPhases) {
    // The slot table serves lookup by type, the phase lists serve RunSystems, and mSystems owns.
    // The first two hold plain pointers, so the owner moves in last.
    if (aSlot >= mSystemBySlot.size()) mSystemBySlot.resize(aSlot + 1, nullptr);
    assert(!mSystemBySlot[aSlot] && "World::Add: a system of this type was already added");
    mSystemBySlot[aSlot] = aSystem.get();
    for (FramePhase phase : aPhases) mPhaseSystems[static_cast<std::size_t>(phase)].push_back(aSystem.get());
    mSystems.push_back(std::move(aSystem));
}

void World::RunSystems(FramePhase aPhase) {
    for (System* system : mPhaseSystems[static_cast<std::size_t>(aPhase)]) system->OnFrame(aPhase);
}

void World::Frame() {
    if (mPaused) {
        // Away: only the backend's pumps run, to hear the application come back.
        for (auto& poll : mInputPollers) poll();
        RunSystems(FramePhase::Input);
        // If a poller or an input system ended the pause, the frame goes on normally and both run
        // again below. Otherwise frameCount and the clocks stand still.
        if (mPaused) return;
    }
    // Applied here, just before the time advances, so that a resume at any point affects the first
    // full frame after it.
    if (std::exchange(mRestartTiming, false)) mFrames->RestartTiming();

    // 1. time, then input
    ++mTime.frameCount;
    const double unscaled = mFrames->AdvanceTime(mTime);
    // Both deltas come from one duration: 0.02 s at a timeScale of 0.5 gives 0.02 unscaled and
    // 0.01 scaled.
    mTime.unscaledDeltaTime = static_cast<float>(unscaled);
    mTime.deltaTime = static_cast<float>(unscaled * mTime.timeScale);
    if (mClock.IsVirtual()) mClock.Advance(unscaled);
    if (mOptions.trace) mOptions.trace->SetFrame(mTime.frameCount, mTime.time);
    mPhone->Step(static_cast<float>(unscaled));
    for (auto& poll : mInputPollers) poll();
    RunSystems(FramePhase::Input);
    mInput->BeginFrame();
    mUi->ProcessInput();

    // 2. first runs
    for (std::size_t i = 0; i < mPendingStart.size(); ++i) {
        // The size is read anew on each turn, so components added by an OnStart can still start
        // this frame. Those not yet created or active keep their slot and are tried again next
        // frame.
        Component* c = mPendingStart[i];
        if (!c || c->mStarted || !c->mCreated || !c->IsActiveAndEnabled()) continue;
        // Cleared before OnStart, which may grow the list or free the component.
        mPendingStart[i] = nullptr;
        mNeedsCompaction = true;
        c->mStarted = true;
        c->RefreshRunsUpdate();
        c->OnStart();
    }

    // 3. updates, in creation order; components added now start next frame
    RebuildRunLists();
    for (std::size_t i = 0, count = mUpdateList.size(); i < count; ++i) {
        Component* c = mUpdateList[i];
        // Null when the component was freed during this pass; mRunsUpdate is read again because an
        // earlier update may have switched it off.
        if (c && c->mRunsUpdate) c->OnUpdate();
    }

    // 4. routines; 5. animation and other systems
    mRoutines.ResumeFramePhase();
    mAnimation->Update(mTime.deltaTime, mTime.unscaledDeltaTime);
    RunSystems(FramePhase::AfterRoutines);

    // 6. late updates
    RebuildRunLists();
    for (std::size_t i = 0, count = mLateUpdateList.size(); i < count; ++i) {
        Component* c = mLateUpdateList[i];
        if (c && c->mRunsLateUpdate) c->OnLateUpdate();
    }
    RunSystems(FramePhase::AfterLateUpdate);

    // 7. render; 8. end-of-frame routines
    RunSystems(FramePhase::Render);
    mRoutines.ResumeEndOfFrame();

    // 9. destroys, scene loads
    FlushDestroys();
    // Runs between two flushes: queued destroys are finished before scenes change, and those asked
    // for by scene hooks are carried out in the same frame.
    AdvanceSceneOperations();
    FlushDestroys();
    Compact();
}

void World::SetApplicationPaused(bool aPaused) {
    if (mPaused == aPaused) return;
    mPaused = aPaused;
    if (!aPaused) mRestartTiming = true;
    if (mOptions.trace) mOptions.trace->Write("application", {{"paused", aPaused}});
    // Copied because hooks may add or free components. Null slots become empty Refs and are
    // skipped.
    std::vector<Ref<Component>> components(mComponents.begin(), mComponents.end());
    for (auto& ref : components)
        if (Component* c = ref.Get(); c && c->mCreated) c->OnApplicationPause(aPaused);
    for (auto& system : mSystems) system->OnApplicationPause(aPaused);
}

// Components hear of the quit first, then systems, while all scenes still stand. Only then are the
// objects destroyed. A second call does nothing, and the destructor skips its own scene teardown.
void World::Quit() {
    if (mHasQuit) return;
    std::vector<Ref<Component>> components;
    for (Component* c : mComponents)
        if (c) components.emplace_back(c);
    for (auto& ref : components)
        if (Component* c = ref.Get(); c && c->mCreated) c->OnApplicationQuit();
    for (auto& system : mSystems) system->OnQuit();
    mRoutines.StopAll();
    for (auto it = mScenes.rbegin(); it != mScenes.rend(); ++it) DestroySceneObjects(it->get());
    mRoutines.StopAll();
    mHasQuit = true;
}

}  // namespace eng
