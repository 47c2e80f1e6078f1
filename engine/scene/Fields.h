#pragma once
// Authored fields. Each component, record and data-asset type declares its
// fields once:
//
//   static void Describe(eng::Fields<Spinner>& f) {
//       f.Inherit<BaseSpinner>();                 // the base type's fields first
//       f.Field("m_Speed", &Spinner::m_Speed);
//       f.Field("m_Target", &Spinner::m_Target);   // Ref<...>: a path in the template
//   }
//
// The content loader reads JSON into them through the ReadField overloads
// below; a type gets its own by overloading ReadField in its namespace.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"
#include "engine/scene/FieldsFwd.h"

namespace eng {

using Json = nlohmann::json;

class Content;
class SceneObject;
class Template;
class DataAsset;
struct Vector2;
struct Vector3;
struct Quaternion;
struct Color;

// Where a value is read and what it may refer to.
class FieldContext {
public:
    // Gets the target (none when the path is wrong); false when the target lacks
    // the required component.
    using Resolver = std::function<bool(SceneObject* aTarget)>;

    FieldContext(Content& aContent, std::string aLocation) : mContent(aContent), mLocation(std::move(aLocation)) {}
    virtual ~FieldContext() = default;

    Content& GetContent() const { return mContent; }
    const std::string& Location() const { return mLocation; }
    [[noreturn]] void Fail(std::string_view aProblem) const;

    // A reference to an object of the template being built, by path from its
    // root ("" is the root). aRequiredType names a component the target must
    // carry, for the error message; the resolver gets the object (or none).
    virtual void DeferReference(const std::string& aPath, std::string aRequiredType, Resolver aResolver);

    // Scoped location for nested values: "file.json:/components/0/m_List/2".
    class Scope {
    public:
        Scope(FieldContext& aContext, std::string_view aKey);
        Scope(FieldContext& aContext, std::size_t aIndex);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FieldContext& mContext;
        std::size_t mLength;
    };

private:
    Content& mContent;
    std::string mLocation;
};

struct FieldInfo {
    std::string name;
    std::function<void(void* aSelf, const Json& aValue, FieldContext& aContext)> read;
};

template <class T>
const std::vector<FieldInfo>& FieldTable();

template <class C>
class Fields {
public:
    explicit Fields(std::vector<FieldInfo>& aOut) : mOut(aOut) {}

    template <class B, class M>
        requires std::is_base_of_v<B, C>
    Fields& Field(std::string aName, M B::*aMember);

    // A field whose value is checked once read: aCheck(value) gives what is
    // wrong with it, or "" when it is fine. A problem is a content error.
    template <class B, class M, class Check>
        requires std::is_base_of_v<B, C> && std::is_invocable_r_v<std::string, Check, const M&>
    Fields& Field(std::string aName, M B::*aMember, Check aCheck);

