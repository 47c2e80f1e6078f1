#pragma once
// A notification with any number of handlers, called in the order they were
// added. Add returns a token for Remove. Handlers may add and remove handlers
// while it is raised: those added are called from the next raise on, those
// removed are not called any more.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace game {

template <class... Args>
class Multicast {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Add(Handler aHandler) {
        const Token token = ++mLastToken;
        mHandlers.push_back({token, std::make_shared<Handler>(std::move(aHandler))});
        return token;
    }
    void Remove(Token aToken) {
        std::erase_if(mHandlers, [aToken](const Entry& e) { return e.token == aToken; });
    }
    void Clear() { mHandlers.clear(); }
    std::size_t Count() const { return mHandlers.size(); }

    void operator()(Args... aArgs) const {
        const std::vector<Entry> handlers = mHandlers;  // a snapshot: handlers change the list
        for (const Entry& entry : handlers)
            if (IsStillAdded(entry.token)) (*entry.handler)(aArgs...);
    }

private:
    struct Entry {
        Token token;
        std::shared_ptr<Handler> handler;
    };
    bool IsStillAdded(Token aToken) const {
        for (const Entry& e : mHandlers)
            if (e.token == aToken) return true;
        return false;
    }

    std::vector<Entry> mHandlers;
    Token mLastToken = 0;
};

}  // namespace game
