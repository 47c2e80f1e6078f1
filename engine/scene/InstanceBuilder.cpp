/*
 * Turns a template tree into live objects in two passes. Build walks the nodes depth first and
 * reads authored fields as it goes, while reference fields only queue an entry in mReferences.
 * ResolveReferences has to run afterwards, since a path may name a node built later. Both passes
 * report trouble through Problem, which throws or logs depending on mStrict.
 */
#include "engine/scene/InstanceBuilder.h"

#include <nlohmann/json.hpp>

#include "engine/core/ObjectHost.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Content.h"
#include "engine/core/ContentError.h"

namespace eng {

class InstanceBuilder::BuildContext : public FieldContext {
public:
    BuildContext(InstanceBuilder& aBuilder, Content& aContent, std::string aLocation, SceneObject* aRoot)
        : FieldContext(aContent, std::move(aLocation)), mBuilder(aBuilder), mRoot(aRoot) {}

    void DeferReference(const std::string& aPath, std::string aRequiredType, Resolver aResolver) override {
        // The root is stored with each path, so several builds can share one queue and still
        // resolve within their own trees.
        mBuilder.mReferences.push_back({Ref<SceneObject>(mRoot), aPath, std::move(aRequiredType), Location(),
                                        std::move(aResolver)});
    }

private:
    InstanceBuilder& mBuilder;
    SceneObject* mRoot;
};

void InstanceBuilder::Problem(const std::string& aMessage) const {
    if (mStrict) throw ContentError(aMessage);
    Log::Error(aMessage);
}

SceneObject* InstanceBuilder::Build(const TemplateNode& aNode, SceneObject* aParent, Scene* aScene) {
    return BuildNode(aNode, aParent, aScene, nullptr);
}

SceneObject* InstanceBuilder::BuildNode(const TemplateNode& aNode, SceneObject* aParent, Scene* aScene,
                                        SceneObject* aRoot) {
    SceneObject* object = mHost.NewObject(aNode.name);
    object->mActiveSelf = aNode.active;
    object->mLocalPosition = aNode.position;
    object->mLocalRotation = aNode.rotation;
    object->mLocalScale = aNode.scale;
    object->mLayer = aNode.layer;
    if (aParent) {
        object->mScene = aParent->mScene;
        object->mParent = aParent;
        aParent->mChildren.push_back(object);
    } else {
        mHost.AddRoot(aScene, object);
    }
    const bool parentActive = aParent ? aParent->mActiveInHierarchy : true;
    // Needs the parent's flag to be set already: an active node under an inactive parent gets
    // false here, though mActiveSelf stays true.
    object->mActiveInHierarchy = aNode.active && parentActive;
    // Paths start at the first node of this build, even when it is attached under an existing
    // parent.
    SceneObject* root = aRoot ? aRoot : object;

    Content* content = mContent;
    for (const TemplateComponent& authored : aNode.components) {
        if (!authored.type || !authored.type->create) {
            Problem(authored.location + ": component type cannot be created");
            continue;
        }
        Component* component = object->AttachComponent(authored.type->create(), *authored.type);
        if (!content || !authored.fields || !authored.type->fields) continue;
        BuildContext context(*this, *content, authored.location, root);
        try {
            ReadRecord(*authored.fields, authored.type->asSelf(component), *authored.type->fields, authored.type->name,
                       context, {"type"});
        } catch (const ContentError& e) {
            // When not strict, the component stays attached with the fields read before the error,
            // and building goes on.
            Problem(e.what());
        }
    }
    for (const TemplateNode& child : aNode.children) BuildNode(child, object, aScene, root);
    return object;
}

// Resolvers write through references to the fields, so those fields must not move or die between
// Build and this call.
void InstanceBuilder::ResolveReferences() {
    // Taking the queue first means a strict throw midway leaves no old entries for the next call.
    auto references = std::move(mReferences);
    mReferences.clear();
    for (PendingReference& r : references) {
        SceneObject* root = r.root.Get();
        SceneObject* target = root ? root->Find(r.path) : nullptr;
        if (!target) {
            Problem(r.location + ": reference '" + r.path + "' names no object of the template");
            r.resolve(nullptr);
            continue;
        }
        if (!r.resolve(target))
            Problem(r.location + ": reference '" + r.path + "' has no component " + r.requiredType);
    }
}

}  // namespace eng
