#include "engine/scene/ComponentRegistry.h"

#include <stdexcept>

namespace eng {

const OperationInfo* ComponentType::FindOperation(std::string_view aName) const {
    if (!operations) return nullptr;
    for (const OperationInfo& op : *operations)
        if (op.name == aName) return &op;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType& ComponentRegistry::Add(ComponentType aType) {
    if (auto it = mByType.find(aType.type); it != mByType.end()) return *it->second;  // registered before
    if (mByName.count(aType.name)) throw std::logic_error("two component types named " + aType.name);
    auto owned = std::make_unique<ComponentType>(std::move(aType));
    ComponentType* raw = owned.get();
    mByType.emplace(raw->type, raw);
    mByName.emplace(raw->name, std::move(owned));
    return *raw;
}

const DataAssetType& ComponentRegistry::Add(DataAssetType aType) {
    if (auto it = mAssetsByType.find(aType.type); it != mAssetsByType.end()) return *it->second;
    if (mAssetsByName.count(aType.name)) throw std::logic_error("two data asset types named " + aType.name);
    auto owned = std::make_unique<DataAssetType>(std::move(aType));
    DataAssetType* raw = owned.get();
    mAssetsByType.emplace(raw->type, raw);
    mAssetsByName.emplace(raw->name, std::move(owned));
    return *raw;
}

const ComponentType* ComponentRegistry::Find(std::string_view aName) const {
    auto it = mByName.find(std::string(aName));
    return it == mByName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index aType) const {
    auto it = mByType.find(aType);
    return it == mByType.end() ? nullptr : it->second;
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
