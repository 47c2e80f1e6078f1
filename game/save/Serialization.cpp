/*
 * Turns type tables, record entries and fixed-layout values into bytes and back. When writing, the
 * records are first noted in a TypeTable, the table goes out, and each entry then carries only its
 * row index before its fields. When reading, the table's names are resolved through the reader's
 * registry, and the rows are used to create empty records that the caller fills. The value codecs
 * store no field markers, so each Read must take exactly what its Write puts out, in the same
 * order. Counts and indexes from the stream are checked before they size or index a container.
 */
#include <algorithm>

#include "game/save/RecordTypeRegistry.h"
#include "game/save/Serializers.h"

namespace game {
namespace {

// Becomes part of every type name written, so a change alters the output, and names in existing
// files must still match a registry entry.
constexpr std::string_view ASSEMBLY_SUFFIX = ", Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Names read from a file go into messages: keep them short and plain.
std::string Printable(std::string_view aText) {
    std::string out;
    for (const char c : aText.substr(0, 100)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
    if (aText.size() > 100) out += "...";
    return out;
}

// The value's size picks one to four bytes: 0x20AC falls in the third case and becomes E2 82 AC.
// Surrogates are not refused here, so callers must deal with them first.
void WriteUtf8(BinaryWriter& aWriter, char32_t aCode) {
    if (aCode < 0x80) {
        aWriter.WriteByte(static_cast<std::uint8_t>(aCode));
    } else if (aCode < 0x800) {
        aWriter.WriteByte(static_cast<std::uint8_t>(0xC0 | (aCode >> 6)));
        aWriter.WriteByte(static_cast<std::uint8_t>(0x80 | (aCode & 0x3F)));
    } else if (aCode < 0x10000) {
        aWriter.WriteByte(static_cast<std::uint8_t>(0xE0 | (aCode >> 12)));
        aWriter.WriteByte(static_cast<std::uint8_t>(0x80 | ((aCode >> 6) & 0x3F)));
        aWriter.WriteByte(static_cast<std::uint8_t>(0x80 | (aCode & 0x3F)));
    } else {
        aWriter.WriteByte(static_cast<std::uint8_t>(0xF0 | (aCode >> 18)));
        aWriter.WriteByte(static_cast<std::uint8_t>(0x80 | ((aCode >> 12) & 0x3F)));
        aWriter.WriteByte(static_cast<std::uint8_t>(0x80 | ((aCode >> 6) & 0x3F)));
        aWriter.WriteByte(static_cast<std::uint8_t>(0x80 | (aCode & 0x3F)));
    }
}

// One well-formed UTF-8 sequence (no overlong forms, no surrogates).
char32_t ReadUtf8(BinaryReader& aReader) {
    const std::uint8_t first = aReader.ReadByte();
    if (first < 0x80) return first;
    int extra = 0;
    char32_t code = 0;
    // Four lead bytes narrow this range. After E0 and F0 a lower second byte would be an overlong
    // form, after ED a higher one would give a surrogate, and after F4 a higher one would pass
    // 0x10FFFF.
    std::uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
    // C0 and C1 are left out because they could only start overlong forms of codes below 0x80.
    if (first >= 0xC2 && first <= 0xDF) {
        extra = 1;
        code = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        extra = 2;
        code = first & 0x0F;
        if (first == 0xE0) low = 0xA0;
        if (first == 0xED) high = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        extra = 3;
        code = first & 0x07;
        if (first == 0xF0) low = 0x90;
        if (first == 0xF4) high = 0x8F;
    } else {
        throw FormatError("invalid UTF-8 character");
    }
    for (int i = 0; i < extra; ++i) {
        const std::uint8_t next = aReader.ReadByte();
        // The narrowed range applies to the second byte only; later bytes may be anything from
        // 0x80 to 0xBF.
        if (next < (i == 0 ? low : 0x80) || next > (i == 0 ? high : 0xBF)) throw FormatError("invalid UTF-8 character");
        code = (code << 6) | (next & 0x3F);
    }
    return code;
}

bool IsSurrogate(char16_t aUnit) { return aUnit >= 0xD800 && aUnit <= 0xDFFF; }

// The mask covers bits 0 to 15 and 24 to 30, which must be zero; only scale and sign may be set.
// Flags of 0x80020000 with lo = 12345 pass and mean -123.45.
void CheckDecimal(const serial::Decimal& aValue) {
    const std::uint32_t scale = (aValue.flags >> 16) & 0xFF;
    if ((aValue.flags & 0x7F00FFFFu) != 0 || scale > 28) throw FormatError("invalid decimal value");
}

// The count has already been consumed when this runs, so Remaining covers just what follows it.
// The one-byte minimum also holds for UTF-16 units, since a four-byte sequence yields two of them.
std::size_t CheckedCount(BinaryReader& aReader, std::int32_t aCount) {
    if (aCount < 0) throw FormatError("negative element count");
    // Every element takes at least one byte: do not allocate for data that is not there.
    if (static_cast<std::size_t>(aCount) > aReader.Remaining()) throw EndOfStreamError();
    return static_cast<std::size_t>(aCount);
}

// The order of the list is the order in the stream; the matching ReadFloats call must name the
// same fields in the same order.
void WriteFloats(BinaryWriter& aWriter, std::initializer_list<float> aValues) {
    for (const float v : aValues) aWriter.WriteSingle(v);
}

void ReadFloats(BinaryReader& aReader, std::initializer_list<float*> aValues) {
    for (float* v : aValues) *v = aReader.ReadSingle();
}

}  // namespace

// Type tables and single-record headers both take their names from here, so a type is spelled the
// same way in either place.
std::string QualifiedTypeName(std::string_view aTypeName) {
    std::string name(aTypeName);
    name += ASSEMBLY_SUFFIX;
    return name;
}

// Takes the full or the short name, and the first match wins. The result points into the
// registry's entries, so it must not outlive them; null means unknown, which the readers here turn
// into a FormatError.
const RecordTypeRegistry::Entry* RecordTypeRegistry::Find(std::string_view aName) const {
    for (const Entry& entry : mEntries)
        if (entry.qualifiedName == aName || entry.shortName == aName) return &entry;
    return nullptr;
}

// Null records get no row because WriteEntry stores them as NULL_ENTRY. The version comes from the
// first record of a type; later ones of that type add nothing.
void TypeTable::Note(const ISerializable* aRecord) {
    if (!aRecord) return;
    std::string name = QualifiedTypeName(aRecord->TypeName());
    for (const auto& row : mRows)
        if (row.first == name) return;
    // The index is the row's position: records of types A, B, A give A row 0 and B row 1.
    const auto index = static_cast<std::int32_t>(mRows.size());
    mRows.emplace_back(std::move(name), IndexVersionItem{index, aRecord->CurVersion()});
}

// Throws unless the record's type went through Note before, so a collection must note all its
// records before it writes the table and the first entry.
std::int32_t TypeTable::IndexOf(const ISerializable& aRecord) const {
    const std::string name = QualifiedTypeName(aRecord.TypeName());
    for (const auto& row : mRows)
        if (row.first == name) return row.second.Index;
    throw FormatError("record type " + std::string(aRecord.TypeName()) + " is not in the type table");
}

void Serialization::WriteTypeTable(BinaryWriter& aWriter, const TypeTable& aTable) {
    aWriter.WriteInt32(static_cast<std::int32_t>(aTable.Rows().size()));
    for (const auto& [name, row] : aTable.Rows()) {
        aWriter.WriteInt32(row.Index);
        aWriter.WriteString(name);
        aWriter.WriteInt32(row.Version);
    }
}

void Serialization::ReadTypeTable(BinaryReader& aReader, std::vector<TypeVersionItem>& aTable) {
    const std::int32_t count = aReader.ReadInt32();
    if (count < 0) throw FormatError("negative type table row count " + std::to_string(count));
    // The least a row can take: four bytes of index, one for the name and four of version.
    // Dividing the remaining bytes avoids multiplying an unchecked count: with 20 bytes left, 20 /
    // 9 allows 2 rows and a count of 3 is refused.
    constexpr std::size_t SMALLEST_ROW = 4 + 1 + 4;
    if (static_cast<std::size_t>(count) > aReader.Remaining() / SMALLEST_ROW) throw EndOfStreamError();
    // Rows start with a null Type so that gaps can be recognised later.
    aTable.assign(static_cast<std::size_t>(count), TypeVersionItem{});
    const RecordTypeRegistry& registry = aReader.Registry();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t index = aReader.ReadInt32();
        const std::string name = aReader.ReadString();
        const std::int32_t version = aReader.ReadInt32();
        // Rows are placed by their stored index, so they may arrive in any order. A repeated index
        // overwrites the earlier row and leaves another one unfilled, which CreateEntry reports if
        // an entry refers to it.
        if (index < 0 || index >= count)
            throw FormatError("type table row index " + std::to_string(index) + " outside 0 to " +
                              std::to_string(count - 1));
        const RecordTypeRegistry::Entry* type = registry.Find(name);
        if (!type) throw FormatError("unknown record type '" + Printable(name) + "'");
        if (!type->isPublic)
            throw SerializationException("Can't create collection data because " + type->shortName + " is not public");
        aTable[static_cast<std::size_t>(index)] = {type, version};
    }
}

// A null record is the marker alone, with no fields after it. For others the index lookup comes
// first, so an unlisted type throws before any byte of the entry is written.
void Serialization::WriteEntry(BinaryWriter& aWriter, const TypeTable& aTable, const ISerializable* aRecord) {
    if (!aRecord) return aWriter.WriteInt32(NULL_ENTRY);
    aWriter.WriteInt32(aTable.IndexOf(*aRecord));
    aRecord->WriteBinary(aWriter);
}

std::shared_ptr<ISerializable> Serialization::CreateEntry(BinaryReader& aReader,
                                                          const std::vector<TypeVersionItem>& aTable,
                                                          std::int32_t& aVersion) {
    const std::int32_t index = aReader.ReadInt32();
    // Must come before the range check, which would refuse -1. aVersion stays as the caller set
    // it.
    if (index == NULL_ENTRY) return nullptr;
    if (index < 0 || static_cast<std::size_t>(index) >= aTable.size())
        throw FormatError("type index " + std::to_string(index) + " outside the type table");
    const TypeVersionItem& row = aTable[static_cast<std::size_t>(index)];
    if (!row.Type) throw FormatError("the type table has no row " + std::to_string(index));
    // The caller passes this on to ReadBinary, so the record can read fields as they were laid out
    // under that version.
    aVersion = row.Version;
    return row.Type->create();
}

// Reads the name, then the version, as SerializerClass::WriteTypeHeader writes them. An unknown
// name throws with the version still unread.
const RecordTypeRegistry::Entry& ReadClassHeader(BinaryReader& aReader, std::int32_t& aVersion) {
    const std::string name = aReader.ReadString();
    const RecordTypeRegistry::Entry* type = aReader.Registry().Find(name);
    if (!type) throw FormatError("unknown record type '" + Printable(name) + "'");
    aVersion = aReader.ReadInt32();
    return *type;
}

void ValueCodec<serial::Decimal>::Write(BinaryWriter& aW, const serial::Decimal& aV) {
    // Checked before the first word goes out, so an invalid value leaves nothing in the stream.
    CheckDecimal(aV);
    for (const std::uint32_t word : {aV.lo, aV.mid, aV.hi, aV.flags}) aW.WriteUInt32(word);
}
serial::Decimal ValueCodec<serial::Decimal>::Read(BinaryReader& aR) {
    serial::Decimal value;
    value.lo = aR.ReadUInt32();
    value.mid = aR.ReadUInt32();
    value.hi = aR.ReadUInt32();
    value.flags = aR.ReadUInt32();
    CheckDecimal(value);
    return value;
}

void ValueCodec<char16_t>::Write(BinaryWriter& aW, const char16_t& aV) {
    // A single unit has no partner to form a pair with, so this throws where the string codec
    // below substitutes a character.
    if (IsSurrogate(aV)) throw FormatError("a lone surrogate character cannot be written");
    WriteUtf8(aW, aV);
}
char16_t ValueCodec<char16_t>::Read(BinaryReader& aR) {
    const char32_t code = ReadUtf8(aR);
    // Four-byte sequences are valid UTF-8 but need two UTF-16 units, and there is room for one.
    if (code > 0xFFFF) throw FormatError("character outside the 16-bit range");
    return static_cast<char16_t>(code);
}

void ValueCodec<std::vector<std::uint8_t>>::Write(BinaryWriter& aW, const std::vector<std::uint8_t>& aV) {
    aW.WriteInt32(static_cast<std::int32_t>(aV.size()));
    aW.WriteBytes(aV);
}
std::vector<std::uint8_t> ValueCodec<std::vector<std::uint8_t>>::Read(BinaryReader& aR) {
    const std::size_t count = CheckedCount(aR, aR.ReadInt32());
    const auto bytes = aR.ReadBytes(count);
    return {bytes.begin(), bytes.end()};
}

void ValueCodec<std::u16string>::Write(BinaryWriter& aW, const std::u16string& aV) {
    // The count is in UTF-16 units, not bytes or characters: a surrogate pair counts as 2 although
    // it is written as one four-byte sequence.
    aW.WriteInt32(static_cast<std::int32_t>(aV.size()));
    for (std::size_t i = 0; i < aV.size(); ++i) {
        const char16_t unit = aV[i];
        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < aV.size() && aV[i + 1] >= 0xDC00 &&
                          aV[i + 1] <= 0xDFFF;
        if (pair) {
            // The increment consumes the low half, so the loop does not see it again. D83D DE00
            // gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            WriteUtf8(aW, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (aV[++i] - 0xDC00));
        } else {
            WriteUtf8(aW, IsSurrogate(unit) ? 0xFFFD : unit);  // a lone surrogate becomes the replacement character
        }
    }
}
std::u16string ValueCodec<std::u16string>::Read(BinaryReader& aR) {
    const std::size_t count = CheckedCount(aR, aR.ReadInt32());
    std::u16string text;
    // Counts units produced, not sequences read, to match the stored count.
    while (text.size() < count) {
        const char32_t code = ReadUtf8(aR);
        if (code < 0x10000) {
            text.push_back(static_cast<char16_t>(code));
        } else {
            // Without this check a pair could push the text one unit past its count.
            if (text.size() + 2 > count) throw FormatError("character array ends inside a surrogate pair");
            // Reverses the pairing in Write: 0x1F600 less 0x10000 is 0xF600, whose upper bits give
            // D83D and lower ten bits DE00.
            text.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
    }
    return text;
}

void ValueCodec<serial::Vector2>::Write(BinaryWriter& aW, const serial::Vector2& aV) { WriteFloats(aW, {aV.x, aV.y}); }
serial::Vector2 ValueCodec<serial::Vector2>::Read(BinaryReader& aR) {
    serial::Vector2 v;
    ReadFloats(aR, {&v.x, &v.y});
    return v;
}

void ValueCodec<serial::Vector3>::Write(BinaryWriter& aW, const serial::Vector3& aV) {
    WriteFloats(aW, {aV.x, aV.y, aV.z});
}
serial::Vector3 ValueCodec<serial::Vector3>::Read(BinaryReader& aR) {
    serial::Vector3 v;
    ReadFloats(aR, {&v.x, &v.y, &v.z});
    return v;
}

void ValueCodec<serial::Vector4>::Write(BinaryWriter& aW, const serial::Vector4& aV) {
    WriteFloats(aW, {aV.x, aV.y, aV.z, aV.w});
}
serial::Vector4 ValueCodec<serial::Vector4>::Read(BinaryReader& aR) {
    serial::Vector4 v;
    ReadFloats(aR, {&v.x, &v.y, &v.z, &v.w});
    return v;
}

void ValueCodec<serial::Quaternion>::Write(BinaryWriter& aW, const serial::Quaternion& aV) {
    WriteFloats(aW, {aV.x, aV.y, aV.z, aV.w});
}
serial::Quaternion ValueCodec<serial::Quaternion>::Read(BinaryReader& aR) {
    serial::Quaternion q;
    ReadFloats(aR, {&q.x, &q.y, &q.z, &q.w});
    return q;
}

// Sixteen floats, row after row; swapping the loops on one side only would transpose the matrix.
void ValueCodec<serial::Matrix4x4>::Write(BinaryWriter& aW, const serial::Matrix4x4& aV) {
    for (const auto& row : aV.m)
        for (const float v : row) aW.WriteSingle(v);
}
serial::Matrix4x4 ValueCodec<serial::Matrix4x4>::Read(BinaryReader& aR) {
    serial::Matrix4x4 m;
    for (auto& row : m.m)
        for (float& v : row) v = aR.ReadSingle();
    return m;
}

void ValueCodec<serial::Color>::Write(BinaryWriter& aW, const serial::Color& aV) {
    // Alpha goes first in the stream although it is the last field of the struct; Read follows the
    // same order.
    WriteFloats(aW, {aV.a, aV.r, aV.g, aV.b});
}
serial::Color ValueCodec<serial::Color>::Read(BinaryReader& aR) {
    serial::Color c;
    c.a = aR.ReadSingle();
    c.r = aR.ReadSingle();
    c.g = aR.ReadSingle();
    c.b = aR.ReadSingle();
    return c;
}

void ValueCodec<serial::Color32>::Write(BinaryWriter& aW, const serial::Color32& aV) {
    // Alpha first as with Color, but one byte per channel, so the two encodings are not
    // interchangeable.
    for (const std::uint8_t v : {aV.a, aV.r, aV.g, aV.b}) aW.WriteByte(v);
}
serial::Color32 ValueCodec<serial::Color32>::Read(BinaryReader& aR) {
    serial::Color32 c;
    c.a = aR.ReadByte();
    c.r = aR.ReadByte();
    c.g = aR.ReadByte();
    c.b = aR.ReadByte();
    return c;
}

}  // namespace game
