#pragma once
// The record types that may appear in a stream, found by qualified or bare name.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/save/ISerializable.h"

namespace game {

class RecordTypeRegistry {
public:
    struct Entry {
        std::string shortName;
        std::string qualifiedName;
        bool isPublic = true;
        std::function<std::shared_ptr<ISerializable>()> create;
    };

    // T needs a default constructor and a static TYPE_NAME.
    template <class T>
    RecordTypeRegistry& Add(bool aIsPublic = true) {
        mEntries.push_back({std::string(T::TYPE_NAME), QualifiedTypeName(T::TYPE_NAME), aIsPublic,
                            [] { return std::static_pointer_cast<ISerializable>(std::make_shared<T>()); }});
        return *this;
    }

    // Null when no registered type has that qualified or bare name.
    const Entry* Find(std::string_view aName) const;

private:
    std::vector<Entry> mEntries;
};

}  // namespace game
