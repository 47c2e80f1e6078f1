/*
 * Builds the floating-point, string and variable-length encodings on top of the fixed-width calls
 * in the header. Floats travel as their raw bits, and a string as a 7-bit encoded byte count
 * followed by its bytes. On the reading side everything passes through Take, the one place that
 * checks bounds and advances the position.
 */
#include "engine/core/CharConv.h"
#include "game/save/BinaryStream.h"

#include <bit>
#include <limits>

#include "game/save/SaveErrors.h"

namespace game {

void BinaryWriter::WriteSingle(float aValue) { WriteUInt32(eng::BitCast<std::uint32_t>(aValue)); }
void BinaryWriter::WriteDouble(double aValue) { WriteUInt64(eng::BitCast<std::uint64_t>(aValue)); }

void BinaryWriter::Write7BitEncodedInt(std::uint32_t aValue) {
    while (aValue >= 0x80) {
        // The cast keeps the low 8 bits, with the top one set to say that more follows. For
        // example, 300 is written as 0xAC, 0x02.
        mData.push_back(static_cast<std::uint8_t>(aValue | 0x80));
        aValue >>= 7;
    }
    mData.push_back(static_cast<std::uint8_t>(aValue));
}

void BinaryWriter::WriteString(std::string_view aUtf8) {
    // The reader returns lengths as signed 32-bit values, so a longer string could not be read
    // back.
    if (aUtf8.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw FormatError("string too long to be written");
    Write7BitEncodedInt(static_cast<std::uint32_t>(aUtf8.size()));
    mData.insert(mData.end(), aUtf8.begin(), aUtf8.end());
}

float BinaryReader::ReadSingle() { return eng::BitCast<float>(ReadUInt32()); }
double BinaryReader::ReadDouble() { return eng::BitCast<double>(ReadUInt64()); }

std::int32_t BinaryReader::Read7BitEncodedInt() {
    // Five groups carry 35 bits, so a 64-bit accumulator holds them all and the range check sees
    // the full value instead of a truncated one.
    std::uint64_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        const std::uint8_t byte = ReadByte();
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                throw FormatError("7-bit encoded length out of range");
            return static_cast<std::int32_t>(value);
        }
    }
    throw FormatError("Too many bytes in what should have been a 7 bit encoded Int32.");
}

std::string BinaryReader::ReadString() {
    const auto length = static_cast<std::size_t>(Read7BitEncodedInt());
    // Take compares the length with what remains before the string is built, so a corrupt length
    // throws without a huge allocation.
    const auto bytes = Take(length);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

const RecordTypeRegistry& BinaryReader::Registry() const {
    if (!mRegistry) throw FormatError("no record types are known to this reader");
    return *mRegistry;
}

std::span<const std::uint8_t> BinaryReader::Take(std::size_t aCount) {
    if (aCount > Remaining()) {
        // A failed read uses up the rest of the data, so a caller that catches the error can't go
        // on reading from the middle of a field.
        mPosition = mData.size();
        throw EndOfStreamError();
    }
    const auto bytes = mData.subspan(mPosition, aCount);
    mPosition += aCount;
    return bytes;
}

}  // namespace game
