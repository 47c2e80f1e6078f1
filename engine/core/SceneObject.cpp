/*
 * Implements the tree links, the derived world transform and the attaching of components. World
 * values are worked out on each call by walking the parent chain, so moving a parent needs no
 * update of its descendants. Changes to the active flag or the parent end in a call to the host,
 * which brings the active-in-hierarchy state up to date. A root's siblings are in its scene's root
 * list, any other object's in its parent's child list.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/ObjectHost.h"
#include "engine/core/Scene.h"

namespace eng {

SceneObject::SceneObject(ObjectHost& aHost, std::string aName)
    : mHost(&aHost), mWorld(aHost.HostWorld()), mName(std::move(aName)) {}

// Defined where Component is a complete type, as deleting through the unique_ptr members requires.
SceneObject::~SceneObject() = default;

std::string SceneObject::GetPath() const {
    std::string path = mName;
    for (const SceneObject* p = mParent; p; p = p->mParent) path = p->mName + "/" + path;
    return path;
}

void SceneObject::SetActive(bool aActive) {
    // Setting the same value again does not reach the host.
    if (mActiveSelf == aActive) return;
    mActiveSelf = aActive;
    mHost->UpdateActiveInHierarchy(this);
}

void SceneObject::SetParent(SceneObject* aParent, bool aKeepWorldTransform) {
    if (aParent == mParent) return;
    // IsChildOf also accepts the object itself, so this refuses self-parenting too.
    if (aParent && aParent->IsChildOf(this)) return;  // no cycles
    // World values are read while the old parent is still linked, since they are derived from the
    // parent chain.
    const Vector3 position = GetPosition();
    const Quaternion rotation = GetRotation();
    const Vector3 scale = GetLossyScale();
    if (mParent)
        std::erase(mParent->mChildren, this);
    else
        mHost->RemoveRoot(this);
    mParent = aParent;
    // An object that becomes a root stays in its present scene; under a new parent it takes over
    // the parent's scene.
    Scene* scene = mScene;
    if (aParent) {
        aParent->mChildren.push_back(this);
        scene = aParent->mScene;
    } else {
        mHost->AddRoot(mScene, this);
    }
    // The whole subtree moves to the new scene; an explicit stack avoids recursion in deep
    // hierarchies.
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->mScene = scene;
        stack.insert(stack.end(), o->mChildren.begin(), o->mChildren.end());
    }
    if (aKeepWorldTransform) {
        SetPosition(position);
        SetRotation(rotation);
        const Vector3 parentScale = aParent ? aParent->GetLossyScale() : Vector3{1, 1, 1};
        // World scale is a per-axis product, so it is divided out again: a world scale of 2 under
        // a parent scale of 4 gives 0.5. On an axis where the parent scale is 0, the world value
        // is stored unchanged.
        auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
        mLocalScale = {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y), divide(scale.z, parentScale.z)};
    }
    // Runs last, so the host sees the new links, scene and transform.
    mHost->UpdateActiveInHierarchy(this);
}

int SceneObject::GetSiblingIndex() const {
    const std::vector<SceneObject*>* list = mParent ? &mParent->mChildren : (mScene ? &mScene->mRoots : nullptr);
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    // An object missing from the list also reports 0, the same as the first sibling.
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void SceneObject::SetSiblingIndex(int aIndex) {
    std::vector<SceneObject*>* list = mParent ? &mParent->mChildren : (mScene ? &mScene->mRoots : nullptr);
    if (!list) return;
    // Removed before inserting, so the index counts positions without this object: moving A to 2
    // in A B C D gives B C A D.
    std::erase(*list, this);
    const int clamped = std::clamp(aIndex, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + clamped, this);
}

// The huge index is clamped to the end of the list.
void SceneObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

SceneObject* SceneObject::FindChild(std::string_view aName) const {
    for (SceneObject* child : mChildren)
        if (child->mName == aName) return child;
    return nullptr;
}

// An empty path gives the object itself, and empty parts are skipped, so "/A/" equals "A". A part
// ".." goes up and fails above a root. Each name takes the first matching child without
// backtracking, so a second sibling of the same name is not searched.
SceneObject* SceneObject::Find(std::string_view aPath) const {
    const SceneObject* current = this;
    while (!aPath.empty()) {
        const auto slash = aPath.find('/');
        const std::string_view part = aPath.substr(0, slash);
        if (!part.empty() && part != ".") {
            current = part == ".." ? current->mParent : current->FindChild(part);
            if (!current) return nullptr;
        }
        if (slash == std::string_view::npos) break;
        aPath.remove_prefix(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

bool SceneObject::IsChildOf(const SceneObject* aAncestor) const {
    for (const SceneObject* o = this; o; o = o->mParent)
        if (o == aAncestor) return true;
    return false;
}

Vector3 SceneObject::GetLocalEulerAngles() const { return mLocalRotation.EulerAngles(); }
void SceneObject::SetLocalEulerAngles(const Vector3& aEuler) { mLocalRotation = Quaternion::Euler(aEuler); }

Quaternion SceneObject::GetRotation() const {
    Quaternion rotation = mLocalRotation;
    // Parents multiply from the left, giving root * ... * parent * local.
    for (const SceneObject* p = mParent; p; p = p->mParent) rotation = p->mLocalRotation * rotation;
    return rotation;
}

void SceneObject::SetRotation(const Quaternion& aRotation) {
    // Cancels the parent's rotation, so that parent * local yields the requested world rotation.
    mLocalRotation = mParent ? mParent->GetRotation().Inverse() * aRotation : aRotation;
}

Vector3 SceneObject::GetEulerAngles() const { return GetRotation().EulerAngles(); }
void SceneObject::SetEulerAngles(const Vector3& aEuler) { SetRotation(Quaternion::Euler(aEuler)); }

Vector3 SceneObject::GetLossyScale() const {
    Vector3 scale = mLocalScale;
    for (const SceneObject* p = mParent; p; p = p->mParent)
        scale = {scale.x * p->mLocalScale.x, scale.y * p->mLocalScale.y, scale.z * p->mLocalScale.z};
    return scale;
}

Vector3 SceneObject::TransformPoint(const Vector3& aLocal) const {
    Vector3 point = aLocal;
    // Each level applies scale, then rotation, then position, from this object out to the root.
    // With position 10, no rotation and scale 2, a local 3 becomes 16.
    for (const SceneObject* o = this; o; o = o->mParent) {
        point = {point.x * o->mLocalScale.x, point.y * o->mLocalScale.y, point.z * o->mLocalScale.z};
        point = o->mLocalRotation * point + o->mLocalPosition;
    }
    return point;
}

Vector3 SceneObject::InverseTransformPoint(const Vector3& aWorld) const {
    // Parents are undone first, from the root inwards, and then this level in reverse order: (16 -
    // 10) / 2 gives back 3. An axis with scale 0 cannot be inverted and yields 0.
    Vector3 point = mParent ? mParent->InverseTransformPoint(aWorld) : aWorld;
    point = mLocalRotation.Inverse() * (point - mLocalPosition);
    auto divide = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {divide(point.x, mLocalScale.x), divide(point.y, mLocalScale.y), divide(point.z, mLocalScale.z)};
}

// The local position is expressed in the parent's space, so this object's own rotation and scale
// play no part.
Vector3 SceneObject::GetPosition() const { return mParent ? mParent->TransformPoint(mLocalPosition) : mLocalPosition; }

void SceneObject::SetPosition(const Vector3& aPosition) {
    mLocalPosition = mParent ? mParent->InverseTransformPoint(aPosition) : aPosition;
}

// Applies rotation only; scale and position are left out.
Vector3 SceneObject::TransformDirection(const Vector3& aLocal) const { return GetRotation() * aLocal; }
Vector3 SceneObject::Forward() const { return GetRotation() * Vector3{0, 0, 1}; }
Vector3 SceneObject::Up() const { return GetRotation() * Vector3{0, 1, 0}; }
Vector3 SceneObject::Right() const { return GetRotation() * Vector3{1, 0, 0}; }

Component* SceneObject::AddComponent(const ComponentType& aType) {
    if (!aType.create) return nullptr;
    return AttachComponent(aType.create(), aType);
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> aComponent, const ComponentType& aType) {
    Component* raw = aComponent.get();
    // Owner and type are set before registration, so the host gets a component that knows its
    // object. The address of aType is kept, so the type has to outlive the component.
    raw->mObject = this;
    raw->mType = &aType;
    mComponents.push_back(std::move(aComponent));
    mHost->RegisterComponent(raw);
    return raw;
}

Component* SceneObject::GetComponentByTypeName(std::string_view aTypeName) const {
    // Compares the type name exactly, so asking for a base class name does not find a derived
    // component, unlike GetComponent.
    for (const auto& c : mComponents)
        if (!c->mDestroyPending && c->TypeName() == aTypeName) return c.get();
    return nullptr;
}

}  // namespace eng
