#pragma once
// Identity and weak references shared by scene objects and components.
#include <cstdint>
#include <memory>

namespace eng {

class Object;

using ObjectId = std::uint64_t;

// The small block a Ref holds on to; the object clears it when it is destroyed.
struct Lifeline {
    Object* target;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId GetId() const { return mId; }
    const std::shared_ptr<Lifeline>& GetLifeline() const { return mLifeline; }

protected:
    Object();
    virtual ~Object();

private:
    ObjectId mId;
    std::shared_ptr<Lifeline> mLifeline;
};

// Weak reference to an engine object: reads as none once the target is
// destroyed. Raw pointers obtained from it are for the duration of a call.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* aTarget) : mPtr(aTarget) {
        if (aTarget) mLife = static_cast<const Object*>(aTarget)->GetLifeline();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& aOther) : Ref(static_cast<T*>(aOther.Get())) {}

    T* Get() const { return (mLife && mLife->target) ? mPtr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNone() const { return Get() == nullptr; }
    void Reset() { mLife.reset(); mPtr = nullptr; }

    // A destroyed target compares equal to none.
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<Lifeline> mLife;
    T* mPtr = nullptr;
};

}  // namespace eng
