#pragma once
// Component and data-asset types by name, with their authored fields, so that
// content can name them. The game registers its types at start-up.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/Operations.h"

namespace eng {

class Component;
class DataAsset;

struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;  // empty for types that can't be authored
    const std::vector<FieldInfo>* fields;
    void* (*asSelf)(Component*);  // the component as the registered class, for field readers
    // Whether the class overrides the per-frame hooks; the frame loop skips the others.
    bool hasUpdate = true;
    bool hasLateUpdate = true;
    const std::vector<OperationInfo>* operations = nullptr;  // named operations (Operations.h)
    const OperationInfo* FindOperation(std::string_view aName) const;
};


struct DataAssetType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<DataAsset>()> create;
    const std::vector<FieldInfo>* fields;
    void* (*asSelf)(DataAsset*);
};

class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    template <class T>
    void Register(std::string aName);
    template <class T>
    void RegisterDataAsset(std::string aName);

    const ComponentType* Find(std::string_view aName) const;
    const ComponentType* Find(std::type_index aType) const;
    const DataAssetType* FindDataAsset(std::string_view aName) const;
    const DataAssetType* FindDataAsset(std::type_index aType) const;

    // The type's entry; a type never registered gets one under its C++ name.
    template <class T>
    const ComponentType& TypeOf();

private:
    const ComponentType& Add(ComponentType aType);
    const DataAssetType& Add(DataAssetType aType);

    std::unordered_map<std::string, std::unique_ptr<ComponentType>> mByName;
    std::unordered_map<std::type_index, ComponentType*> mByType;
    std::unordered_map<std::string, std::unique_ptr<DataAssetType>> mAssetsByName;
    std::unordered_map<std::type_index, DataAssetType*> mAssetsByType;
};

template <class T>
void ComponentRegistry::Register(std::string aName) {
    std::function<std::unique_ptr<Component>()> create;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    ComponentType type{std::move(aName), typeid(T), std::move(create), &FieldTable<T>(),
                       [](Component* c) -> void* { return static_cast<T*>(c); }};
    type.operations = &OperationTable<T>();
    if constexpr (requires { &T::OnUpdate; })
        type.hasUpdate = !std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>;
    if constexpr (requires { &T::OnLateUpdate; })
        type.hasLateUpdate = !std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>;
    Add(std::move(type));
}

template <class T>
void ComponentRegistry::RegisterDataAsset(std::string aName) {
    Add(DataAssetType{std::move(aName), typeid(T), [] { return std::unique_ptr<DataAsset>(std::make_unique<T>()); },
                      &FieldTable<T>(), [](DataAsset* a) -> void* { return static_cast<T*>(a); }});
}

template <class T>
const ComponentType& ComponentRegistry::TypeOf() {
    if (const ComponentType* known = Find(std::type_index(typeid(T)))) return *known;
    Register<T>(DemangledTypeName(typeid(T)));
    return *Find(std::type_index(typeid(T)));
}

}  // namespace eng
