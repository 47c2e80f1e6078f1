/*
 * Includes the generated backend list twice, first to declare each folder's entry function, then
 * to call them for the table FindBackend searches by name.
 */
#include "engine/backend/Backends.h"

namespace eng {

// BackendList.inc (made by CMake from SKYHUNT_BACKENDS) has SKYHUNT_BACKEND(folder) for each.
#define SKYHUNT_BACKEND(folder) const BackendEntry& BackendEntry_##folder();
#include "BackendList.inc"
#undef SKYHUNT_BACKEND

const std::vector<const BackendEntry*>& Backends() {
    // Filled at the first call; only addresses are kept, so entries must outlive it.
    static const std::vector<const BackendEntry*> list = {
#define SKYHUNT_BACKEND(folder) &BackendEntry_##folder(),
#include "BackendList.inc"
#undef SKYHUNT_BACKEND
    };
    return list;
}

const BackendEntry* FindBackend(std::string_view aName) {
    for (const BackendEntry* entry : Backends())
        if (aName == entry->name) return entry;
    return nullptr;
}

}  // namespace eng
