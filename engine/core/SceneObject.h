/*
 * Declares a tree node that owns its components but refers to parent, children and scene by plain
 * pointers. Local transform values are stored here, while world values are computed from the
 * parent chain when asked for. The component searches are templates defined after the class,
 * because they need the full Component and type table headers, which are included only at that
 * point. Both subtree searches share one depth-first visitor whose callback decides when to stop.
 */
#pragma once
// An object of the scene hierarchy: name, active flag, parent and ordered
// children, transform, ray-cast layer and its components in order.
#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace eng {

class Component;
class ObjectHost;
class Scene;
class World;
struct ComponentType;

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    // The world the object lives in (objects built only for content checks have none).
    World& GetWorld() const {
        // Callers must know that the object lives in a world; the assert disappears in builds with
        // NDEBUG.
        assert(mWorld && "SceneObject::GetWorld: this object was built outside a world");
        return *mWorld;
    }
    const std::string& GetName() const { return mName; }
    void SetName(std::string aName) { mName = std::move(aName); }
    std::string GetPath() const;  // names from the root down, joined by "/"

    // Active flags. An object is active in the hierarchy when it and all its
    // parents are active; changes run OnEnable/OnDisable (and a first OnCreate).
    bool IsActiveSelf() const { return mActiveSelf; }
    // Returns the stored flag, which takes both this object and its parents into account, without
    // walking the chain.
    bool IsActiveInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool aActive);

    // Hierarchy.
    SceneObject* GetParent() const { return mParent; }
    // By default the local values stay as they are, so the object usually shifts in the world when
    // its parent changes. With aKeepWorldTransform they are recomputed against the new parent. A
    // request that would form a cycle is ignored.
    void SetParent(SceneObject* aParent, bool aKeepWorldTransform = false);
    // This is the live list, so reparenting or reordering a child while walking it invalidates
    // iterators; copy it first in such loops.
    const std::vector<SceneObject*>& GetChildren() const { return mChildren; }
    std::size_t GetChildCount() const { return mChildren.size(); }
    // An index past the end gives null.
    SceneObject* GetChild(std::size_t aIndex) const { return aIndex < mChildren.size() ? mChildren[aIndex] : nullptr; }
    int GetSiblingIndex() const;
    // Out-of-range values are clamped, so a negative index means first and a large one last.
    void SetSiblingIndex(int aIndex);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    SceneObject* FindChild(std::string_view aName) const;  // direct children, inactive ones too
    SceneObject* Find(std::string_view aPath) const;        // "Panel/BtnBack" below this object
    bool IsChildOf(const SceneObject* aAncestor) const;     // true for the object itself too
    Scene* GetScene() const { return mScene; }

    // Transform. Local values are stored; world values are derived.
    const Vector3& GetLocalPosition() const { return mLocalPosition; }
    void SetLocalPosition(const Vector3& aPosition) { mLocalPosition = aPosition; }
    const Quaternion& GetLocalRotation() const { return mLocalRotation; }
    void SetLocalRotation(const Quaternion& aRotation) { mLocalRotation = aRotation; }
    const Vector3& GetLocalScale() const { return mLocalScale; }
    void SetLocalScale(const Vector3& aScale) { mLocalScale = aScale; }
    Vector3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& aEuler);
    Vector3 GetPosition() const;
    void SetPosition(const Vector3& aPosition);
    Quaternion GetRotation() const;
    void SetRotation(const Quaternion& aRotation);
    Vector3 GetEulerAngles() const;
    void SetEulerAngles(const Vector3& aEuler);
    // The per-axis product of all scales up the chain. Rotations are ignored, so under rotated
    // parents with uneven scale it is only an approximation.
    Vector3 GetLossyScale() const;
    Vector3 TransformPoint(const Vector3& aLocal) const;
    Vector3 InverseTransformPoint(const Vector3& aWorld) const;
    Vector3 TransformDirection(const Vector3& aLocal) const;
    Vector3 Forward() const;
    Vector3 Up() const;
    Vector3 Right() const;

    int GetLayer() const { return mLayer; }
    void SetLayer(int aLayer) { mLayer = aLayer; }

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... aArgs);
    Component* AddComponent(const ComponentType& aType);
    // The list still contains components marked for destruction, which the typed searches skip.
    const std::vector<std::unique_ptr<Component>>& GetComponents() const { return mComponents; }
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    Component* GetComponentByTypeName(std::string_view aTypeName) const;
    template <class T>
    T* GetComponentInChildren(bool aIncludeInactive = false) const;  // this object first, then depth first
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool aIncludeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;  // this object first, then up

    bool IsDestroyPending() const { return mDestroyPending; }

