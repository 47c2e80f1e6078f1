#pragma once
// A bound event callback: a receiver object and one of its methods taking
// zero to four typed parameters. Two callbacks are equal when they bind the
// same receiver and the same method.
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/Component.h"
#include "game/events/EventArgs.h"

namespace game {

class EventCallback {
public:
    virtual ~EventCallback() = default;
    // The receiver is gone (a destroyed component or scene object).
    bool IsNull() const { return !mHasReceiver || (mLife && !mLife->target); }
    // Calls the method with the arguments; false, calling nothing, when the
    // arguments do not fit its parameters. One indirect call: dispatches are hot.
    bool Invoke(const EventArgs& aArgs) const { return mInvoke(*this, aArgs); }
    virtual bool Equals(const EventCallback& aOther) const = 0;
    virtual std::string ReceiverText() const = 0;  // "HUD (Hud)"
    virtual std::string MethodText() const = 0;    // "void (game::Hud::*)(bool)"

protected:
    using InvokeFn = bool (*)(const EventCallback&, const EventArgs&);
    EventCallback(InvokeFn aInvoke, bool aHasReceiver) : mInvoke(aInvoke), mHasReceiver(aHasReceiver) {}
    void SetLifeline(const eng::Lifeline* aLife) { mLife = aLife; }

private:
    InvokeFn mInvoke;
    bool mHasReceiver;
    const eng::Lifeline* mLife = nullptr;  // owned by the derived callback
};

namespace detail {
std::string ReceiverText(const eng::Component* aComponent);
std::string ReceiverText(const eng::SceneObject* aObject);
std::string ReceiverText(const std::type_info& aType);
std::string MethodText(const std::type_info& aMethodType);
}  // namespace detail

// M is the method pointer type: void (R::*)(P...), const or not.
template <class R, class M, class... P>
class MethodCallback final : public EventCallback {
    static_assert(sizeof...(P) <= EventArgs::MAX_COUNT, "an event listener takes at most four parameters");
    static_assert((EventParameter<P> && ...),
                  "an event listener's parameters are bool, int, float, std::string or pointers to records");

public:
    template <class Recv>
    MethodCallback(Recv* aReceiver, M aMethod)
        : EventCallback(&InvokeThunk, aReceiver != nullptr), mReceiver(aReceiver), mMethod(aMethod) {
        if constexpr (std::is_base_of_v<eng::Object, Recv>) {
            if (aReceiver) {
                mLife = static_cast<const eng::Object*>(aReceiver)->GetLifeline();
                SetLifeline(mLife.get());
            }
        }
    }

    bool Equals(const EventCallback& aOther) const override {
        const auto* other = dynamic_cast<const MethodCallback*>(&aOther);
        return other && other->mReceiver == mReceiver && other->mMethod == mMethod;
    }

    std::string ReceiverText() const override {
        if (IsNull()) return "null";
        if constexpr (std::is_base_of_v<eng::Component, R> || std::is_base_of_v<eng::SceneObject, R>)
            return detail::ReceiverText(mReceiver);
        else if constexpr (std::is_polymorphic_v<R>)
            return detail::ReceiverText(typeid(*mReceiver));
        else
            return detail::ReceiverText(typeid(R));
    }
    std::string MethodText() const override { return detail::MethodText(typeid(M)); }

private:
    static bool InvokeThunk(const EventCallback& aSelf, const EventArgs& aArgs) {
        return static_cast<const MethodCallback&>(aSelf).InvokeWith(aArgs, std::index_sequence_for<P...>{});
    }
    template <std::size_t... I>
    bool InvokeWith(const EventArgs& aArgs, std::index_sequence<I...>) const {
        if (aArgs.Size() != sizeof...(P)) return false;
        if (!(EventParam<std::remove_cvref_t<P>>::Fits(aArgs[I]) && ...)) return false;
        (mReceiver->*mMethod)(EventParam<std::remove_cvref_t<P>>::Value(aArgs[I])...);
        return true;
    }

    R* mReceiver;
    M mMethod;
    std::shared_ptr<eng::Lifeline> mLife;  // for receivers that are engine objects
};

}  // namespace game
