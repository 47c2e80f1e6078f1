#include "engine/core/ComponentType.h"

#include <stdexcept>

namespace eng {

const OperationInfo* ComponentType::FindOperation(std::string_view aName) const {
    if (!operations) return nullptr;
    for (const OperationInfo& op : *operations)
        if (op.name == aName) return &op;
    return nullptr;
}

ComponentTypeTable& ComponentTypeTable::Get() {
    static ComponentTypeTable table;
    return table;
}

const ComponentType& ComponentTypeTable::Add(ComponentType aType) {
    if (auto it = mByType.find(aType.type); it != mByType.end()) {
        ComponentType& known = *it->second;
        // A type first met by code (added to an object before the game registered
        // its types) has no authored fields: the registration completes it in place,
        // so that content can name it and set its fields.
        if (known.fields || !aType.fields) return known;
        if (aType.name != known.name) {
            if (mByName.count(aType.name)) throw std::logic_error("two component types named " + aType.name);
            auto node = mByName.extract(known.name);
            node.key() = aType.name;
            mByName.insert(std::move(node));
            known.name = std::move(aType.name);
        }
        known.fields = aType.fields;
        return known;
    }
    if (mByName.count(aType.name)) throw std::logic_error("two component types named " + aType.name);
    auto owned = std::make_unique<ComponentType>(std::move(aType));
    ComponentType* raw = owned.get();
    mByType.emplace(raw->type, raw);
    mByName.emplace(raw->name, std::move(owned));
    return *raw;
}

const ComponentType* ComponentTypeTable::Find(std::string_view aName) const {
    auto it = mByName.find(std::string(aName));
    return it == mByName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentTypeTable::Find(std::type_index aType) const {
    auto it = mByType.find(aType);
    return it == mByType.end() ? nullptr : it->second;
}

}  // namespace eng
