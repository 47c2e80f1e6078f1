#pragma once
// Builds live objects from template nodes: objects, then components, then
// authored fields, then references (paths from the root of each build).
// Hooks are the world's business once building is over.
#include <string>
#include <vector>

#include "engine/scene/Fields.h"

namespace eng {

class Content;
class ObjectHost;
class Scene;
class SceneObject;
struct TemplateNode;

class InstanceBuilder {
public:
    // Strict: any problem throws ContentError (content checks). Otherwise
    // problems are logged and the object is built as far as it goes.
    // Objects are made by aHost; fields are read from aContent (none: components get no fields).
    InstanceBuilder(ObjectHost& aHost, Content* aContent, bool aStrict)
        : mHost(aHost), mContent(aContent), mStrict(aStrict) {}

    // aScene is used for a root build (aParent null); null means the active scene.
    SceneObject* Build(const TemplateNode& aNode, SceneObject* aParent, Scene* aScene);
    void ResolveReferences();

private:
    struct PendingReference {
        Ref<SceneObject> root;
        std::string path;
        std::string requiredType;
        std::string location;
        FieldContext::Resolver resolve;
    };
    class BuildContext;

    SceneObject* BuildNode(const TemplateNode& aNode, SceneObject* aParent, Scene* aScene, SceneObject* aRoot);
    void Problem(const std::string& aMessage) const;

    ObjectHost& mHost;
    Content* mContent;
    bool mStrict;
    std::vector<PendingReference> mReferences;
};

}  // namespace eng
