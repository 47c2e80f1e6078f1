#pragma once
// What the objects need to know about a component class: its name, how to
// make one, whether it has per-frame hooks and its named operations. The
// scene layer adds the authored fields (engine/scene/ComponentRegistry.h).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Operations.h"
#include "engine/core/TypeName.h"

namespace eng {

class Component;
struct FieldInfo;

struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;  // empty for types that can't be authored
    const std::vector<FieldInfo>* fields = nullptr;       // authored fields; null for types only added by code
    void* (*asSelf)(Component*) = nullptr;  // the component as the registered class, for field readers
    // Whether the class overrides the per-frame hooks; the frame loop skips the others.
    bool hasUpdate = true;
    bool hasLateUpdate = true;
    const std::vector<OperationInfo>* operations = nullptr;  // named operations (Operations.h)
    [[nodiscard]] const OperationInfo* FindOperation(std::string_view aName) const;

    // The entry for class T under aName, without authored fields.
    template <class T>
    static ComponentType Of(std::string aName);
};

// Every known component type, by name and by C++ type. One table for the process.
class ComponentTypeTable {
public:
    static ComponentTypeTable& Get();

    // Adds a type; a C++ type added before keeps its first entry (a type first
    // met by code, without fields, takes the name and fields registered for it
    // later), a name taken by another type throws std::logic_error.
    const ComponentType& Add(ComponentType aType);
    [[nodiscard]] const ComponentType* Find(std::string_view aName) const;
    [[nodiscard]] const ComponentType* Find(std::type_index aType) const;

    // The type's entry; a type never registered gets one under its C++ name.
    template <class T>
    const ComponentType& TypeOf();

private:
    std::unordered_map<std::string, std::unique_ptr<ComponentType>> mByName;
    std::unordered_map<std::type_index, ComponentType*> mByType;
};

template <class T>
ComponentType ComponentType::Of(std::string aName) {
    std::function<std::unique_ptr<Component>()> create;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    ComponentType type{std::move(aName), typeid(T), std::move(create)};
    type.asSelf = [](Component* c) -> void* { return static_cast<T*>(c); };
    type.operations = &OperationTable<T>();
    if constexpr (requires { &T::OnUpdate; })
        type.hasUpdate = !std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>;
    if constexpr (requires { &T::OnLateUpdate; })
        type.hasLateUpdate = !std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>;
    return type;
}

template <class T>
const ComponentType& ComponentTypeTable::TypeOf() {
    if (const ComponentType* known = Find(std::type_index(typeid(T)))) return *known;
    return Add(ComponentType::Of<T>(DemangledTypeName(typeid(T))));
}

}  // namespace eng
