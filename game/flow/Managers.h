#pragma once
// Creates the manager components from an authored list of templates, in an
// order that respects the managers' declared dependencies (DependencyAttribute),
// either all at once or one step a frame while reporting progress.
//
// Each template's root is named after the manager class it carries
// ("SoundManager"); the first template of a class wins. The copies live under
// the Managers object, which survives scene loads.
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/world/World.h"
#include "game/flow/AsyncManagersLoadInfo.h"
#include "game/flow/DependencyAttribute.h"
#include "game/flow/DependencyNode.h"
#include "engine/scene/FieldsFwd.h"

namespace eng {
class Template;
}

namespace game {

class Managers : public eng::Component {
public:
    // The Managers component has run its first frame.
    static bool IsReady();
    // Every registered manager is instantiated.
    static bool IsLoaded();
    // Instantiates every registered manager at once. Throws DependencyError
    // when the declared dependencies cannot be met.
    static void Load(bool aIsDependenciesEnabled);
    // Starts the one-step-a-frame load and returns its record at once. With
    // nothing (left) to load the record is done at once; a load stopped by
    // its dependencies is reported as an error and never done.
    static std::shared_ptr<AsyncManagersLoadInfo> LoadAsync(bool aIsDependenciesEnabled);
    // The manager component of type T under the Managers object (inactive
    // ones too), or none.
    template <class T>
    static T* Get();

    static void Describe(eng::Fields<Managers>& f);  // in the .cpp, where Template is complete

    std::vector<const eng::Template*> m_ManagerTemplates;

protected:
    void OnStart() override;

private:
    struct ClassState {
        eng::Ref<Managers> mInstance;
        bool mIsLoaded = false;
        std::map<std::type_index, eng::Ref<eng::Component>> mManagersInstanceMap;
        std::vector<std::unique_ptr<DependencyNode>> mDependenciesList;  // authored order
        std::vector<DependencyNode*> mNodeList;                          // not yet instantiated
    };
    static ClassState* State();  // none without a world

    void CreateNode(const eng::Template& aTemplate);
    static DependencyNode* NodeOf(ClassState& aState, std::type_index aType);
    static void LinkDependencies(ClassState& aState, std::type_index aType);
    static void CheckCycles(ClassState& aState);
    static DependencyNode* FirstReadyNode(ClassState& aState);
    void InstanciateNode(DependencyNode& aNode);

    eng::Routine InstantiateManagers(bool aIsDependenciesEnabled, std::shared_ptr<AsyncManagersLoadInfo> aInfo);
};

template <class T>
T* Managers::Get() {
    ClassState* state = State();
    if (!state || !state->mInstance) return nullptr;
    eng::Ref<eng::Component>& cached = state->mManagersInstanceMap[std::type_index(typeid(T))];
    if (!cached) cached = state->mInstance->GetObject().template GetComponentInChildren<T>(true);
    return dynamic_cast<T*>(cached.Get());
}

}  // namespace game