private:
    friend class World;
    friend class Component;
    friend class InstanceBuilder;
    friend class ObjectHost;
    // Private, so objects are created through the friends above, which supply the host.
    SceneObject(ObjectHost& aHost, std::string aName);

    // Both ways of adding a component end here, so ownership, back pointers and registration are
    // handled in one place.
    Component* AttachComponent(std::unique_ptr<Component> aComponent, const ComponentType& aType);
    // Returns true once a visit has asked to stop.
    template <class T, class F>
    bool VisitDepthFirst(bool aIncludeInactive, F&& aVisit) const;

    ObjectHost* mHost;
    // Taken from the host at construction; null for an object built outside a world.
    World* mWorld;
    std::string mName;
    bool mActiveSelf = true;
    // Starts false although mActiveSelf starts true: a new object is not active in the hierarchy
    // until this flag is updated.
    bool mActiveInHierarchy = false;
    bool mDestroyPending = false;
    bool mSurvivesSceneLoads = false;
    // Null for a root object.
    SceneObject* mParent = nullptr;
    // Not owned; the order is the sibling order.
    std::vector<SceneObject*> mChildren;
    // Owned, in the order they were added, which is also the order of the searches.
    std::vector<std::unique_ptr<Component>> mComponents;
    Vector3 mLocalPosition{0, 0, 0};
    Quaternion mLocalRotation = Quaternion::Identity();
    Vector3 mLocalScale{1, 1, 1};
    int mLayer = 0;
    // SetParent gives a whole subtree the scene of its new parent.
    Scene* mScene = nullptr;
};

}  // namespace eng

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace eng {

// Builds the component directly from the arguments, so unlike the overload taking a ComponentType
// it does not go through the type's create function. The typed pointer is taken before ownership
// moves into the list.
template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... aArgs) {
    auto component = std::make_unique<T>(std::forward<Args>(aArgs)...);
    T* raw = component.get();
    AttachComponent(std::move(component), ComponentTypeTable::Get().template TypeOf<T>());
    return raw;
}

// The dynamic_cast also matches derived classes, so T may be a base class or an interface; the
// first match in order wins.
template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : mComponents)
        if (!c->mDestroyPending)
            if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

// Gives an empty vector when nothing matches.
template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : mComponents)
        if (!c->mDestroyPending)
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T, class F>
bool SceneObject::VisitDepthFirst(bool aIncludeInactive, F&& aVisit) const {
    // An inactive object has no active descendants, so the whole branch can be cut here.
    if (!aIncludeInactive && !mActiveInHierarchy) return false;
    for (const auto& c : mComponents)
        if (!c->mDestroyPending)
            if (T* t = dynamic_cast<T*>(c.get()))
                if (aVisit(t)) return true;
    // The callback is passed on as the same object, not a copy, so its state carries through the
    // whole walk. A true result unwinds every level at once.
    for (SceneObject* child : mChildren)
        if (child->template VisitDepthFirst<T>(aIncludeInactive, aVisit)) return true;
    return false;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool aIncludeInactive) const {
    T* found = nullptr;
    // Returning true ends the walk at the first match.
    VisitDepthFirst<T>(aIncludeInactive, [&](T* t) { found = t; return true; });
    return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool aIncludeInactive) const {
    std::vector<T*> out;
    // Returning false keeps the walk going, so every match is collected in depth-first order.
    VisitDepthFirst<T>(aIncludeInactive, [&](T* t) { out.push_back(t); return false; });
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    // Active flags are not checked on the way up, so a component on an inactive parent is found
    // too.
    for (const SceneObject* o = this; o; o = o->mParent)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace eng
