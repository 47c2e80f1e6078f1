/*
 * Creates state behaviours by registered name, from one process-wide registry that is built on
 * first use.
 */
#include "engine/anim/StateBehaviour.h"

namespace eng {

StateBehaviourRegistry& StateBehaviourRegistry::Get() {
    static StateBehaviourRegistry registry;
    return registry;
}

std::shared_ptr<StateBehaviour> StateBehaviourRegistry::Create(std::string_view aName) const {
    auto it = mFactories.find(aName);
    return it == mFactories.end() ? nullptr : it->second();
}

}  // namespace eng
