#pragma once
// Code placed on a state of an animation controller: told when an animator
// enters or leaves that state. Types are registered by name so controllers
// can list them ("m_Behaviours": ["ScreenActivate"]).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/TypeName.h"

namespace eng {

class Animator;

class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator& /*aAnimator*/, int /*aLayer*/) {}
    virtual void OnStateExit(Animator& /*aAnimator*/, int /*aLayer*/) {}
};

class StateBehaviourRegistry {
public:
    using Factory = std::function<std::shared_ptr<StateBehaviour>()>;
    static StateBehaviourRegistry& Get();

    // Under T's class name, as content names it.
    template <class T>
    void Register() {
        Register<T>(DemangledTypeName(typeid(T)));
    }
    template <class T>
    void Register(std::string aName) {
        mFactories[std::move(aName)] = [] { return std::make_shared<T>(); };
    }
    // None for an unknown name.
    std::shared_ptr<StateBehaviour> Create(std::string_view aName) const;

private:
    std::map<std::string, Factory, std::less<>> mFactories;
};

}  // namespace eng
