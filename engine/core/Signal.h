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
// Invoke, except that a removed listener is not called any more
// (core/CallbackList.h).
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Object.h"

namespace eng {

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener aListener) { return mEntries.Add(Entry{std::move(aListener), nullptr, {}, {}}); }

    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    ListenerId AddListener(T* aReceiver, M aMethod) {
        Listener call;
        std::shared_ptr<Lifeline> life;
        if constexpr (std::is_base_of_v<Object, T>) {
            Ref<T> receiver(aReceiver);
            call = [receiver, aMethod](Args... aArgs) {
                if (T* r = receiver.Get()) (r->*aMethod)(aArgs...);
            };
            if (aReceiver) life = static_cast<const Object*>(aReceiver)->GetLifeline();
        } else {
            call = [aReceiver, aMethod](Args... aArgs) { (aReceiver->*aMethod)(aArgs...); };
        }
        return mEntries.Add(Entry{std::move(call), aReceiver, MethodKey(aMethod), std::move(life)});
    }

    bool RemoveListener(ListenerId aId) { return mEntries.Remove(aId); }

    // Removes the first listener added with this receiver and method. An engine
    // object is matched by identity, so a new object at a dead one's address
    // never takes the dead one's listener.
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    bool RemoveListener(T* aReceiver, M aMethod) {
        const auto key = MethodKey(aMethod);
        const Lifeline* life = nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            if (aReceiver) life = static_cast<const Object*>(aReceiver)->GetLifeline().get();
        const ListenerId id = mEntries.FindFirst([&](const Entry& e) {
            return e.receiver == static_cast<const void*>(aReceiver) && e.life.get() == life && e.method == key;
        });
        return id != 0 && mEntries.Remove(id);
    }

    void RemoveAllListeners() { mEntries.Clear(); }

    std::size_t ListenerCount() const { return mEntries.Count(); }
    bool HasListeners() const { return !mEntries.IsEmpty(); }

    void Invoke(Args... aArgs) const {
        mEntries.ForEach([&](const Entry& e) { e.call(aArgs...); });
    }

private:
    struct Entry {
        Listener call;
        const void* receiver;
        std::vector<unsigned char> method;
        std::shared_ptr<Lifeline> life;  // the receiver's, when it is an engine object: its identity
    };

    template <class M>
    static std::vector<unsigned char> MethodKey(M aMethod) {
        std::vector<unsigned char> bytes(sizeof(M));
        std::memcpy(bytes.data(), &aMethod, sizeof(M));
        return bytes;
    }

    mutable CallbackList<Entry> mEntries;  // walked by Invoke, which is const
};

}  // namespace eng
