/*
 * Writes and reads the fields of the three element records as bare values in a fixed order. Each
 * ReadBinary has to take the same fields, in the same order and width, as its WriteBinary puts
 * out, so a change to one needs the same change in the other. The version is checked before the
 * first field is assigned, so a rejected record keeps the values it had.
 */
#include "game/save/SaveRecords.h"

#include <string>

#include "game/save/BinaryStream.h"
#include "game/save/SaveErrors.h"

namespace game {
namespace {

// Only version 0 exists: reading another layout as if it were 0 would misread
// everything after it.
void CheckVersion(std::string_view aType, std::int32_t aVersion) {
    // Naming the record type in the message tells which of the three kinds stopped the load.
    if (aVersion != 0) throw FormatError("unsupported " + std::string(aType) + " version " + std::to_string(aVersion));
}

}  // namespace

void ConstellationData::WriteBinary(BinaryWriter& aBinWriter) const {
    aBinWriter.WriteInt64(revealTime);
    aBinWriter.WriteBool(isFound);
    aBinWriter.WriteBool(isNew);
}

ISerializable& ConstellationData::ReadBinary(BinaryReader& aBinReader, std::int32_t aVersion) {
    CheckVersion(TYPE_NAME, aVersion);
    revealTime = aBinReader.ReadInt64();
    isFound = aBinReader.ReadBool();
    isNew = aBinReader.ReadBool();
    return *this;
}

void CollectableData::WriteBinary(BinaryWriter& aBinWriter) const {
    aBinWriter.WriteInt64(generateTime);
    aBinWriter.WriteBool(isInCooldown);
}

ISerializable& CollectableData::ReadBinary(BinaryReader& aBinReader, std::int32_t aVersion) {
    CheckVersion(TYPE_NAME, aVersion);
    generateTime = aBinReader.ReadInt64();
    isInCooldown = aBinReader.ReadBool();
    return *this;
}

void RewardData::WriteBinary(BinaryWriter& aBinWriter) const { aBinWriter.WriteInt32(state); }

ISerializable& RewardData::ReadBinary(BinaryReader& aBinReader, std::int32_t aVersion) {
    CheckVersion(TYPE_NAME, aVersion);
    state = aBinReader.ReadInt32();
    return *this;
}

}  // namespace game
