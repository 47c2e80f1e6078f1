#pragma once
// An authored table keyed by an enumeration: two parallel lists (keys and
// values) kept aligned with the enumeration whenever the asset loads, so that
// adding or removing an enumeration value never shifts authored values to the
// wrong key, and a lookup by key.
//
//   class StationMap : public game::EnumMapper<EStation, const SkyStationData*> {};
//   registry.RegisterDataAsset<StationMap>();
//   // content/data/StationMap.json:
//   // {"type": "StationMap", "m_SerializedT": ["station1", ...], "m_SerializedU": ["data/stations/Station1", ...]}
#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Fields.h"

namespace game {

// The keys of an enumeration map as authored: numbers, or names that may no
// longer exist (kept as text so the map can drop them and keep the rest aligned).
struct AuthoredEnumKeys {
    std::vector<std::int64_t> numbers;
    std::vector<std::string> unknownNames;  // at the same index; non-empty for a name the enumeration lacks
};

template <class T>
struct AuthoredEnumKeysOf : AuthoredEnumKeys {};

template <class T>
void ReadField(const eng::Json& aValue, AuthoredEnumKeysOf<T>& aOut, eng::FieldContext& aContext) {
    const std::size_t count = eng::JsonArraySize(aValue, aContext);
    aOut.numbers.assign(count, 0);
    aOut.unknownNames.assign(count, {});
    for (std::size_t i = 0; i < count; ++i) {
        eng::FieldContext::Scope scope(aContext, i);
        const auto value =
            eng::ReadEnumValueIfKnown(eng::JsonElement(aValue, i), eng::EnumNames<T>::Get(), aContext, aOut.unknownNames[i]);
        if (value) aOut.numbers[i] = *value;
    }
}

// Every value of an enumeration, in ascending numeric order. By default the
// values 0 to N-1 of its eng::EnumNames; specialise for other enumerations.
template <class T>
struct EnumValues {
    static std::vector<T> Get() {
        std::vector<T> values;
        const std::size_t count = eng::EnumNames<T>::Get().size();
        for (std::size_t i = 0; i < count; ++i) values.push_back(static_cast<T>(i));
        return values;
    }
};

template <class T, class U>
class EnumMapper : public eng::DataAsset {
public:
    // The value of a key; a key outside the enumeration is a failure
    // (std::out_of_range).
    const U& operator[](T aKey) const {
        auto it = m_Mapping.find(aKey);
        if (it == m_Mapping.end())
            throw std::out_of_range(AssetPath() + ": no value for the key " + KeyText(aKey));
        return it->second;
    }
    bool Contains(T aKey) const { return m_Mapping.count(aKey) > 0; }
    const std::vector<T>& Keys() const { return m_SerializedT; }
    const std::vector<U>& Values() const { return m_SerializedU; }

    // The maps the game cannot do without a value for each key say so: a key
    // missing from their authored list is a failure at load, not an empty value.
    virtual bool RequiresEveryKey() const { return false; }

    // Drops keys outside the enumeration (one warning naming them), aligns the
    // lists, then builds the lookup; a key listed twice is a failure, and so
    // are lists of unequal length in a map that needs every key.
    void OnAfterLoad() override {
        // Each key takes the value at its index: in a map that needs every key,
        // lists of unequal length mean a value left out and the rest shifted.
        if (RequiresEveryKey() && mAuthoredKeys.numbers.size() != m_SerializedU.size())
            throw std::invalid_argument("m_SerializedT has " + std::to_string(mAuthoredKeys.numbers.size()) +
                                        " keys but m_SerializedU " + std::to_string(m_SerializedU.size()) +
                                        " values; each key needs its value at the same index");
        TakeAuthoredKeys();
        if (RequiresEveryKey()) {
            std::string missing;
            for (const T value : EnumValues<T>::Get())
                if (std::find(m_SerializedT.begin(), m_SerializedT.end(), value) == m_SerializedT.end())
                    missing += (missing.empty() ? "" : ", ") + KeyText(value);
            if (!missing.empty()) throw std::invalid_argument("no value for the keys " + missing);
        }
        UpdateFromEnum();
        m_Mapping.clear();
        for (std::size_t i = 0; i < m_SerializedT.size(); ++i)
            if (!m_Mapping.emplace(m_SerializedT[i], m_SerializedU[i]).second)
                throw std::invalid_argument("the key " + KeyText(m_SerializedT[i]) + " is listed twice");
    }

