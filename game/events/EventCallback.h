#pragma once
// A bound event callback: a receiver object and one of its methods taking
// zero to four typed parameters. Two callbacks are equal when they bind the
// same receiver and the same method.
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/Component.h"
#include "game/events/EGlobalEvent.h"
#include "game/events/EventArgs.h"

namespace game {

class EventCallback {
public:
    virtual ~EventCallback() = default;
    // The receiver is gone (a destroyed component or scene object).
    bool IsNull() const { return !mLife->target; }
    // Never none: receivers that are no engine objects get one that lives
    // for ever, a missing receiver one that is dead, so the test is one load.
    const eng::Lifeline* Lifeline() const { return mLife; }
    // Calls the method with the arguments; false, calling nothing, when the
    // arguments do not fit its parameters. One indirect call: dispatches are hot.
    bool Invoke(const EventArgs& aArgs) const { return mInvoke(*this, aArgs); }
    virtual bool Equals(const EventCallback& aOther) const = 0;
    virtual std::string ReceiverText() const = 0;  // "HUD (Hud)"
    virtual std::string MethodText() const = 0;    // "void (game::Hud::*)(bool)"

    using InvokeFn = bool (*)(const EventCallback&, const EventArgs&);
    InvokeFn Invoker() const { return mInvoke; }

protected:
    EventCallback(InvokeFn aInvoke, bool aHasReceiver)
        : mInvoke(aInvoke), mLife(aHasReceiver ? AliveLifeline() : DeadLifeline()) {}
    void SetLifeline(const eng::Lifeline* aLife) { mLife = aLife; }

private:
    static const eng::Lifeline* AliveLifeline();
    static const eng::Lifeline* DeadLifeline();
    InvokeFn mInvoke;
    const eng::Lifeline* mLife;  // an engine object's is owned by the derived callback
};

namespace detail {
std::string ReceiverText(const eng::Component* aComponent);
std::string ReceiverText(const eng::SceneObject* aObject);
std::string ReceiverText(const std::type_info& aType);
std::string MethodText(const std::type_info& aMethodType);
// "game::Hud::OnGamePaused" out of a function name that shows the method
// as a template argument ("... [with auto M = &game::Hud::OnGamePaused; ...]").
std::string MethodNameFrom(std::string_view aPrettyFunction);

template <auto M>
std::string BoundMethodName() {
    return MethodNameFrom(__PRETTY_FUNCTION__);
}
}  // namespace detail

// A receiver and a method pointer of type M (void (R::*)(P...), const or
// not). Equal callbacks bind the same receiver and the same method, however
// they were made; an engine object is the same receiver by identity, so a
// new object at a dead one's address is another receiver.
template <class R, class M>
class BoundMethod : public EventCallback {
public:
    bool Equals(const EventCallback& aOther) const override {
        const auto* other = dynamic_cast<const BoundMethod*>(&aOther);
        return other && other->mReceiver == mReceiver && other->Lifeline() == Lifeline() && other->mMethod == mMethod;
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

protected:
    template <class Recv>
    BoundMethod(InvokeFn aInvoke, Recv* aReceiver, M aMethod)
        : EventCallback(aInvoke, aReceiver != nullptr), mReceiver(aReceiver), mMethod(aMethod) {
        if constexpr (std::is_base_of_v<eng::Object, Recv>) {
            if (aReceiver) {
                mLife = static_cast<const eng::Object*>(aReceiver)->GetLifeline();
                SetLifeline(mLife.get());
            }
        }
    }

    R* mReceiver;
    M mMethod;

private:
    std::shared_ptr<eng::Lifeline> mLife;  // for receivers that are engine objects
};

// Bound is the method itself when it is known at compile time, so that it is
// called directly; nullptr when the method pointer is only known at run time.
template <class R, class M, auto Bound, class... P>
class MethodCallback final : public BoundMethod<R, M> {
    static_assert(sizeof...(P) <= EventArgs::MAX_COUNT, "an event listener takes at most four parameters");
    static_assert((EventParameter<P> && ...),
                  "an event listener's parameters are bool, int, float, std::string or pointers to records");
    static constexpr bool IS_BOUND = !std::is_same_v<decltype(Bound), std::nullptr_t>;

public:
    template <class Recv>
    MethodCallback(Recv* aReceiver, M aMethod) : BoundMethod<R, M>(&InvokeThunk, aReceiver, aMethod) {}

    std::string MethodText() const override {
        if constexpr (IS_BOUND)
            return detail::BoundMethodName<Bound>();
        else
            return detail::MethodText(typeid(M));
    }

private:
    static bool InvokeThunk(const EventCallback& aSelf, const EventArgs& aArgs) {
        return static_cast<const MethodCallback&>(aSelf).InvokeWith(aArgs, std::index_sequence_for<P...>{});
    }
    template <std::size_t... I>
    bool InvokeWith(const EventArgs& aArgs, std::index_sequence<I...>) const {
        if (aArgs.Size() != sizeof...(P)) return false;
        if (!(EventParam<std::remove_cvref_t<P>>::Fits(aArgs[I]) && ...)) return false;
        if constexpr (IS_BOUND)
            (this->mReceiver->*Bound)(EventParam<std::remove_cvref_t<P>>::Value(aArgs[I])...);
        else
            (this->mReceiver->*this->mMethod)(EventParam<std::remove_cvref_t<P>>::Value(aArgs[I])...);
        return true;
    }
};

// The callback types of a method pointer type, with the method bound at
// compile time (Bound) or not (nullptr).
template <class M>
struct MethodTraits;
template <class R, class... P>
struct MethodTraits<void (R::*)(P...)> {
    template <auto Bound>
    using Callback = MethodCallback<R, void (R::*)(P...), Bound, P...>;
    template <EGlobalEvent E>
    static constexpr bool FITS = EVENT_LISTENER_FITS<E, P...>;
};
template <class R, class... P>
struct MethodTraits<void (R::*)(P...) const> {
    template <auto Bound>
    using Callback = MethodCallback<const R, void (R::*)(P...) const, Bound, P...>;
    template <EGlobalEvent E>
    static constexpr bool FITS = EVENT_LISTENER_FITS<E, P...>;
};

}  // namespace game