    // Adds the fields of a base type (declared by its own Describe).
    template <class B>
        requires std::is_base_of_v<B, C>
    Fields& Inherit();

private:
    std::vector<FieldInfo>& mOut;
};

template <class T>
concept Described = requires(Fields<T>& f) { T::Describe(f); };

// Reads an object of authored fields into aSelf, refusing unknown keys.
// aSkipKeys are keys the caller handles itself (such as "type").
void ReadRecord(const Json& aValue, void* aSelf, const std::vector<FieldInfo>& aFields, std::string_view aTypeName,
                FieldContext& aContext, std::initializer_list<std::string_view> aSkipKeys = {});

// JSON helpers usable from headers without the JSON header.
std::size_t JsonArraySize(const Json& aValue, FieldContext& aContext);
const Json& JsonElement(const Json& aValue, std::size_t aIndex);
std::size_t JsonObjectSize(const Json& aValue, FieldContext& aContext);
void JsonForEachMember(const Json& aValue, FieldContext& aContext,
                       const std::function<void(const std::string&, const Json&)>& aVisit);
bool JsonIsNull(const Json& aValue);
std::int64_t ReadEnumValue(const Json& aValue, const std::vector<std::string_view>& aNames, FieldContext& aContext);
// The same, but a name that is none of aNames gives nullopt (with the name in
// aUnknownName) instead of a content error; other mistakes still fail.
std::optional<std::int64_t> ReadEnumValueIfKnown(const Json& aValue, const std::vector<std::string_view>& aNames,
                                                 FieldContext& aContext, std::string& aUnknownName);
std::string ReadReferencePath(const Json& aValue, FieldContext& aContext, bool& aIsNone);
std::string ReadAssetPath(const Json& aValue, FieldContext& aContext, bool& aIsNone);
const DataAsset* FindDataAsset(Content& aContent, const std::string& aPath, std::type_index aType, FieldContext& aContext);
const Template* FindTemplate(Content& aContent, const std::string& aPath, FieldContext& aContext);

void ReadField(const Json& aValue, bool& aOut, FieldContext& aContext);
void ReadField(const Json& aValue, int& aOut, FieldContext& aContext);
void ReadField(const Json& aValue, unsigned& aOut, FieldContext& aContext);
void ReadField(const Json& aValue, long& aOut, FieldContext& aContext);
void ReadField(const Json& aValue, long long& aOut, FieldContext& aContext);
void ReadField(const Json& aValue, float& aOut, FieldContext& aContext);
void ReadField(const Json& aValue, double& aOut, FieldContext& aContext);
void ReadField(const Json& aValue, std::string& aOut, FieldContext& aContext);
void ReadField(const Json& aValue, Vector2& aOut, FieldContext& aContext);
void ReadField(const Json& aValue, Vector3& aOut, FieldContext& aContext);
void ReadField(const Json& aValue, Quaternion& aOut, FieldContext& aContext);  // Euler degrees [x, y, z]
void ReadField(const Json& aValue, Color& aOut, FieldContext& aContext);       // [r, g, b, a] or "#RRGGBB[AA]"
void ReadField(const Json& aValue, const Template*& aOut, FieldContext& aContext);

// Enumerations: a number, or a name when EnumNames<E> is specialised (FieldsFwd.h).
template <class E>
    requires std::is_enum_v<E>
void ReadField(const Json& aValue, E& aOut, FieldContext& aContext) {
    aOut = static_cast<E>(ReadEnumValue(aValue, EnumNames<E>::Get(), aContext));
}

template <class T>
void ReadField(const Json& aValue, std::vector<T>& aOut, FieldContext& aContext) {
    const std::size_t count = JsonArraySize(aValue, aContext);
    aOut.clear();
    aOut.resize(count);  // element addresses stay fixed for deferred references
    for (std::size_t i = 0; i < count; ++i) {
        FieldContext::Scope scope(aContext, i);
        ReadField(JsonElement(aValue, i), aOut[i], aContext);
    }
}

template <class T>
void ReadField(const Json& aValue, Ref<T>& aOut, FieldContext& aContext);

template <class T>
    requires Described<T>
void ReadField(const Json& aValue, T& aOut, FieldContext& aContext) {
    ReadRecord(aValue, &aOut, FieldTable<T>(), DemangledTypeName(typeid(T)), aContext);
}

// Template has its own overload above; ruling it out first spares clang the
// base check on a type that is often incomplete here.
template <class T>
    requires(!std::is_same_v<T, Template> && std::is_base_of_v<DataAsset, T>)
void ReadField(const Json& aValue, const T*& aOut, FieldContext& aContext) {
    bool none = false;
    const std::string path = ReadAssetPath(aValue, aContext, none);
    aOut = none ? nullptr : static_cast<const T*>(FindDataAsset(aContext.GetContent(), path, typeid(T), aContext));
}

template <class T>
const std::vector<FieldInfo>& FieldTable() {
    static const std::vector<FieldInfo> table = [] {
        std::vector<FieldInfo> fields;
        if constexpr (Described<T>) {
            Fields<T> f(fields);
            T::Describe(f);
        }
        return fields;
    }();
    return table;
}

template <class C>
template <class B, class M>
    requires std::is_base_of_v<B, C>
Fields<C>& Fields<C>::Field(std::string aName, M B::*aMember) {
    mOut.push_back({std::move(aName), [aMember](void* aSelf, const Json& aValue, FieldContext& aContext) {
                        C* self = static_cast<C*>(aSelf);
                        ReadField(aValue, static_cast<B*>(self)->*aMember, aContext);
                    }});
    return *this;
}

template <class C>
template <class B, class M, class Check>
    requires std::is_base_of_v<B, C> && std::is_invocable_r_v<std::string, Check, const M&>
Fields<C>& Fields<C>::Field(std::string aName, M B::*aMember, Check aCheck) {
    mOut.push_back({std::move(aName), [aMember, aCheck](void* aSelf, const Json& aValue, FieldContext& aContext) {
                        M& member = static_cast<B*>(static_cast<C*>(aSelf))->*aMember;
                        ReadField(aValue, member, aContext);
                        const std::string problem = aCheck(static_cast<const M&>(member));
                        if (!problem.empty()) aContext.Fail(problem);
                    }});
    return *this;
}

template <class C>
template <class B>
    requires std::is_base_of_v<B, C>
Fields<C>& Fields<C>::Inherit() {
    for (const FieldInfo& base : FieldTable<B>()) {
        auto read = base.read;
        mOut.push_back({base.name, [read](void* aSelf, const Json& aValue, FieldContext& aContext) {
                            read(static_cast<B*>(static_cast<C*>(aSelf)), aValue, aContext);
                        }});
    }
    return *this;
}

// A reference field: the path of an object in the same template ("" is its root).
template <class T>
void ReadField(const Json& aValue, Ref<T>& aOut, FieldContext& aContext) {
    bool none = false;
    const std::string path = ReadReferencePath(aValue, aContext, none);
    aOut = nullptr;
    if (none) return;
    std::string required = std::is_same_v<T, SceneObject> ? std::string() : DemangledTypeName(typeid(T));
    aContext.DeferReference(path, std::move(required), [&aOut](SceneObject* aTarget) {
        if (!aTarget) return true;
        if constexpr (std::is_same_v<T, SceneObject>) {
            aOut = aTarget;
            return true;
        } else {
            aOut = aTarget->GetComponent<T>();
            return aOut != nullptr;
        }
    });
}

}  // namespace eng
