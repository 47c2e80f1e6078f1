/*
 * Answers lookups of types by name or by C++ type. Component lookups are passed on to the shared
 * ComponentTypeTable, while data asset types live in the registry's own two maps, which Add fills
 * together.
 */
#include "engine/scene/ComponentRegistry.h"

#include <stdexcept>

namespace eng {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

const DataAssetType& ComponentRegistry::Add(DataAssetType aType) {
    // Adding a type again returns its first entry and ignores the new name. One name for two types
    // is an error.
    if (auto it = mAssetsByType.find(aType.type); it != mAssetsByType.end()) return *it->second;
    if (mAssetsByName.count(aType.name)) throw std::logic_error("two data asset types named " + aType.name);
    auto owned = std::make_unique<DataAssetType>(std::move(aType));
    // Taken before owned is moved into the map; the entry itself keeps its address.
    DataAssetType* raw = owned.get();
    mAssetsByType.emplace(raw->type, raw);
    mAssetsByName.emplace(raw->name, std::move(owned));
    return *raw;
}

const ComponentType* ComponentRegistry::Find(std::string_view aName) const {
    return ComponentTypeTable::Get().Find(aName);
}

const ComponentType* ComponentRegistry::Find(std::type_index aType) const {
    return ComponentTypeTable::Get().Find(aType);
}

const DataAssetType* ComponentRegistry::FindDataAsset(std::string_view aName) const {
    auto it = mAssetsByName.find(std::string(aName));
    return it == mAssetsByName.end() ? nullptr : it->second.get();
}

const DataAssetType* ComponentRegistry::FindDataAsset(std::type_index aType) const {
    auto it = mAssetsByType.find(aType);
    return it == mAssetsByType.end() ? nullptr : it->second;
}

}  // namespace eng
