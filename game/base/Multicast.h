#pragma once
// A notification with any number of handlers, called in the order they were
// added. Add returns a token for Remove. Handlers may add and remove handlers
// while it is raised: those added are called from the next raise on, those
// removed are not called any more (engine/core/CallbackList.h).
#include <cstddef>
#include <functional>

#include "engine/core/CallbackList.h"

namespace game {

template <class... Args>
class Multicast {
public:
    using Handler = std::function<void(Args...)>;
    using Token = eng::ListenerId;

    Token Add(Handler aHandler) { return mHandlers.Add(std::move(aHandler)); }
    void Remove(Token aToken) { mHandlers.Remove(aToken); }
    void Clear() { mHandlers.Clear(); }
    std::size_t Count() const { return mHandlers.Count(); }

    void operator()(Args... aArgs) const {
        mHandlers.ForEach([&](const Handler& aHandler) { aHandler(aArgs...); });
    }

private:
    mutable eng::CallbackList<Handler> mHandlers;  // walked by a raise, which is const
};

}  // namespace game
