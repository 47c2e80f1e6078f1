/*
 * Records a manager's links in both directions and throws once a type stands on both sides; a
 * longer cycle, A to B to C to A, is not detected here.
 */
#include "game/flow/DependencyNode.h"

#include <algorithm>

#include "game/flow/DependencyAttribute.h"

namespace game {
namespace {

bool Lists(const std::optional<std::vector<std::type_index>>& aList, std::type_index aType) {
    return aList && std::find(aList->begin(), aList->end(), aType) != aList->end();
}

[[noreturn]] void FailBothWays(std::type_index aOwner, std::type_index aOther) {
    if (aOwner == aOther) throw DependencyError("Manager " + ManagerTypeName(aOwner) + " depends on itself");
    throw DependencyError("Managers " + ManagerTypeName(aOwner) + " and " + ManagerTypeName(aOther) +
                          " depend on each other");
}

}  // namespace

void DependencyNode::SetChild(std::type_index aType) {
    // Tested before the append, so a throw leaves both lists unchanged. For a manager A naming
    // itself, SetParent(A) passes first, then SetChild(A) finds A among the parents.
    if (Lists(mParents, aType)) FailBothWays(mOwner, aType);
    if (!mChilds) mChilds.emplace();
    mChilds->push_back(aType);
}

void DependencyNode::SetParent(std::type_index aType) {
    if (Lists(mChilds, aType)) FailBothWays(mOwner, aType);
    if (!mParents) mParents.emplace();
    mParents->push_back(aType);
}

}  // namespace game
