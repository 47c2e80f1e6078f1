/*
 * Looks things up in an authored template tree without instantiating it. Paths are resolved one
 * name at a time through FindChild, components are matched by their registered type name, and
 * fields are read straight from the authored JSON. Results point into the template, so they last
 * no longer than it does; a miss gives null.
 */
#include "engine/scene/Template.h"

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"

namespace eng {

const TemplateNode* TemplateNode::FindChild(std::string_view aName) const {
    for (const TemplateNode& child : children)
        if (child.name == aName) return &child;
    return nullptr;
}

// Empty parts and "." stay on the current node, so "a//./b/" finds the same node as "a/b". ".."
// has no special meaning and is looked up as a child's name.
const TemplateNode* TemplateNode::Find(std::string_view aPath) const {
    const TemplateNode* current = this;
    while (!aPath.empty()) {
        const auto slash = aPath.find('/');
        const std::string_view part = aPath.substr(0, slash);
        if (!part.empty() && part != ".") {
            current = current->FindChild(part);
            if (!current) return nullptr;
        }
        // The last part has no slash; without this break npos + 1 would wrap to 0 and the loop
        // would never advance.
        if (slash == std::string_view::npos) break;
        aPath.remove_prefix(slash + 1);
    }
    return current;
}

const TemplateComponent* TemplateNode::FindComponent(std::string_view aTypeName) const {
    for (const TemplateComponent& c : components)
        if (c.type && c.type->name == aTypeName) return &c;
    return nullptr;
}

const Json* FindTemplateField(const TemplateComponent& aComponent, std::string_view aField) {
    if (!aComponent.fields || !aComponent.fields->is_object()) return nullptr;
    auto it = aComponent.fields->find(std::string(aField));
    return it == aComponent.fields->end() ? nullptr : &*it;
}

}  // namespace eng
