#pragma once
// What scene objects and components need from the place that holds them (the
// world, or a content check building templates): activation, roots, component
// registration and the routine scheduler. The world implements it.
#include <memory>
#include <string>

namespace eng {

class Component;
class RoutineScheduler;
class Scene;
class SceneObject;
class World;

class ObjectHost {
public:
    ObjectHost(const ObjectHost&) = delete;
    ObjectHost& operator=(const ObjectHost&) = delete;

    // A new object without parent or scene, owned by this host.
    virtual SceneObject* NewObject(std::string aName) = 0;
    // Puts a parentless object at the root of aScene (null: the active scene).
    virtual void AddRoot(Scene* aScene, SceneObject* aObject) = 0;
    virtual void RemoveRoot(SceneObject* aObject) = 0;
    // A component was attached to one of this host's objects.
    virtual void RegisterComponent(Component* aComponent) = 0;
    // The object's active flag or parent changed: recompute it and its children.
    virtual void UpdateActiveInHierarchy(SceneObject* aObject) = 0;
    // OnCreate / OnEnable as due; OnDisable as due.
    virtual void ActivateComponent(Component* aComponent) = 0;
    virtual void DeactivateComponent(Component* aComponent) = 0;
    [[nodiscard]] virtual RoutineScheduler& Routines() = 0;

    // The world the objects live in; null for a host that only builds (content checks).
    [[nodiscard]] World* HostWorld() const { return mWorld; }
    // While building a template hooks wait until the build is over.
    [[nodiscard]] bool IsBuilding() const { return mBuildDepth > 0; }
    void BeginBuild() { ++mBuildDepth; }
    void EndBuild() { --mBuildDepth; }
    // A component started or stopped running OnUpdate / OnLateUpdate.
    void MarkRunListsDirty() { mRunListsDirty = true; }

protected:
    explicit ObjectHost(World* aWorld) : mWorld(aWorld) {}
    virtual ~ObjectHost() = default;

    // Makes an object that belongs to this host (SceneObject's constructor is private).
    std::unique_ptr<SceneObject> MakeObject(std::string aName);

    bool mRunListsDirty = false;
    int mBuildDepth = 0;

private:
    World* mWorld;
};

}  // namespace eng
