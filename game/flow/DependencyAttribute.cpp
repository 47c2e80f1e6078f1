/*
 * Keeps one process-wide table from a manager type to the types it declared as needed, filled by
 * Declare through Set and read by Of, and turns types into names for messages.
 */
#include "game/flow/DependencyAttribute.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "engine/scene/ComponentRegistry.h"

namespace game {
namespace {

// Declarations are facts about types, like the component registry.
struct Declarations {
    std::mutex mutex;
    std::map<std::type_index, DependencyAttribute> byType;
};

Declarations& All() {
    // Built on the first call, so declarations made during static initialization find it ready.
    static Declarations declarations;
    return declarations;
}

}  // namespace

void DependencyAttribute::Set(std::type_index aType, DependencyAttribute aAttribute) {
    Declarations& all = All();
    std::lock_guard lock(all.mutex);
    // A repeated declaration is assigned into the existing entry, so a pointer from an earlier Of
    // stays valid and shows the new list.
    all.byType.insert_or_assign(aType, std::move(aAttribute));
}

const DependencyAttribute* DependencyAttribute::Of(std::type_index aType) {
    Declarations& all = All();
    std::lock_guard lock(all.mutex);
    auto it = all.byType.find(aType);
    return it == all.byType.end() ? nullptr : &it->second;  // entries stay put in the map
}

std::string ManagerTypeName(std::type_index aType) {
    if (const eng::ComponentType* known = eng::ComponentRegistry::Get().Find(aType)) return known->name;
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(aType.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return (status == 0 && name) ? std::string(name.get()) : std::string(aType.name());
}

}  // namespace game
