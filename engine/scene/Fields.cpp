/*
 * Converts JSON values into typed C++ fields and throws a ContentError with the exact location
 * when a value does not fit. ReadRecord matches the keys of an object to a table of fields and
 * lets each field's reader store its value. The context passed through the calls carries the
 * current location, which Scope objects extend on the way into a key or an element and cut back on
 * the way out. Readers for assets and templates also look paths up in the context's Content, so
 * what they name must be there already.
 */
#include "engine/scene/Fields.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/Content.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/core/ContentError.h"

namespace eng {

// Does not return, so the readers can go on after a failed check without an else branch or a
// result to test.
void FieldContext::Fail(std::string_view aProblem) const {
    throw ContentError(ContentMessage(mLocation, aProblem));
}

void FieldContext::DeferReference(const std::string&, std::string, Resolver) {
    // Outside a template build (a data asset, a template read on its own) there is no object to point at.
    Fail("object references are only allowed in templates and scenes");
}

// Remembers the old length so that the destructor can cut the location back to it. From "a.json:",
// the key "size" gives "a.json:/size" and an index 1 inside it "a.json:/size/1". Scopes on one
// context must end in reverse order, as local variables do.
FieldContext::Scope::Scope(FieldContext& aContext, std::string_view aKey)
    : mContext(aContext), mLength(aContext.mLocation.size()) {
    aContext.mLocation += "/";
    aContext.mLocation += aKey;
}

FieldContext::Scope::Scope(FieldContext& aContext, std::size_t aIndex)
    : mContext(aContext), mLength(aContext.mLocation.size()) {
    aContext.mLocation += '/';
    aContext.mLocation += std::to_string(aIndex);
}

// Also runs while an exception unwinds; the message was composed before that, so it still holds
// the full location.
FieldContext::Scope::~Scope() { mContext.mLocation.resize(mLength); }

namespace {
const char* KindName(const Json& aValue) {
    return aValue.type_name();
}

[[noreturn]] void WrongKind(const Json& aValue, std::string_view aExpected, FieldContext& aContext) {
    aContext.Fail("expected " + std::string(aExpected) + ", found " + KindName(aValue));
}

double ReadNumber(const Json& aValue, FieldContext& aContext) {
    if (!aValue.is_number()) WrongKind(aValue, "a number", aContext);
    return aValue.get<double>();
}

// Accepts whole numbers that fit I, however the library stored them: unsigned, signed or floating
// point. So 3, 3.0 and 3e0 all read as 3, while 2.5 fails.
template <class I>
I ReadInteger(const Json& aValue, FieldContext& aContext) {
    if (aValue.is_number_integer()) {
        // is_number_integer is also true for unsigned storage, so that case is split off first; it
        // cannot be negative and needs only the upper bound.
        if (aValue.is_number_unsigned()) {
            const auto v = aValue.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) aContext.Fail("number out of range");
            return static_cast<I>(v);
        }
        const auto v = aValue.get<std::int64_t>();
        // The parser stores integers without a minus sign as unsigned, so from parsed text this
        // branch gets negative ones. For int, -3000000000 lies below the minimum and fails.
        if constexpr (std::is_unsigned_v<I>) {
            if (v < 0) aContext.Fail("expected a number of zero or more");
        } else {
            if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
                v > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
                aContext.Fail("number out of range");
        }
        return static_cast<I>(v);
    }
    if (aValue.is_number_float()) {
        const double v = aValue.get<double>();
        // The maximum itself rounds up to a power of two as a double: compare
        // against that power, exclusive, so every accepted value fits.
        const double limit = std::ldexp(1.0, std::numeric_limits<I>::digits);
        // For a 32-bit int the limit is 2147483648: 2147483647.0 is accepted, 2147483648.0 is not,
        // and -2147483648.0 still is, since the lower bound is inclusive.
        const double low = std::is_signed_v<I> ? -limit : 0.0;
        if (std::floor(v) != v) aContext.Fail("expected a whole number");
        if (v >= low && v < limit) return static_cast<I>(v);
        aContext.Fail("number out of range");
    }
    WrongKind(aValue, "a whole number", aContext);
}

// Needs exactly aCount elements. A bad element throws after earlier ones were written, so the
// callers pass a local array and assign their output only once all have been read.
void ReadFloats(const Json& aValue, float* aOut, std::size_t aCount, FieldContext& aContext) {
    if (!aValue.is_array() || aValue.size() != aCount)
        aContext.Fail("expected an array of " + std::to_string(aCount) + " numbers");
    for (std::size_t i = 0; i < aCount; ++i) {
        FieldContext::Scope scope(aContext, i);
        aOut[i] = static_cast<float>(ReadNumber(aValue[i], aContext));
    }
}
}  // namespace

