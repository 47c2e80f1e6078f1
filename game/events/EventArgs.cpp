/*
 * Writes event arguments as text in two forms: type names for error messages and JSON for the
 * trace. EventArgs joins the texts of its arguments, and each EventArg answers by its kind,
 * passing records on to EventRecord.
 */
#include "game/events/EventArgs.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/scene/Fields.h"
#include "game/base/FloatText.h"

namespace game {
namespace {

// 0.1, not 0.10000000149 as the float read as a double would give.
std::string FloatJson(float aValue) { return std::isfinite(aValue) ? FloatText(aValue) : "null"; }

}  // namespace

namespace detail {
std::string QuotedTypeName(const std::type_info& aType) { return nlohmann::json(eng::DemangledTypeName(aType)).dump(); }
}  // namespace detail

std::string EventRecord::TypeName() const {
    // A live engine object gives its actual class, which may derive from the pointer's type. Once
    // it is destroyed only the type stored at construction can be named.
    if (mObject && IsAlive()) return eng::DemangledTypeName(typeid(*mObject));
    return eng::DemangledTypeName(*mType);
}

std::string EventRecord::TraceJson() const {
    // mTrace dereferences the pointer, so null and destroyed records must be turned away first.
    if (!IsAlive()) return "null";
    return mTrace(mPointer);
}

std::string EventArg::KindName() const {
    switch (mKind) {
        case Kind::None: return "none";
        case Kind::Bool: return "bool";
        case Kind::Int: return "int";
        case Kind::Float: return "float";
        case Kind::String: return "string";
        case Kind::Record: return mRecord.TypeName();
    }
    return "none";
}

std::string EventArg::TraceJson() const {
    switch (mKind) {
        case Kind::None: return "null";
        case Kind::Bool: return mBool ? "true" : "false";
        case Kind::Int: return std::to_string(mInt);
        case Kind::Float: return FloatJson(mFloat);
        case Kind::String:
            // With the replace handler, invalid UTF-8 becomes a replacement character; the default
            // handler would throw.
            return nlohmann::json(mString).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        case Kind::Record: return mRecord.TraceJson();
    }
    return "null";
}

const EventArgs& EventArgs::None() {
    static const EventArgs none;
    return none;
}

std::string EventArgs::KindsText() const {
    std::string out = "(";
    for (std::size_t i = 0; i < mCount; ++i) {
        if (i) out += ", ";
        out += (*this)[i].KindName();
    }
    return out + ")";
}

// The trace takes this text as raw JSON, so each argument must yield a valid value; no arguments
// give "[]".
std::string EventArgs::TraceJson() const {
    std::string out = "[";
    for (std::size_t i = 0; i < mCount; ++i) {
        if (i) out += ", ";
        out += (*this)[i].TraceJson();
    }
    return out + "]";
}

}  // namespace game
