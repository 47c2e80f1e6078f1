#pragma once
// The argument values an event carries: up to four of bool, int, float, text
// or a pointer to a record (a save, station data, a component). Listeners get
// them as typed parameters.
//
//   events->Dispatch(EGlobalEvent::OnGamePaused, {true});
//   events->Dispatch(EGlobalEvent::OnSaveGameLoad, {&userSave});
#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"

namespace game {

namespace detail {
std::string QuotedTypeName(const std::type_info& aType);  // "\"UserSave\""
}

// How a record passed as an event argument is written in the trace, as JSON
// text. A record says it with a `std::string EventTraceJson() const` member, or
// by a specialisation of this template; otherwise the trace shows its type name.
template <class T>
struct EventRecordTrace {
    static std::string Json(const T& aRecord) {
        if constexpr (requires {
                          { aRecord.EventTraceJson() } -> std::convertible_to<std::string>;
                      })
            return aRecord.EventTraceJson();
        else
            return detail::QuotedTypeName(typeid(aRecord));
    }
};

// A pointer to a record. A record that is an engine object (a component)
// reads as none once it is destroyed, so a queued argument never dangles.
class EventRecord {
public:
    template <class T>
        requires std::is_class_v<T>
    explicit EventRecord(T* aRecord)
        : mPointer(aRecord),
          mType(&typeid(T)),
          mIsConst(std::is_const_v<T>),
          mTrace([](const void* p) { return EventRecordTrace<std::remove_const_t<T>>::Json(*static_cast<const T*>(p)); }) {
        if constexpr (std::is_base_of_v<eng::Object, T>) {
            if (aRecord) {
                mObject = const_cast<eng::Object*>(static_cast<const eng::Object*>(aRecord));
                mLife = mObject->GetLifeline();
            }
        }
    }

    // Whether a parameter of type T* (const T* when aAsConst) takes this record.
    template <class T>
    bool Fits(bool aAsConst) const {
        if (mIsConst && !aAsConst) return false;
        if constexpr (std::is_base_of_v<eng::Object, T>) {
            if (mObject) return !IsAlive() || dynamic_cast<T*>(mObject) != nullptr;
        }
        return *mType == typeid(T);
    }
    // The record as T (check Fits first); none when it is gone.
    template <class T>
    T* Get() const {
        if (!IsAlive()) return nullptr;
        if constexpr (std::is_base_of_v<eng::Object, T>) {
            if (mObject) return dynamic_cast<T*>(mObject);
        }
        return static_cast<T*>(const_cast<void*>(mPointer));
    }

    bool IsAlive() const { return mPointer && (!mObject || (mLife && mLife->target)); }
    std::string TypeName() const;  // for messages
    std::string TraceJson() const;

private:
    const void* mPointer;
    const std::type_info* mType;
    bool mIsConst;
    std::string (*mTrace)(const void*);
    eng::Object* mObject = nullptr;
    std::shared_ptr<eng::Lifeline> mLife;
};

class EventArg {
public:
    enum class Kind : std::uint8_t { None, Bool, Int, Float, String, Record };

    EventArg() {}  // no value
    template <std::same_as<bool> B>  // a template, so that pointers never turn into bools
    EventArg(B aValue) : mKind(Kind::Bool), mBool(aValue) {}
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    EventArg(I aValue) : mKind(Kind::Int), mInt(static_cast<int>(aValue)) {}
    EventArg(float aValue) : mKind(Kind::Float), mFloat(aValue) {}
    EventArg(double aValue) : mKind(Kind::Float), mFloat(static_cast<float>(aValue)) {}
    EventArg(const char* aValue) : EventArg(std::string(aValue ? aValue : "")) {}
    EventArg(std::string aValue) : mKind(Kind::String), mString(std::move(aValue)) {}
    EventArg(std::string_view aValue) : EventArg(std::string(aValue)) {}
    template <class T>
        requires std::is_class_v<T>
    EventArg(T* aRecord) : mKind(Kind::Record), mRecord(aRecord) {}

    // A union rather than a variant: most arguments are plain values, and
    // those are copied and dropped without visiting anything.
    EventArg(const EventArg& aOther) { CopyFrom(aOther); }
    EventArg& operator=(const EventArg& aOther) {
        if (this != &aOther) {
            Reset();
            CopyFrom(aOther);
        }
        return *this;
    }
    ~EventArg() { Reset(); }

    Kind GetKind() const { return mKind; }
    bool HasValue() const { return mKind != Kind::None; }
    const bool* Bool() const { return mKind == Kind::Bool ? &mBool : nullptr; }
    const int* Int() const { return mKind == Kind::Int ? &mInt : nullptr; }
    const float* Float() const { return mKind == Kind::Float ? &mFloat : nullptr; }
    const std::string* String() const { return mKind == Kind::String ? &mString : nullptr; }
    const EventRecord* Record() const { return mKind == Kind::Record ? &mRecord : nullptr; }