// Fields whose key is absent keep the value they had, so an object's defaults survive. aSelf must
// point at an object of the type aFields describes; nothing here can check that.
void ReadRecord(const Json& aValue, void* aSelf, const std::vector<FieldInfo>& aFields, std::string_view aTypeName,
                FieldContext& aContext, std::initializer_list<std::string_view> aSkipKeys) {
    if (!aValue.is_object()) WrongKind(aValue, "an object", aContext);
    for (const auto& [key, value] : aValue.items()) {
        bool skip = false;
        for (std::string_view s : aSkipKeys) skip = skip || key == s;
        if (skip) continue;
        const FieldInfo* field = nullptr;
        // The search runs to the end, so if two fields had the same name, the later entry would
        // win.
        for (const FieldInfo& f : aFields)
            if (f.name == key) field = &f;
        // Opened before the unknown-field check so that its message, too, points at the key.
        FieldContext::Scope scope(aContext, key);
        if (!field) aContext.Fail("unknown field '" + key + "' of " + std::string(aTypeName));
        field->read(aSelf, value, aContext);
    }
}

std::size_t JsonArraySize(const Json& aValue, FieldContext& aContext) {
    if (!aValue.is_array()) WrongKind(aValue, "an array", aContext);
    return aValue.size();
}

// There is no bounds check: aIndex must be below what JsonArraySize returned. No Scope is opened
// either, so the caller adds one if messages should show the index.
const Json& JsonElement(const Json& aValue, std::size_t aIndex) { return aValue[aIndex]; }

std::size_t JsonObjectSize(const Json& aValue, FieldContext& aContext) {
    if (!aValue.is_object()) WrongKind(aValue, "an object", aContext);
    return aValue.size();
}

// The Scope is open while aVisit runs, so a failure inside the visitor is reported at the member's
// key.
void JsonForEachMember(const Json& aValue, FieldContext& aContext,
                       const std::function<void(const std::string&, const Json&)>& aVisit) {
    if (!aValue.is_object()) WrongKind(aValue, "an object", aContext);
    for (const auto& [key, value] : aValue.items()) {
        FieldContext::Scope scope(aContext, key);
        aVisit(key, value);
    }
}

bool JsonIsNull(const Json& aValue) { return aValue.is_null(); }

// A name becomes its index in aNames, so the names must be listed in the order of the enum's
// values, starting at 0: with "Left", "Right", the text "Right" gives 1. Case matters, and a
// number is taken as it stands without a look at the names.
std::int64_t ReadEnumValue(const Json& aValue, const std::vector<std::string_view>& aNames, FieldContext& aContext) {
    if (aValue.is_string()) {
        const auto& text = aValue.get_ref<const std::string&>();
        for (std::size_t i = 0; i < aNames.size(); ++i)
            if (aNames[i] == text) return static_cast<std::int64_t>(i);
        aContext.Fail("unknown value '" + text + "'");
    }
    return ReadInteger<std::int64_t>(aValue, aContext);
}

// Like ReadEnumValue, but an unknown name is handed back in aUnknownName with an empty result,
// leaving the decision to the caller. A value that is neither a string nor a whole number still
// fails.
std::optional<std::int64_t> ReadEnumValueIfKnown(const Json& aValue, const std::vector<std::string_view>& aNames,
                                                 FieldContext& aContext, std::string& aUnknownName) {
    if (aValue.is_string()) {
        const auto& text = aValue.get_ref<const std::string&>();
        for (std::size_t i = 0; i < aNames.size(); ++i)
            if (aNames[i] == text) return static_cast<std::int64_t>(i);
        aUnknownName = text;
        return std::nullopt;
    }
    return ReadInteger<std::int64_t>(aValue, aContext);
}

// Only null means no reference here; an empty string is returned as a path. ReadAssetPath below
// treats both as none.
std::string ReadReferencePath(const Json& aValue, FieldContext& aContext, bool& aIsNone) {
    aIsNone = aValue.is_null();
    if (aIsNone) return {};
    if (!aValue.is_string()) WrongKind(aValue, "an object path (a string) or null", aContext);
    return aValue.get<std::string>();
}

std::string ReadAssetPath(const Json& aValue, FieldContext& aContext, bool& aIsNone) {
    aIsNone = aValue.is_null() || (aValue.is_string() && aValue.get_ref<const std::string&>().empty());
    if (aIsNone) return {};
    if (!aValue.is_string()) WrongKind(aValue, "an asset path (a string) or null", aContext);
    return aValue.get<std::string>();
}

