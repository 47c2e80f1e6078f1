/*
 * Builds, for each component type, a table of named functions that call its methods through an
 * untyped object pointer. OperationTable runs the type's DescribeOperations once, on first use,
 * and the Operations builder appends an entry per call. Inherit copies in the entries of a base
 * type's table, wrapped to convert the pointer.
 */
#pragma once
// Named operations of a component: public member functions that authored data
// (animation events, authored click handlers) may call by name. A type
// declares them once, next to its fields:
//
//   static void DescribeOperations(eng::Operations<Constellation>& o) {
//       o.Inherit<BaseConstellation>();
//       o.Operation("SetConstellationFound", &Constellation::SetConstellationFound);
//       o.Operation("SetAlpha", &Constellation::SetAlpha);   // void(float)
//   }
//
// An operation takes nothing or one bool, int, float or string.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace eng {

using OperationArg = std::variant<std::monostate, bool, int, float, std::string>;

// aSelf must point to an object of the type whose table holds this entry; nothing checks it at run
// time.
struct OperationInfo {
    std::string name;
    std::function<void(void* aSelf, const OperationArg& aArg)> call;
};

namespace detail {
// A mismatch does not throw: int from 2.7f gives 2, bool from 3 gives true, and an int asked of a
// string or of no argument gives 0. A string comes only from a string, else it is empty.
template <class T>
T OperationArgAs(const OperationArg& aArg) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (auto* s = std::get_if<std::string>(&aArg)) return *s;
        return {};
    } else {
        return std::visit(
            [](const auto& v) -> T {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::monostate> || std::is_same_v<V, std::string>) return T{};
                else return static_cast<T>(v);
            },
            aArg);
    }
}
}  // namespace detail

template <class C>
class Operations {
public:
    explicit Operations(std::vector<OperationInfo>& aOut) : mOut(aOut) {}

    // The pointer goes back to C first and then to B, because a base can lie at another address
    // inside the object.
    template <class B>
        requires std::is_base_of_v<B, C>
    Operations& Operation(std::string aName, void (B::*aMethod)()) {
        mOut.push_back({std::move(aName), [aMethod](void* aSelf, const OperationArg&) {
                            (static_cast<B*>(static_cast<C*>(aSelf))->*aMethod)();
                        }});
        return *this;
    }

    template <class B, class A>
        requires std::is_base_of_v<B, C>
    Operations& Operation(std::string aName, void (B::*aMethod)(A)) {
        using Arg = std::decay_t<A>;
        static_assert(std::is_same_v<Arg, bool> || std::is_same_v<Arg, int> || std::is_same_v<Arg, float> ||
                          std::is_same_v<Arg, std::string>,
                      "an operation takes nothing or one bool, int, float or string");
        mOut.push_back({std::move(aName), [aMethod](void* aSelf, const OperationArg& aArg) {
                            (static_cast<B*>(static_cast<C*>(aSelf))->*aMethod)(detail::OperationArgAs<Arg>(aArg));
                        }});
        return *this;
    }

    template <class B>
        requires std::is_base_of_v<B, C>
    Operations& Inherit();

private:
    std::vector<OperationInfo>& mOut;
};

// A DescribeOperations merely inherited from a base takes Operations of that base, which
// Operations<T> does not convert to. Such a type gets an empty table unless it declares its own.
template <class T>
concept HasOperations = requires(Operations<T>& o) { T::DescribeOperations(o); };

template <class T>
const std::vector<OperationInfo>& OperationTable() {
    static const std::vector<OperationInfo> table = [] {
        std::vector<OperationInfo> ops;
        if constexpr (HasOperations<T>) {
            Operations<T> o(ops);
            T::DescribeOperations(o);
        }
        return ops;
    }();
    return table;
}

template <class C>
template <class B>
    requires std::is_base_of_v<B, C>
Operations<C>& Operations<C>::Inherit() {
    for (const OperationInfo& base : OperationTable<B>()) {
        // The copy is captured by value, so the new entry does not depend on the loop variable.
        auto call = base.call;
        mOut.push_back({base.name, [call](void* aSelf, const OperationArg& aArg) {
                            call(static_cast<B*>(static_cast<C*>(aSelf)), aArg);
                        }});
    }
    return *this;
}

}  // namespace eng
