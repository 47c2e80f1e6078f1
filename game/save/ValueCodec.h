#pragma once
// One fixed encoding per plain value type. A type without a codec does not
// compile with the serializers; enumerations are stored as 32-bit integers.
#include <cstdint>
#include <string>
#include <vector>

#include "game/save/BinaryStream.h"
#include "game/save/SerialValues.h"

namespace game {

template <class T>
struct ValueCodec;  // no codec: not serializable as a plain value

template <class T>
concept HasValueCodec = requires(BinaryWriter& w, BinaryReader& r, const T& v) {
    ValueCodec<T>::Write(w, v);
    { ValueCodec<T>::Read(r) };
};

#define SKYHUNT_SIMPLE_CODEC(TYPE, WRITE, READ)                                 \
    template <>                                                                 \
    struct ValueCodec<TYPE> {                                                   \
        static void Write(BinaryWriter& aW, const TYPE& aV) { aW.WRITE(aV); }   \
        static TYPE Read(BinaryReader& aR) { return aR.READ(); }                \
    };
SKYHUNT_SIMPLE_CODEC(bool, WriteBool, ReadBool)
SKYHUNT_SIMPLE_CODEC(std::uint8_t, WriteByte, ReadByte)
SKYHUNT_SIMPLE_CODEC(std::int8_t, WriteSByte, ReadSByte)
SKYHUNT_SIMPLE_CODEC(std::int16_t, WriteInt16, ReadInt16)
SKYHUNT_SIMPLE_CODEC(std::uint16_t, WriteUInt16, ReadUInt16)
SKYHUNT_SIMPLE_CODEC(std::int32_t, WriteInt32, ReadInt32)
SKYHUNT_SIMPLE_CODEC(std::uint32_t, WriteUInt32, ReadUInt32)
SKYHUNT_SIMPLE_CODEC(std::int64_t, WriteInt64, ReadInt64)
SKYHUNT_SIMPLE_CODEC(std::uint64_t, WriteUInt64, ReadUInt64)
SKYHUNT_SIMPLE_CODEC(float, WriteSingle, ReadSingle)
SKYHUNT_SIMPLE_CODEC(double, WriteDouble, ReadDouble)
SKYHUNT_SIMPLE_CODEC(std::string, WriteString, ReadString)
#undef SKYHUNT_SIMPLE_CODEC

// Codecs with their own rules; defined in Serialization.cpp.
#define SKYHUNT_DECLARED_CODEC(TYPE)                          \
    template <>                                               \
    struct ValueCodec<TYPE> {                                 \
        static void Write(BinaryWriter& aW, const TYPE& aV);  \
        static TYPE Read(BinaryReader& aR);                   \
    };
SKYHUNT_DECLARED_CODEC(serial::Decimal)       // validated: scale at most 28, no stray flag bits
SKYHUNT_DECLARED_CODEC(char16_t)              // UTF-8 of one 16-bit character; a lone surrogate fails
SKYHUNT_DECLARED_CODEC(std::vector<std::uint8_t>)  // signed 32-bit count, raw bytes
SKYHUNT_DECLARED_CODEC(std::u16string)        // signed 32-bit character count, UTF-8
SKYHUNT_DECLARED_CODEC(serial::Vector2)
SKYHUNT_DECLARED_CODEC(serial::Vector3)
SKYHUNT_DECLARED_CODEC(serial::Vector4)
SKYHUNT_DECLARED_CODEC(serial::Quaternion)
SKYHUNT_DECLARED_CODEC(serial::Matrix4x4)     // row-major
SKYHUNT_DECLARED_CODEC(serial::Color)         // alpha first, then red, green, blue
SKYHUNT_DECLARED_CODEC(serial::Color32)       // alpha first, then red, green, blue
#undef SKYHUNT_DECLARED_CODEC

}  // namespace game
