/*
 * Creates the game's managers from a list of templates, in an order that respects what each type
 * declares it needs. OnStart turns the templates into nodes; Load creates them all within one
 * call, while LoadAsync spreads the work over frames and reports through a shared record. Both
 * link the nodes, reject cycles, then repeatedly create the first node whose parents are
 * processed. The state belongs to the world: mDependenciesList owns the nodes for good, and
 * mNodeList points to those still to be created.
 */
#include "game/flow/Managers.h"

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "engine/scene/Template.h"

namespace game {

void Managers::Describe(eng::Fields<Managers>& f) { f.Field("m_ManagerTemplates", &Managers::m_ManagerTemplates); }

Managers::ClassState* Managers::State() {
    eng::World* world = eng::World::Current();
    return world ? &world->Local<ClassState>() : nullptr;
}

// Tells only that the component has started and its static methods can work; IsLoaded tells
// whether the managers were created.
bool Managers::IsReady() {
    ClassState* state = State();
    return state && state->mInstance;
}

bool Managers::IsLoaded() {
    ClassState* state = State();
    return state && state->mIsLoaded;
}

void Managers::OnStart() {
    ClassState& state = GetWorld().Local<ClassState>();
    state.mInstance = this;
    for (const eng::Template* tmpl : m_ManagerTemplates) {
        // Empty entries in the authored list are passed over.
        if (!tmpl) continue;
        try {
            CreateNode(*tmpl);
        } catch (const std::exception& e) {
            // One bad entry does not keep the others from loading.
            eng::Log::Warning("Manager template " + tmpl->Path() + " is skipped: " + e.what());
        }
    }
    GetWorld().MarkSurvivesSceneLoads(&GetObject());
}

void Managers::CreateNode(const eng::Template& aTemplate) {
    ClassState& state = GetWorld().Local<ClassState>();
    // The manager is the root component that bears the template's own name; a template without one
    // gets no node.
    const eng::TemplateComponent* component = aTemplate.Root().FindComponent(aTemplate.Name());
    if (!component || !component->type) return;
    const std::type_index type = component->type->type;
    // One node per type: a second template for the same manager is ignored, and the first in the
    // list wins.
    if (NodeOf(state, type)) return;
    state.mDependenciesList.push_back(std::make_unique<DependencyNode>(&aTemplate, type));
    // Both lists keep the template order, which decides between managers that are ready at the
    // same time.
    state.mNodeList.push_back(state.mDependenciesList.back().get());
}

DependencyNode* Managers::NodeOf(ClassState& aState, std::type_index aType) {
    for (const auto& node : aState.mDependenciesList)
        if (node->Owner() == aType) return node.get();
    return nullptr;
}

// Records each declared need on both nodes, as parent on one and child on the other. A type
// without a declaration stays free of parents, and a needed type without a node throws.
void Managers::LinkDependencies(ClassState& aState, std::type_index aType) {
    DependencyNode* node = NodeOf(aState, aType);
    if (!node) return;
    const DependencyAttribute* declaration = DependencyAttribute::Of(aType);
    if (!declaration) return;
    for (const std::type_index needed : declaration->Dependencies()) {
        DependencyNode* parent = NodeOf(aState, needed);
        if (!parent)
            throw DependencyError("Manager " + ManagerTypeName(needed) + " not found and " + ManagerTypeName(aType) +
                                  " need that!");
        node->SetParent(needed);
        parent->SetChild(aType);
    }
}

// Walks from each node up through its parents, keeping the current chain in path. Meeting a node
// still marked Visiting means the chain has closed. If A needs B, B needs C and C needs A, the
// path is A, B, C when A turns up again, and the error names A -> B -> C -> A.
void Managers::CheckCycles(ClassState& aState) {
    // The two-sided checks of the nodes catch a manager naming itself and two
    // naming each other; a longer cycle would leave no manager ready, so it
    // is found here and named before anything is created.
    enum class Mark { None, Visiting, Done };
    std::map<std::type_index, Mark> marks;
    std::vector<std::type_index> path;
    std::function<void(DependencyNode&)> visit = [&](DependencyNode& aNode) {
        marks[aNode.Owner()] = Mark::Visiting;
        path.push_back(aNode.Owner());
        if (const auto* parents = aNode.Parents()) {
            for (const std::type_index parent : *parents) {
                // A type not met before gets the map's default value, which is None.
                const Mark mark = marks[parent];
                if (mark == Mark::Visiting) {
                    std::string cycle;
                    // Starts at the repeated type, so managers that merely lead into the cycle are
                    // left out of the message.
                    for (auto it = std::find(path.begin(), path.end(), parent); it != path.end(); ++it)
                        cycle += ManagerTypeName(*it) + " -> ";
                    throw DependencyError("Managers depend on each other in a cycle: " + cycle +
                                          ManagerTypeName(parent));
                }
                if (mark == Mark::None)
                    if (DependencyNode* next = NodeOf(aState, parent)) visit(*next);
            }
        }
        path.pop_back();
        marks[aNode.Owner()] = Mark::Done;
    };
    for (const auto& node : aState.mDependenciesList)
        if (marks[node->Owner()] == Mark::None) visit(*node);
}

// For a list of A, B, C where A needs C, successive calls give B, then C, then A. The list must
// not be empty, since running out of candidates throws.
DependencyNode* Managers::FirstReadyNode(ClassState& aState) {
    for (DependencyNode* node : aState.mNodeList) {
        bool ready = true;
        if (const auto* parents = node->Parents())
            for (const std::type_index parent : *parents)
                if (const DependencyNode* p = NodeOf(aState, parent); p && !p->IsProcessed()) ready = false;
        if (ready) return node;
    }
    std::string names;
    for (const DependencyNode* node : aState.mNodeList) names += (names.empty() ? "" : ", ") + ManagerTypeName(node->Owner());
    throw DependencyError("No manager can be created, each waits for another: " + names);
}

void Managers::InstanciateNode(DependencyNode& aNode) {
    eng::SceneObject* copy = GetWorld().Instantiate(*aNode.Template(), &GetObject());
    if (copy) copy->SetName(aNode.Template()->Name());
    // Set even when no copy came back, so managers that wait for this one are not held up.
    aNode.SetProcessed();
}

void Managers::Load(bool aIsDependenciesEnabled) {
    ClassState* state = State();
    if (!state || !state->mInstance || state->mNodeList.empty() || state->mIsLoaded) return;
    Managers& self = *state->mInstance;
    if (aIsDependenciesEnabled) {
        // Linking and the cycle check finish before the first manager is created, so a bad
        // declaration throws with nothing half built.
        for (const auto& node : state->mDependenciesList) LinkDependencies(*state, node->Owner());
        CheckCycles(*state);
        while (!state->mNodeList.empty()) {
            DependencyNode* node = FirstReadyNode(*state);
            self.InstanciateNode(*node);
            // Removes only the pointer; the node stays in the owning list, where later ready
            // checks still read its processed mark.
            std::erase(state->mNodeList, node);
        }
    } else {
        for (DependencyNode* node : state->mNodeList) self.InstanciateNode(*node);
        state->mNodeList.clear();
    }
    state->mIsLoaded = true;
}

std::shared_ptr<AsyncManagersLoadInfo> Managers::LoadAsync(bool aIsDependenciesEnabled) {
    auto info = std::make_shared<AsyncManagersLoadInfo>();
    ClassState* state = State();
    if (!state || !state->mInstance) {
        eng::Log::Error("Managers can't load: the Managers component has not run yet");
        // This record is returned without being completed, so callers should wait for IsReady()
        // first, as the start state does.
        return info;
    }
    if (state->mNodeList.empty() || state->mIsLoaded) {
        // Nothing to wait for: whoever waits for the record goes on.
        state->mIsLoaded = true;
        info->SetCompleted();
        return info;
    }
    state->mInstance->StartRoutine(state->mInstance->InstantiateManagers(aIsDependenciesEnabled, info));
    return info;
}

eng::Routine Managers::InstantiateManagers(bool aIsDependenciesEnabled, std::shared_ptr<AsyncManagersLoadInfo> aInfo) {
    ClassState& state = GetWorld().Local<ClassState>();
    if (state.mNodeList.empty() || state.mIsLoaded) co_return;
    aInfo->SetProgress(0);
    int loadIndex = 0;
    const int loadCount = static_cast<int>(state.mNodeList.size());
    auto created = [&] {
        // Taken before the count goes up: four managers report 0, 0.25, 0.5 and 0.75, and
        // completion is set separately at the end.
        aInfo->SetProgress(static_cast<float>(loadIndex) / static_cast<float>(loadCount));
        ++loadIndex;
    };
    if (aIsDependenciesEnabled) {
        // The types are copied so that no iterator into the node list is held across the waits.
        std::vector<std::type_index> types;
        for (const auto& node : state.mDependenciesList) types.push_back(node->Owner());
        for (const std::type_index type : types) {
            co_await eng::WaitNextFrame{};
            LinkDependencies(state, type);
        }
        CheckCycles(state);
        while (!state.mNodeList.empty()) {
            // The pointer stays valid over the wait because mDependenciesList owns the node, even
            // if Load() empties mNodeList meanwhile.
            DependencyNode* node = FirstReadyNode(state);
            co_await eng::WaitNextFrame{};
            if (node->IsProcessed()) continue;  // a Load() at once got there first
            InstanciateNode(*node);
            std::erase(state.mNodeList, node);
            created();
        }
    } else {
        // Looped over as a copy, because a Load() during a wait clears mNodeList and would
        // invalidate its iterators.
        const std::vector<DependencyNode*> nodes = state.mNodeList;
        for (DependencyNode* node : nodes) {
            co_await eng::WaitNextFrame{};
            if (node->IsProcessed()) continue;
            InstanciateNode(*node);
            created();
        }
        state.mNodeList.clear();
    }
    aInfo->SetCompleted();
    state.mIsLoaded = true;
}

}  // namespace game
