#include "game/events/EventCallback.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/scene/Fields.h"

namespace game {
namespace {
// Receivers that are no engine objects never die: they share its lifeline.
class Immortal final : public eng::Object {};
}  // namespace

const eng::Lifeline* EventCallback::AliveLifeline() {
    static const Immortal immortal;
    return immortal.GetLifeline().get();
}

const eng::Lifeline* EventCallback::DeadLifeline() {
    static const eng::Lifeline dead{nullptr};
    return &dead;
}

}  // namespace game

namespace game::detail {

std::string ReceiverText(const eng::Component* aComponent) {
    return aComponent->GetName() + " (" + eng::DemangledTypeName(typeid(*aComponent)) + ")";
}

std::string ReceiverText(const eng::SceneObject* aObject) { return aObject->GetName(); }

std::string ReceiverText(const std::type_info& aType) { return eng::DemangledTypeName(aType); }

std::string MethodText(const std::type_info& aMethodType) {
    // The full signature ("void (game::Hud::*)(bool)"); the short type names
    // of DemangledTypeName would cut it at its last "::".
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(aMethodType.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return (status == 0 && name) ? std::string(name.get()) : std::string(aMethodType.name());
}

std::string MethodNameFrom(std::string_view aPrettyFunction) {
    // GCC: "[with auto M = &Name; ...]"; Clang: "[M = &Name]".
    auto at = aPrettyFunction.find("M = ");
    if (at == std::string_view::npos) return std::string(aPrettyFunction);
    std::string_view name = aPrettyFunction.substr(at + 4);
    if (!name.empty() && name.front() == '&') name.remove_prefix(1);
    const auto end = name.find_first_of(";]");
    return std::string(name.substr(0, end));
}

}  // namespace game::detail
