#pragma once
// Authored object trees ("templates") and scenes, as read from content/.
// A template can be inspected without being instantiated.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/Fields.h"

namespace eng {

struct ComponentType;

struct TemplateComponent {
    const ComponentType* type = nullptr;
    std::shared_ptr<const Json> fields;  // the authored object, "type" included
    std::string location;                // "file.json:/components/0"
};

struct TemplateNode {
    std::string name;
    bool active = true;
    Vector3 position{0, 0, 0};
    Quaternion rotation = Quaternion::Identity();
    Vector3 scale{1, 1, 1};
    int layer = 0;
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
    std::string location;

    const TemplateNode* FindChild(std::string_view aName) const;
    const TemplateNode* Find(std::string_view aPath) const;  // "" is this node
    const TemplateComponent* FindComponent(std::string_view aTypeName) const;
};

class Template {
public:
    Template(std::string aPath, TemplateNode aRoot) : mPath(std::move(aPath)), mRoot(std::move(aRoot)) {}
    const std::string& Path() const { return mPath; }  // asset path, "templates/managers/EventManager"
    const TemplateNode& Root() const { return mRoot; }
    const std::string& Name() const { return mRoot.name; }

private:
    std::string mPath;
    TemplateNode mRoot;
};

// A scene: a named list of root templates.
class SceneTemplate {
public:
    SceneTemplate(std::string aName, std::vector<TemplateNode> aRoots) : mName(std::move(aName)), mRoots(std::move(aRoots)) {}
    const std::string& Name() const { return mName; }
    const std::vector<TemplateNode>& Roots() const { return mRoots; }

private:
    std::string mName;
    std::vector<TemplateNode> mRoots;
};

// Reads one authored field of a template component without instantiating it;
// none when the component or the field is absent.
template <class T>
std::optional<T> ReadTemplateField(const TemplateComponent& aComponent, std::string_view aField, Content& aContent);

const Json* FindTemplateField(const TemplateComponent& aComponent, std::string_view aField);

template <class T>
std::optional<T> ReadTemplateField(const TemplateComponent& aComponent, std::string_view aField, Content& aContent) {
    const Json* value = FindTemplateField(aComponent, aField);
    if (!value) return std::nullopt;
    FieldContext context(aContent, aComponent.location + "/" + std::string(aField));
    T out{};
    ReadField(*value, out, context);
    return out;
}

}  // namespace eng
