#pragma once
// The managers a manager class needs created before it, declared once per
// class where the game registers its types:
//
//   game::DependencyAttribute::Declare<SoundManager, SaveManager, ScreenManager>();
//
// A class's declaration is its own: a derived manager declares what it needs.
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace game {

// A manager load stopped by its declared dependencies.
class DependencyError : public std::runtime_error {
public:
    explicit DependencyError(const std::string& aMessage) : std::runtime_error(aMessage) {}
};

class DependencyAttribute {
public:
    explicit DependencyAttribute(std::vector<std::type_index> aDependencies) : mDependency(std::move(aDependencies)) {}
    const std::vector<std::type_index>& Dependencies() const { return mDependency; }

    // Replaces the declaration of T.
    template <class T, class... Needs>
    static void Declare() {
        Set(typeid(T), DependencyAttribute({std::type_index(typeid(Needs))...}));
    }
    // The declaration of a type; none when it has none.
    static const DependencyAttribute* Of(std::type_index aType);

private:
    static void Set(std::type_index aType, DependencyAttribute aAttribute);
    std::vector<std::type_index> mDependency;
};

// A manager type's name for messages: its registered name, else its class name.
std::string ManagerTypeName(std::type_index aType);

}  // namespace game
