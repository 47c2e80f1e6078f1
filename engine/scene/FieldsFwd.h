#pragma once
// The field machinery's names, for headers that only declare a type's fields
// (`static void Describe(eng::Fields<T>& f);`, defined in the .cpp, which
// includes engine/scene/Fields.h) or name an enumeration's values.
#include <string_view>
#include <vector>

namespace eng {

template <class C>
class Fields;

// Enumerations read as a number, or as a name when EnumNames<E> is specialised.
template <class E>
struct EnumNames {
    static const std::vector<std::string_view>& Get() {
        static const std::vector<std::string_view> none;
        return none;
    }
};

}  // namespace eng
