#pragma once
// Little-endian binary writer and reader over memory buffers: the primitive
// encodings every save file is made of.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class RecordTypeRegistry;

class BinaryWriter {
public:
    explicit BinaryWriter(std::size_t aInitialCapacity = 1024) { mData.reserve(aInitialCapacity); }

    void WriteBool(bool aValue) { mData.push_back(aValue ? 1 : 0); }
    void WriteByte(std::uint8_t aValue) { mData.push_back(aValue); }
    void WriteSByte(std::int8_t aValue) { mData.push_back(static_cast<std::uint8_t>(aValue)); }
    void WriteInt16(std::int16_t aValue) { WriteLittleEndian(static_cast<std::uint16_t>(aValue), 2); }
    void WriteUInt16(std::uint16_t aValue) { WriteLittleEndian(aValue, 2); }
    void WriteInt32(std::int32_t aValue) { WriteLittleEndian(static_cast<std::uint32_t>(aValue), 4); }
    void WriteUInt32(std::uint32_t aValue) { WriteLittleEndian(aValue, 4); }
    void WriteInt64(std::int64_t aValue) { WriteLittleEndian(static_cast<std::uint64_t>(aValue), 8); }
    void WriteUInt64(std::uint64_t aValue) { WriteLittleEndian(aValue, 8); }
    void WriteSingle(float aValue);
    void WriteDouble(double aValue);
    // Unsigned number in 7-bit groups, low group first, at most 5 bytes.
    void Write7BitEncodedInt(std::uint32_t aValue);
    // Byte count in 7-bit groups, then the UTF-8 bytes.
    void WriteString(std::string_view aUtf8);
    void WriteBytes(std::span<const std::uint8_t> aBytes) { mData.insert(mData.end(), aBytes.begin(), aBytes.end()); }

    const std::vector<std::uint8_t>& Data() const { return mData; }
    std::vector<std::uint8_t> Release() { return std::move(mData); }
    std::size_t Size() const { return mData.size(); }

private:
    void WriteLittleEndian(std::uint64_t aValue, int aBytes) {
        for (int i = 0; i < aBytes; ++i) mData.push_back(static_cast<std::uint8_t>(aValue >> (8 * i)));
    }
    std::vector<std::uint8_t> mData;
};

// Reads what BinaryWriter writes; every read past the end throws EndOfStreamError.
// Records inside collections are created through the reader's record registry.
class BinaryReader {
public:
    explicit BinaryReader(std::span<const std::uint8_t> aData, const RecordTypeRegistry* aRegistry = nullptr)
        : mData(aData), mRegistry(aRegistry) {}

    bool ReadBool() { return ReadByte() != 0; }
    std::uint8_t ReadByte() { return Take(1)[0]; }
    std::int8_t ReadSByte() { return static_cast<std::int8_t>(ReadByte()); }
    std::int16_t ReadInt16() { return static_cast<std::int16_t>(ReadLittleEndian(2)); }
    std::uint16_t ReadUInt16() { return static_cast<std::uint16_t>(ReadLittleEndian(2)); }
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadLittleEndian(4)); }
    std::uint32_t ReadUInt32() { return static_cast<std::uint32_t>(ReadLittleEndian(4)); }
    std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadLittleEndian(8)); }
    std::uint64_t ReadUInt64() { return ReadLittleEndian(8); }
    float ReadSingle();
    double ReadDouble();
    // Throws FormatError for more than 5 bytes or a value above the signed 32-bit range.
    std::int32_t Read7BitEncodedInt();
    std::string ReadString();
    std::span<const std::uint8_t> ReadBytes(std::size_t aCount) { return Take(aCount); }

    std::size_t Position() const { return mPosition; }
    std::size_t Remaining() const { return mData.size() - mPosition; }
    // Throws FormatError when the reader was made without one.
    const RecordTypeRegistry& Registry() const;

private:
    std::span<const std::uint8_t> Take(std::size_t aCount);
    std::uint64_t ReadLittleEndian(int aBytes) {
        const auto bytes = Take(static_cast<std::size_t>(aBytes));
        std::uint64_t value = 0;
        for (int i = 0; i < aBytes; ++i) value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
        return value;
    }

    std::span<const std::uint8_t> mData;
    std::size_t mPosition = 0;
    const RecordTypeRegistry* mRegistry;
};

}  // namespace game
