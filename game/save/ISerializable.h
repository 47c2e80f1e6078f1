#pragma once
// A versioned record: writes its fields in its current layout and reads any
// layout it ever had, given the version the data was written with.
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class BinaryReader;
class BinaryWriter;

class ISerializable {
public:
    virtual ~ISerializable() = default;
    // The record's type name as stored in files (with namespace, if any).
    virtual std::string_view TypeName() const = 0;
    virtual std::int32_t CurVersion() const = 0;
    virtual void WriteBinary(BinaryWriter& aBinWriter) const = 0;
    virtual ISerializable& ReadBinary(BinaryReader& aBinReader, std::int32_t aVersion) = 0;
};

// The name a record type is stored under: "Name, Assembly-CSharp, Version=...".
std::string QualifiedTypeName(std::string_view aTypeName);

}  // namespace game
