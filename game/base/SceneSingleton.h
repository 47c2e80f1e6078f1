#pragma once
// Base of the game's manager components: one instance per type, reached from
// anywhere through T::Instance().
//
//   class SoundManager : public game::SceneSingleton<SoundManager> {
//   protected:
//       void Init() override;               // once per type and run
//       void OnSingletonCreate() override;  // this instance is the one
//   };
//
// The class-wide state (the instance, the temporary flag, whether Init ran)
// belongs to the running world, so each world starts without instances.
#include <string>

#include "engine/world/World.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldsFwd.h"

namespace game {

template <class T>
class SceneSingleton : public eng::Component {
public:
    // The instance of T. When there is none, an active one of the loaded scenes
    // is taken, or else a temporary one is created (with a warning). None only
    // when there is no world to create it in.
    static T* Instance();
    // Whether an instance exists; never creates one.
    static bool IsInstantiated();
    // True once a temporary instance had to be created on demand.
    static bool IsTemporaryInstance();

protected:
    SceneSingleton() = default;

    // One-time initialisation of the type, run for the first instance of a run.
    virtual void Init() {}
    // The registration owns OnCreate and OnDestroy; derived classes hook in
    // here. Called only on the instance that was registered (after Init).
    virtual void OnSingletonCreate() {}
    virtual void OnSingletonDestroy() {}

    void OnCreate() final;
    void OnDestroy() final;

private:
    struct ClassState {
        eng::Ref<T> m_Instance;
        bool isTemporaryInstance = false;
        bool _isInitialized = false;
    };
    static ClassState& State(eng::World& aWorld) { return aWorld.Local<ClassState>(); }
    static std::string TypeName() { return eng::DemangledTypeName(typeid(T)); }
    static void RunInit(T* aInstance) { static_cast<SceneSingleton*>(aInstance)->Init(); }

    bool mRegistered = false;  // this component is (or was) the instance
};

template <class T>
T* SceneSingleton<T>::Instance() {
    eng::World* world = eng::World::Current();
    if (!world) {
        eng::Log::Error("Problem during the creation of " + TypeName() + ": there is no world");
        return nullptr;
    }
    ClassState& state = State(*world);
    if (T* existing = state.m_Instance.Get()) return existing;

    state.m_Instance = world->FindObjectOfType<T>(false);
    if (!state.m_Instance) {
        eng::Log::Warning("No instance of " + TypeName() + ", a temporary one is created.");
        state.isTemporaryInstance = true;
        try {
            T* created = world->CreateObject("Temp Instance of " + TypeName())->template AddComponent<T>();
            if (!state.m_Instance) state.m_Instance = created;  // hooks wait while a template is being built
        } catch (const std::exception& e) {
            eng::Log::Error("Problem during the creation of " + TypeName() + ": " + e.what());
        }
        if (!state.m_Instance) {
            eng::Log::Error("Problem during the creation of " + TypeName());
            return nullptr;
        }
    }
    T* instance = state.m_Instance.Get();
    if (!state._isInitialized) {
        state._isInitialized = true;
        RunInit(instance);
    }
    return state.m_Instance.Get();
}

template <class T>
bool SceneSingleton<T>::IsInstantiated() {
    eng::World* world = eng::World::Current();
    return world && State(*world).m_Instance;
}

template <class T>
bool SceneSingleton<T>::IsTemporaryInstance() {
    eng::World* world = eng::World::Current();
    return world && State(*world).isTemporaryInstance;
}

template <class T>
void SceneSingleton<T>::OnCreate() {
    eng::World& world = GetWorld();
    ClassState& state = State(world);
    T* self = static_cast<T*>(this);
    if (!state.m_Instance) {
        state.m_Instance = self;
    } else if (state.m_Instance.Get() != self) {
        eng::Log::Warning("Another instance of " + TypeName() + " is already exist! Destroying self...");
        world.DestroyImmediate(this);  // only the component; nothing of it may be touched after this
        return;
    }
    mRegistered = true;
    if (!state._isInitialized) {
        if (!GetObject().GetParent()) world.MarkSurvivesSceneLoads(&GetObject());
        state._isInitialized = true;
        RunInit(state.m_Instance.Get());
    }
    if (state.m_Instance.Get() == self) OnSingletonCreate();
}

template <class T>
void SceneSingleton<T>::OnDestroy() {
    if (!mRegistered) return;  // a duplicate removing itself
    ClassState& state = State(GetWorld());
    if (state.m_Instance.Get() == static_cast<T*>(this)) state.m_Instance = nullptr;
    OnSingletonDestroy();
}

}  // namespace game
