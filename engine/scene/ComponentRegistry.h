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

#include "engine/core/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Operations.h"

namespace eng {

class Component;
class DataAsset;

struct DataAssetType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<DataAsset>()> create;
    const std::vector<FieldInfo>* fields;
    // Turns a base pointer into the address of the real type, which can differ from it under
    // multiple inheritance and is lost in a plain void pointer.
    void* (*asSelf)(DataAsset*);
};

class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    // Registers T under its class name (DemangledTypeName), as content names it.
    template <class T>
    void Register() { Register<T>(DemangledTypeName(typeid(T))); }
    // Under another name: a name content already uses that differs from the class's.
    template <class T>
    void Register(std::string aName);
    template <class T>
    void RegisterDataAsset() { RegisterDataAsset<T>(DemangledTypeName(typeid(T))); }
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
    const DataAssetType& Add(DataAssetType aType);

    std::unordered_map<std::string, std::unique_ptr<DataAssetType>> mAssetsByName;
    // Points at entries owned by mAssetsByName, so both maps have to change together.
    std::unordered_map<std::type_index, DataAssetType*> mAssetsByType;
};

template <class T>
void ComponentRegistry::Register(std::string aName) {
    ComponentType type = ComponentType::Of<T>(std::move(aName));
    type.fields = &FieldTable<T>();
    ComponentTypeTable::Get().Add(std::move(type));
}

template <class T>
void ComponentRegistry::RegisterDataAsset(std::string aName) {
    Add(DataAssetType{std::move(aName), typeid(T), [] { return std::unique_ptr<DataAsset>(std::make_unique<T>()); },
                      &FieldTable<T>(), [](DataAsset* a) -> void* { return static_cast<T*>(a); }});
}

template <class T>
const ComponentType& ComponentRegistry::TypeOf() {
    // Looked up first, so a type registered under a name of its own keeps it.
    if (const ComponentType* known = Find(std::type_index(typeid(T)))) return *known;
    Register<T>(DemangledTypeName(typeid(T)));
    return *Find(std::type_index(typeid(T)));
}

}  // namespace eng
