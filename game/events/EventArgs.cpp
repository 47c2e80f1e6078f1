#include "game/events/EventArgs.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/scene/Fields.h"
#include "game/core/FloatText.h"

namespace game {
namespace {

// 0.1, not 0.10000000149 as the float read as a double would give.
std::string FloatJson(float aValue) { return std::isfinite(aValue) ? FloatText(aValue) : "null"; }

}  // namespace

namespace detail {
std::string QuotedTypeName(const std::type_info& aType) { return nlohmann::json(eng::DemangledTypeName(aType)).dump(); }
}  // namespace detail

std::string EventRecord::TypeName() const {
    if (mObject && IsAlive()) return eng::DemangledTypeName(typeid(*mObject));
    return eng::DemangledTypeName(*mType);
}

std::string EventRecord::TraceJson() const {
    if (!IsAlive()) return "null";
    return mTrace(mPointer);
}

std::string EventArg::KindName() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) return "none";
            else if constexpr (std::is_same_v<V, bool>) return "bool";
            else if constexpr (std::is_same_v<V, int>) return "int";
            else if constexpr (std::is_same_v<V, float>) return "float";
            else if constexpr (std::is_same_v<V, std::string>) return "string";
            else return v.TypeName();
        },
        mValue);
}

std::string EventArg::TraceJson() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) return "null";
            else if constexpr (std::is_same_v<V, EventRecord>) return v.TraceJson();
            else if constexpr (std::is_same_v<V, std::string>)
                return nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            else if constexpr (std::is_same_v<V, float>) return FloatJson(v);
            else return nlohmann::json(v).dump();
        },
        mValue);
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

std::string EventArgs::TraceJson() const {
    std::string out = "[";
    for (std::size_t i = 0; i < mCount; ++i) {
        if (i) out += ", ";
        out += (*this)[i].TraceJson();
    }
    return out + "]";
}

}  // namespace game
