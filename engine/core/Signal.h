#pragma once
// A list of listeners called in the order they were added: click handlers,
// value-changed handlers, notifications between components.
//
//   eng::Signal<bool> onValueChanged;
//   onValueChanged.AddListener(this, &Panel::OnToggled);   // removable by the same pair
//   auto id = onValueChanged.AddListener([](bool on) { ... });
//   onValueChanged.Invoke(true);
//
// A listener bound to an engine object is skipped once that object is
// destroyed. Listeners added or removed during Invoke take effect for the next
// Invoke, except that a removed listener is not called any more.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

using ListenerId = std::uint64_t;

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener aListener) { return Add(std::move(aListener), nullptr, {}); }

    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    ListenerId AddListener(T* aReceiver, M aMethod) {
        Listener call;
        if constexpr (std::is_base_of_v<Object, T>) {
            Ref<T> receiver(aReceiver);
            call = [receiver, aMethod](Args... aArgs) {
                if (T* r = receiver.Get()) (r->*aMethod)(aArgs...);
            };
        } else {
            call = [aReceiver, aMethod](Args... aArgs) { (aReceiver->*aMethod)(aArgs...); };
        }
        return Add(std::move(call), aReceiver, MethodKey(aMethod));
    }

    bool RemoveListener(ListenerId aId) {
        for (auto it = mEntries.begin(); it != mEntries.end(); ++it)
            if ((*it)->id == aId) {
                (*it)->removed = true;
                mEntries.erase(it);
                return true;
            }
        return false;
    }

    // Removes the first listener added with this receiver and method.
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    bool RemoveListener(T* aReceiver, M aMethod) {
        const auto key = MethodKey(aMethod);
        for (auto it = mEntries.begin(); it != mEntries.end(); ++it)
            if ((*it)->receiver == static_cast<const void*>(aReceiver) && (*it)->method == key) {
                (*it)->removed = true;
                mEntries.erase(it);
                return true;
            }
        return false;
    }

    void RemoveAllListeners() {
        for (auto& e : mEntries) e->removed = true;
        mEntries.clear();
    }

    std::size_t ListenerCount() const { return mEntries.size(); }
    bool HasListeners() const { return !mEntries.empty(); }

    void Invoke(Args... aArgs) const {
        if (mEntries.empty()) return;
        const auto snapshot = mEntries;
        for (const auto& e : snapshot)
            if (!e->removed) e->call(aArgs...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener call;
        const void* receiver;
        std::vector<unsigned char> method;
        bool removed = false;
    };

    template <class M>
    static std::vector<unsigned char> MethodKey(M aMethod) {
        std::vector<unsigned char> bytes(sizeof(M));
        std::memcpy(bytes.data(), &aMethod, sizeof(M));
        return bytes;
    }

    ListenerId Add(Listener aCall, const void* aReceiver, std::vector<unsigned char> aMethod) {
        const ListenerId id = ++mNextId;
        mEntries.push_back(std::make_shared<Entry>(Entry{id, std::move(aCall), aReceiver, std::move(aMethod)}));
        return id;
    }

    std::vector<std::shared_ptr<Entry>> mEntries;
    ListenerId mNextId = 0;
};

}  // namespace eng