const DataAsset* FindDataAsset(Content& aContent, const std::string& aPath, std::type_index aType,
                               FieldContext& aContext) {
    const DataAsset* asset = aContent.FindData(aPath);
    if (!asset) aContext.Fail("no data asset '" + aPath + "'");
    // The dynamic type must match exactly, so an asset of a derived class is refused as well. The
    // check works on an asset whose fields are still unread, which lets data assets refer to each
    // other during loading.
    if (std::type_index(typeid(*asset)) != aType) {
        const auto* registered = ComponentRegistry::Get().FindDataAsset(aType);
        aContext.Fail("data asset '" + aPath + "' is not a " +
                      (registered ? registered->name : std::string("record of the expected type")));
    }
    return asset;
}

const Template* FindTemplate(Content& aContent, const std::string& aPath, FieldContext& aContext) {
    const Template* found = aContent.FindTemplate(aPath);
    if (!found) aContext.Fail("no template '" + aPath + "'");
    // This is how Validate learns which templates a template names; a field reader that looked
    // templates up in the Content directly would escape the cycle check.
    aContent.NoteTemplateReference(*found);
    return found;
}

// Numbers are not converted: 0 and 1 are refused.
void ReadField(const Json& aValue, bool& aOut, FieldContext& aContext) {
    if (!aValue.is_boolean()) WrongKind(aValue, "true or false", aContext);
    aOut = aValue.get<bool>();
}
void ReadField(const Json& aValue, int& aOut, FieldContext& aContext) { aOut = ReadInteger<int>(aValue, aContext); }
void ReadField(const Json& aValue, unsigned& aOut, FieldContext& aContext) {
    aOut = ReadInteger<unsigned>(aValue, aContext);
}
void ReadField(const Json& aValue, long& aOut, FieldContext& aContext) { aOut = ReadInteger<long>(aValue, aContext); }
void ReadField(const Json& aValue, long long& aOut, FieldContext& aContext) {
    aOut = ReadInteger<long long>(aValue, aContext);
}
void ReadField(const Json& aValue, float& aOut, FieldContext& aContext) {
    aOut = static_cast<float>(ReadNumber(aValue, aContext));
}
void ReadField(const Json& aValue, double& aOut, FieldContext& aContext) { aOut = ReadNumber(aValue, aContext); }
void ReadField(const Json& aValue, std::string& aOut, FieldContext& aContext) {
    // A null empties the string, whereas leaving the key out keeps the field's default.
    if (aValue.is_null()) {
        aOut.clear();
        return;
    }
    if (!aValue.is_string()) WrongKind(aValue, "a string", aContext);
    aOut = aValue.get<std::string>();
}
void ReadField(const Json& aValue, Vector2& aOut, FieldContext& aContext) {
    float v[2];
    ReadFloats(aValue, v, 2, aContext);
    aOut = {v[0], v[1]};
}
void ReadField(const Json& aValue, Vector3& aOut, FieldContext& aContext) {
    float v[3];
    ReadFloats(aValue, v, 3, aContext);
    aOut = {v[0], v[1], v[2]};
}
// A rotation is written as three Euler angles, not as the four components of a quaternion.
void ReadField(const Json& aValue, Quaternion& aOut, FieldContext& aContext) {
    float v[3];
    ReadFloats(aValue, v, 3, aContext);
    aOut = Quaternion::Euler(v[0], v[1], v[2]);
}
void ReadField(const Json& aValue, Color& aOut, FieldContext& aContext) {
    if (aValue.is_string()) {
        const std::string text = aValue.get<std::string>();
        // With the length and every digit checked here, the conversions below cannot throw or read
        // past the end.
        const bool ok = text.size() >= 7 && text[0] == '#' && (text.size() == 7 || text.size() == 9) &&
                        text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) aContext.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        // Two hex digits become a value from 0 to 1: "#FF8000" gives 1, 128/255 or about 0.502,
        // and 0, with alpha 1 because there is no fourth pair.
        auto byte = [&](std::size_t i) { return std::stoi(text.substr(i, 2), nullptr, 16) / 255.0f; };
        aOut = {byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    if (!aValue.is_array() || (aValue.size() != 3 && aValue.size() != 4))
        aContext.Fail("expected a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\"");
    // Alpha starts at 1, so three numbers give an opaque colour. Array values are stored as
    // written, without the division by 255 that the hex form gets.
    float v[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < aValue.size(); ++i) {
        FieldContext::Scope scope(aContext, i);
        v[i] = static_cast<float>(ReadNumber(aValue[i], aContext));
    }
    aOut = {v[0], v[1], v[2], v[3]};
}
// Null and an empty string both clear the pointer; any other path must name a template that is
// already loaded.
void ReadField(const Json& aValue, const Template*& aOut, FieldContext& aContext) {
    bool none = false;
    const std::string path = ReadAssetPath(aValue, aContext, none);
    aOut = none ? nullptr : FindTemplate(aContext.GetContent(), path, aContext);
}

}  // namespace eng