    // A template, so that the maps deriving from it get these fields without
    // declaring their own.
    template <class Self>
    static void Describe(eng::Fields<Self>& f) {
        f.Field("m_SerializedT", &EnumMapper::mAuthoredKeys);
        f.Field("m_SerializedU", &EnumMapper::m_SerializedU);
    }

protected:
    EnumMapper() = default;

    // The authored keys into m_SerializedT; a key the enumeration lacks goes
    // with the value at its index.
    void TakeAuthoredKeys() {
        const std::vector<T> values = EnumValues<T>::Get();
        std::vector<T> keys;
        std::vector<U> kept;
        std::string dropped;
        for (std::size_t i = 0; i < mAuthoredKeys.numbers.size(); ++i) {
            const T key = static_cast<T>(mAuthoredKeys.numbers[i]);
            const bool known = mAuthoredKeys.unknownNames[i].empty() &&
                               std::find(values.begin(), values.end(), key) != values.end();
            if (!known) {
                dropped += (dropped.empty() ? "" : ", ") + (mAuthoredKeys.unknownNames[i].empty()
                                                                ? std::to_string(mAuthoredKeys.numbers[i])
                                                                : "'" + mAuthoredKeys.unknownNames[i] + "'");
                continue;
            }
            keys.push_back(key);
            if (i < m_SerializedU.size()) kept.push_back(std::move(m_SerializedU[i]));
        }
        if (mAuthoredKeys.numbers.size() < m_SerializedU.size()) {
            for (std::size_t i = mAuthoredKeys.numbers.size(); i < m_SerializedU.size(); ++i)
                kept.push_back(std::move(m_SerializedU[i]));  // cut later, by the alignment
        }
        if (!dropped.empty() || !mAuthoredKeys.numbers.empty()) {
            m_SerializedT = std::move(keys);
            m_SerializedU = std::move(kept);
        }
        mAuthoredKeys = {};
        if (!dropped.empty())
            eng::Log::Warning(AssetPath() + ": m_SerializedT: dropped the keys " + dropped +
                              " that the enumeration no longer has, with their values");
    }

    void UpdateFromEnum() {
        const std::vector<T> values = EnumValues<T>::Get();
        if (values.empty()) throw std::logic_error("the key enumeration has no known values");
        auto known = [&](T aKey) { return std::find(values.begin(), values.end(), aKey) != values.end(); };
        // Keys of values removed from the enumeration go, with their values.
        const std::vector<T> keys = m_SerializedT;
        for (const T key : keys) {
            if (known(key)) continue;
            const auto index = static_cast<std::size_t>(
                std::find(m_SerializedT.begin(), m_SerializedT.end(), key) - m_SerializedT.begin());
            m_SerializedT.erase(m_SerializedT.begin() + static_cast<std::ptrdiff_t>(index));
            if (index < m_SerializedU.size()) m_SerializedU.erase(m_SerializedU.begin() + static_cast<std::ptrdiff_t>(index));
        }
        // New values land at their enumeration index with an empty value.
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (std::find(m_SerializedT.begin(), m_SerializedT.end(), values[i]) != m_SerializedT.end()) continue;
            m_SerializedT.insert(m_SerializedT.begin() + static_cast<std::ptrdiff_t>(std::min(i, m_SerializedT.size())),
                                 values[i]);
            if (i < m_SerializedU.size())
                m_SerializedU.insert(m_SerializedU.begin() + static_cast<std::ptrdiff_t>(i), U{});
            else
                m_SerializedU.push_back(U{});
        }
        m_SerializedU.resize(m_SerializedT.size());
    }

    std::vector<T> m_SerializedT;
    std::vector<U> m_SerializedU;
    std::map<T, U> m_Mapping;  // built when the asset loads
    AuthoredEnumKeysOf<T> mAuthoredKeys;  // as read, until the asset loads

private:
    static std::string KeyText(T aKey) {
        const auto& names = eng::EnumNames<T>::Get();
        const auto index = static_cast<std::size_t>(aKey);
        if (index < names.size()) return std::string(names[index]);
        return std::to_string(static_cast<long long>(aKey));
    }
};

}  // namespace game
