#pragma once
// One manager of the bootstrap: its template, its component type, the
// managers it depends on (parents) and those that depend on it (children).
#include <optional>
#include <typeindex>
#include <vector>

namespace eng {
class Template;
}

namespace game {

class DependencyNode {
public:
    DependencyNode(const eng::Template* aTemplate, std::type_index aOwner) : mTemplate(aTemplate), mOwner(aOwner) {}

    const eng::Template* Template() const { return mTemplate; }
    std::type_index Owner() const { return mOwner; }
    bool IsProcessed() const { return mIsProcessed; }
    // None until the first one is set.
    const std::vector<std::type_index>* Childs() const { return mChilds ? &*mChilds : nullptr; }
    const std::vector<std::type_index>* Parents() const { return mParents ? &*mParents : nullptr; }
    bool HaveParent() const { return mParents && !mParents->empty(); }
    bool HaveChild() const { return mChilds && !mChilds->empty(); }

    // Each throws DependencyError when the other side already lists the type
    // the other way round: a manager naming itself, or two naming each other.
    void SetChild(std::type_index aType);
    void SetParent(std::type_index aType);
    void SetProcessed() { mIsProcessed = true; }

private:
    const eng::Template* mTemplate;
    std::type_index mOwner;
    std::optional<std::vector<std::type_index>> mChilds;
    std::optional<std::vector<std::type_index>> mParents;
    bool mIsProcessed = false;
};

}  // namespace game