    std::string KindName() const;   // "bool", "int", "float", "string", the record's type
    std::string TraceJson() const;  // the value as JSON text

private:
    void Reset() {
        if (mKind == Kind::String) mString.~basic_string();
        else if (mKind == Kind::Record) mRecord.~EventRecord();
        mKind = Kind::None;
    }
    void CopyFrom(const EventArg& aOther) {
        switch (aOther.mKind) {
            case Kind::None: break;
            case Kind::Bool: mBool = aOther.mBool; break;
            case Kind::Int: mInt = aOther.mInt; break;
            case Kind::Float: mFloat = aOther.mFloat; break;
            case Kind::String: new (&mString) std::string(aOther.mString); break;
            case Kind::Record: new (&mRecord) EventRecord(aOther.mRecord); break;
        }
        mKind = aOther.mKind;
    }

    Kind mKind = Kind::None;
    union {
        bool mBool;
        int mInt;
        float mFloat;
        std::string mString;
        EventRecord mRecord;
    };
};

// The argument array of one dispatch. Only the values given are built, in
// place: an array is made for every dispatch, so it has to be cheap.
class EventArgs {
public:
    static constexpr std::size_t MAX_COUNT = 4;

    EventArgs() {}
    template <class... A>
        requires(sizeof...(A) >= 1 && (std::constructible_from<EventArg, A &&> && ...))
    EventArgs(A&&... aArgs) {
        static_assert(sizeof...(A) <= MAX_COUNT, "an event carries at most four arguments");
        (Emplace(std::forward<A>(aArgs)), ...);
    }
    EventArgs(const EventArgs& aOther) {
        for (const EventArg& arg : aOther) Append(arg);
    }
    EventArgs& operator=(const EventArgs& aOther) {
        if (this != &aOther) {
            Clear();
            for (const EventArg& arg : aOther) Append(arg);
        }
        return *this;
    }
    ~EventArgs() { Clear(); }

    // The array shared by every dispatch without arguments.
    static const EventArgs& None();

    std::size_t Size() const { return mCount; }
    bool IsEmpty() const { return mCount == 0; }
    const EventArg& operator[](std::size_t aIndex) const { return Items()[aIndex]; }
    const EventArg* begin() const { return Items(); }
    const EventArg* end() const { return Items() + mCount; }

    std::string KindsText() const;  // "(bool, int)"
    std::string TraceJson() const;  // "[true, 3]"

private:
    const EventArg* Items() const { return std::launder(reinterpret_cast<const EventArg*>(mStorage)); }
    template <class A>
    void Emplace(A&& aArg) {
        new (mStorage + mCount * sizeof(EventArg)) EventArg(std::forward<A>(aArg));
        ++mCount;
    }
    void Append(const EventArg& aArg) { Emplace(aArg); }
    void Clear() {
        for (std::size_t i = mCount; i > 0; --i) Items()[i - 1].~EventArg();
        mCount = 0;
    }

    alignas(EventArg) unsigned char mStorage[MAX_COUNT * sizeof(EventArg)];
    std::uint8_t mCount = 0;
};

// How a listener's parameter of type P (without reference and top-level
// const) reads an argument: bool, int, float, std::string, or T* / const T*
// for records.
template <class P>
struct EventParam;

template <>
struct EventParam<bool> {
    static constexpr const char* NAME = "bool";
    static bool Fits(const EventArg& a) { return a.Bool() != nullptr; }
    static bool Value(const EventArg& a) { return *a.Bool(); }
};
template <>
struct EventParam<int> {
    static constexpr const char* NAME = "int";
    static bool Fits(const EventArg& a) { return a.Int() != nullptr; }
    static int Value(const EventArg& a) { return *a.Int(); }
};
template <>
struct EventParam<float> {
    static constexpr const char* NAME = "float";
    static bool Fits(const EventArg& a) { return a.Float() != nullptr; }
    static float Value(const EventArg& a) { return *a.Float(); }
};
template <>
struct EventParam<std::string> {
    static constexpr const char* NAME = "string";
    static bool Fits(const EventArg& a) { return a.String() != nullptr; }
    static const std::string& Value(const EventArg& a) { return *a.String(); }
};
template <class T>
    requires std::is_class_v<T>
struct EventParam<T*> {
    static bool Fits(const EventArg& a) {
        const EventRecord* r = a.Record();
        return r && r->template Fits<std::remove_const_t<T>>(std::is_const_v<T>);
    }
    static T* Value(const EventArg& a) { return a.Record()->template Get<std::remove_const_t<T>>(); }
};

template <class P>
concept EventParameter = requires(const EventArg& a) {
    { EventParam<std::remove_cvref_t<P>>::Fits(a) } -> std::same_as<bool>;
};

}  // namespace game
