/*
 * Pins down the byte layout of the save serializers and their behaviour on malformed input. A few
 * small record types serve as data, and a shared registry lets readers turn the type names stored
 * in a stream back into objects. Written hands a new writer to a callback and returns the bytes,
 * which are compared as hex text or given to a reader. Collections of records begin with a type
 * table of row index, type name and version, and their entries then refer to rows by index.
 * Streams carry no field tags, so values must be read in exactly the order in which they were
 * written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/save/BinaryStream.h"
#include "game/save/RecordTypeRegistry.h"
#include "game/save/SaveErrors.h"
#include "game/save/Serializers.h"
#include "tests/support/ByteBuilder.h"

using namespace game;
using testing_support::ByteBuilder;
using testing_support::Hex;
using testing_support::Qualified;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Version 1 added the list of extras; version 0 lacked it.
struct Item : ISerializable {
    static constexpr std::string_view TYPE_NAME = "Item";
    std::int32_t value = 0;
    std::vector<std::int32_t> extras;
    // Keeps the version handed to the latest ReadBinary call, so a test can see which stored
    // version reached the record. It stays -1 while the record has not been read.
    std::int32_t readVersion = -1;

    Item() = default;
    explicit Item(std::int32_t aValue) : value(aValue) {}
    std::string_view TypeName() const override { return TYPE_NAME; }
    // This number is stored beside the type name. On reading, the record receives the stored
    // number, which may be lower than this one.
    std::int32_t CurVersion() const override { return 1; }
    void WriteBinary(BinaryWriter& aWriter) const override {
        aWriter.WriteInt32(value);
        // The list puts its own count in front of its elements, so an empty list still takes four
        // bytes.
        SerializerListOfValue<std::int32_t>::Write(aWriter, extras);
    }
    ISerializable& ReadBinary(BinaryReader& aReader, std::int32_t aVersion) override {
        readVersion = aVersion;
        value = aReader.ReadInt32();
        // Version 0 data ends after the value. Reading a list anyway would swallow bytes that
        // belong to whatever follows in the stream. In that case extras keeps what it held, which
        // is empty for a newly created record.
        if (aVersion >= 1) SerializerListOfValue<std::int32_t>::Read(aReader, extras);
        return *this;
    }
};

// Inherits the layout and the reading code of Item but reports its own name and version 3. Since 3
// is at least 1, data stored under that version includes the extras list. Without the TypeName
// override, a SpecialItem held through an Item pointer would report the name Item.
struct SpecialItem : Item {
    static constexpr std::string_view TYPE_NAME = "SpecialItem";
    using Item::Item;
    std::string_view TypeName() const override { return TYPE_NAME; }
    std::int32_t CurVersion() const override { return 3; }
};

// Shares only the ISerializable base with Item. It can therefore be registered and created by name
// and still be refused where an Item is wanted, which the wrong-type cases depend on.
struct Other : ISerializable {
    static constexpr std::string_view TYPE_NAME = "Other";
    std::string name;
    std::string_view TypeName() const override { return TYPE_NAME; }
    std::int32_t CurVersion() const override { return 0; }
    void WriteBinary(BinaryWriter& aWriter) const override { aWriter.WriteString(name); }
    // The version is ignored because this record has a single layout.
    ISerializable& ReadBinary(BinaryReader& aReader, std::int32_t) override {
        name = aReader.ReadString();
        return *this;
    }
};

// Has the layout of Other, but is the one type registered with false in Types. Naming it in a
// stream fails as not public, a different failure from that for an unknown name.
struct Hidden : Other {
    static constexpr std::string_view TYPE_NAME = "Hidden";
    std::string_view TypeName() const override { return TYPE_NAME; }
};

// Builds the registry on the first call and returns the same object from then on, so readers can
// keep its address until the program ends. A name that is not added here cannot be resolved; the
// cases using Nobody rely on that.
const RecordTypeRegistry& Types() {
    static const RecordTypeRegistry registry = [] {
        RecordTypeRegistry r;
        r.Add<Item>().Add<SpecialItem>().Add<Other>().Add<Hidden>(false);
        return r;
    }();
    return registry;
}

// Runs aWrite on a new writer and returns what it produced. An exception from the callback passes
// straight through, so the helper also works inside EXPECT_THROW and FailureOf.
template <class F>
Bytes Written(F&& aWrite) {
    BinaryWriter writer;
    aWrite(writer);
    return writer.Release();
}

// The full message of a failure thrown by aRead.
template <class F>
std::string FailureOf(F&& aRead) {
    try {
        aRead();
    } catch (const std::exception& e) {
        // The text is copied into the returned string before the exception object goes away.
        return e.what();
    }
    // A read that succeeds gives this text, which differs from the expected messages, so the
    // comparison fails and shows why.
    return "(no failure)";
}

}  // namespace

// Fixes the stored form of the primitives. Numbers are little-endian, so 0x01020304 becomes 04 03
// 02 01. A string starts with a variable-size length that counts UTF-8 bytes, while an array
// starts with a four-byte count. A change to one of these would make existing data unreadable.
TEST(Serializer, PrimitiveEncodings) {
    struct Case {
        const char* name;
        std::function<void(BinaryWriter&)> write;
        std::string expected;
    };
    // The char array with a pair has count 3 because it counts UTF-16 units: one for the letter
    // and two for the surrogate pair. Its text still takes five bytes, 1 + 4 in UTF-8. The colors
    // do not follow member order: Color32 {1, 2, 3, 4} is stored as 04 01 02 03, and Color also
    // puts its last member first.
    const Case cases[] = {
        {"bool", [](BinaryWriter& w) { SerializerValue<bool>::Write(w, true); }, "01"},
        {"int16", [](BinaryWriter& w) { SerializerValue<std::int16_t>::Write(w, -2); }, "FE FF"},
        {"int32", [](BinaryWriter& w) { SerializerValue<std::int32_t>::Write(w, 0x01020304); }, "04 03 02 01"},
        {"int64", [](BinaryWriter& w) { SerializerValue<std::int64_t>::Write(w, std::int64_t{1} << 40); },
         "00 00 00 00 00 01 00 00"},
        {"uint64", [](BinaryWriter& w) { SerializerValue<std::uint64_t>::Write(w, ~std::uint64_t{0}); },
         "FF FF FF FF FF FF FF FF"},
        {"float", [](BinaryWriter& w) { SerializerValue<float>::Write(w, 1.0f); }, "00 00 80 3F"},
        {"double", [](BinaryWriter& w) { SerializerValue<double>::Write(w, -2.0); }, "00 00 00 00 00 00 00 C0"},
        {"empty string", [](BinaryWriter& w) { SerializerValue<std::string>::Write(w, ""); }, "00"},
        {"utf-8 string", [](BinaryWriter& w) { SerializerValue<std::string>::Write(w, "\xC3\xA9t\xC3\xA9"); },
         "05 C3 A9 74 C3 A9"},
        {"char 2 bytes", [](BinaryWriter& w) { SerializerValue<char16_t>::Write(w, u'\u00E9'); }, "C3 A9"},
        {"char 3 bytes", [](BinaryWriter& w) { SerializerValue<char16_t>::Write(w, u'\u20AC'); }, "E2 82 AC"},
        {"char array with a pair",
         [](BinaryWriter& w) { SerializerValue<std::u16string>::Write(w, u"a\U0001F600"); },
         "03 00 00 00 61 F0 9F 98 80"},
        {"byte array", [](BinaryWriter& w) { SerializerValue<Bytes>::Write(w, Bytes{9, 8}); }, "02 00 00 00 09 08"},
        {"decimal", [](BinaryWriter& w) { SerializerValue<serial::Decimal>::Write(w, {1, 2, 3, 0x80020000}); },
         "01 00 00 00 02 00 00 00 03 00 00 00 00 00 02 80"},
        {"color32", [](BinaryWriter& w) { SerializerValue<serial::Color32>::Write(w, {1, 2, 3, 4}); },
         "04 01 02 03"},
        {"color", [](BinaryWriter& w) { SerializerValue<serial::Color>::Write(w, {0, 0, 0, 1.0f}); },
         "00 00 80 3F 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"vector2", [](BinaryWriter& w) { SerializerValue<serial::Vector2>::Write(w, {0, 1.0f}); },
         "00 00 00 00 00 00 80 3F"},
    };
    for (const Case& c : cases) EXPECT_EQ(Hex(Written(c.write)), c.expected) << c.name;

    // The length is stored in groups of seven bits, lowest first, with the top bit set when
    // another group follows. For 200 the low group is 0x48, which becomes C8 with the top bit, and
    // the rest is 01. Two length bytes and 200 characters make 202.
    const Bytes long200 = Written([](BinaryWriter& w) { w.WriteString(std::string(200, 'x')); });
    EXPECT_EQ(long200.size(), 202u);
    EXPECT_EQ(Hex({long200[0], long200[1]}), "C8 01");

    serial::Matrix4x4 matrix;
    matrix.m[0][1] = 1.0f;  // row 0, column 1: the second float
    const Bytes m = Written([&](BinaryWriter& w) { SerializerValue<serial::Matrix4x4>::Write(w, matrix); });
    // This check is fatal because the indexing after it would run past a shorter buffer.
    ASSERT_EQ(m.size(), 64u);
    // Finding the value in bytes 4 to 7 proves that the matrix is stored row by row. Column by
    // column, it would be the fifth float, in bytes 16 to 19.
    EXPECT_EQ(Hex({m[4], m[5], m[6], m[7]}), "00 00 80 3F");

    EXPECT_THROW(Written([](BinaryWriter& w) { SerializerValue<char16_t>::Write(w, u'\xD800'); }), FormatError);
}

// Several values share one stream, so a value that took too many or too few bytes would spoil
// those after it. Malformed inputs then get a reader of their own, one per case.
TEST(Serializer, PrimitivesReadBackAndRejectMalformedData) {
    const Bytes data = Written([](BinaryWriter& w) {
        // A length of 300 does not fit in seven bits, so reading it must join two length bytes.
        w.WriteString(std::string(300, 'y'));
        SerializerValue<std::u16string>::Write(w, u"\u00E9\U0001F600z");
        SerializerValue<serial::Quaternion>::Write(w, {1, 2, 3, 4});
        SerializerValue<double>::Write(w, 0.1);
        SerializerValue<std::int8_t>::Write(w, -5);
    });
    BinaryReader reader(data);
    std::string text;
    SerializerValue<std::string>::Read(reader, text);
    EXPECT_EQ(text, std::string(300, 'y'));
    std::u16string chars;
    SerializerValue<std::u16string>::Read(reader, chars);
    EXPECT_EQ(chars, u"\u00E9\U0001F600z");
    serial::Quaternion q;
    SerializerValue<serial::Quaternion>::Read(reader, q);
    EXPECT_EQ(q, (serial::Quaternion{1, 2, 3, 4}));
    double d = 0;
    SerializerValue<double>::Read(reader, d);
    // Exact equality is right here, because the stream holds the eight raw bytes of the double and
    // no decimal text.
    EXPECT_EQ(d, 0.1);
    std::int8_t s = 0;
    SerializerValue<std::int8_t>::Read(reader, s);
    EXPECT_EQ(s, -5);
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_THROW(reader.ReadByte(), EndOfStreamError);

    // Writing true gives 01, but reading must not insist on that value.
    const Bytes anyNonZero = {0x07};
    BinaryReader boolReader(anyNonZero);
    EXPECT_TRUE(boolReader.ReadBool());

    // The flag separates data that ends too early from data that is wrong in itself, as the two
    // raise different exception types.
    struct Bad {
        const char* name;
        Bytes bytes;
        std::function<void(BinaryReader&)> read;
        bool endOfStream;
    };
    // FF FF FF FF 0F decodes to 0xFFFFFFFF, beyond the length limit. As a four-byte count, FF FF
    // FF 7F is 2147483647, a legal number that the one remaining byte cannot satisfy, whereas FF
    // FF FF FF is -1 and malformed. C0 80 spells zero in two bytes where one is enough. In the cut
    // pair, the count allows one UTF-16 unit but the four bytes decode to two. The decimal keeps
    // its scale in byte 14.
    const Bad bad[] = {
        {"six length bytes", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, [](BinaryReader& r) { r.ReadString(); }, false},
        {"length above 2^31", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, [](BinaryReader& r) { r.ReadString(); }, false},
        {"string longer than the data", {0x05, 'a', 'b'}, [](BinaryReader& r) { r.ReadString(); }, true},
        {"huge byte array", {0xFF, 0xFF, 0xFF, 0x7F, 1}, [](BinaryReader& r) { ValueCodec<Bytes>::Read(r); }, true},
        {"negative byte array", {0xFF, 0xFF, 0xFF, 0xFF}, [](BinaryReader& r) { ValueCodec<Bytes>::Read(r); }, false},
        {"overlong utf-8", {0xC0, 0x80}, [](BinaryReader& r) { ValueCodec<char16_t>::Read(r); }, false},
        {"encoded surrogate", {0xED, 0xA0, 0x80}, [](BinaryReader& r) { ValueCodec<char16_t>::Read(r); }, false},
        {"char beyond 16 bits", {0xF0, 0x9F, 0x98, 0x80}, [](BinaryReader& r) { ValueCodec<char16_t>::Read(r); },
         false},
        {"pair cut by the count", {1, 0, 0, 0, 0xF0, 0x9F, 0x98, 0x80},
         [](BinaryReader& r) { ValueCodec<std::u16string>::Read(r); }, false},
        {"decimal scale 29", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 29, 0},
         [](BinaryReader& r) { ValueCodec<serial::Decimal>::Read(r); }, false},
    };
    for (const Bad& b : bad) {
        BinaryReader r(b.bytes);
        if (b.endOfStream)
            EXPECT_THROW(b.read(r), EndOfStreamError) << b.name;
        else
            EXPECT_THROW(b.read(r), FormatError) << b.name;
    }
}

// Null and empty collections are written as the same bytes, so a reader cannot tell them apart. A
// record collection takes eight bytes, four for the row count and four for the entry count. A
// collection of plain values has no type table and takes only four.
TEST(Serializer, EmptyAndNullCollections) {
    using Dict = SerializerDictOfValueClass<std::int32_t, Item>;
    const Dict::Dict empty;
    EXPECT_EQ(Hex(Written([&](BinaryWriter& w) { Dict::Write(w, empty); })), "00 00 00 00 00 00 00 00");
    EXPECT_EQ(Hex(Written([&](BinaryWriter& w) { Dict::Write(w, nullptr); })), "00 00 00 00 00 00 00 00");
    EXPECT_EQ(Hex(Written([&](BinaryWriter& w) { SerializerListOfValue<std::int32_t>::Write(w, nullptr); })),
              "00 00 00 00");
    EXPECT_EQ(Hex(Written([&](BinaryWriter& w) { SerializerListOfValue<std::int32_t>::Write(w, {}); })),
              "00 00 00 00");
    EXPECT_EQ(Hex(Written([&](BinaryWriter& w) { SerializerDictOfValueValue<std::int32_t, bool>::Write(w, nullptr); })),
              "00 00 00 00");

    const Bytes zeros(8, 0);
    BinaryReader reader(zeros, &Types());
    Dict::Dict read{{5, std::make_shared<Item>(1)}};  // what the variable held is dropped
    Dict::Read(reader, read);
    EXPECT_TRUE(read.empty());
}

// Compares a whole stream in which 21 entries share one type. The type name is stored once in the
// table, and each entry holds just its key, a row index and the record data.
TEST(Serializer, RecordDictionaryLayoutWithOneTableRowAndNullEntries) {
    using Dict = SerializerDictOfValueClass<std::int32_t, Item>;
    Dict::Dict dict;
    for (std::int32_t key = 0; key < 21; ++key) dict[key] = std::make_shared<Item>(key * 10);
    dict[3] = nullptr;
    const Bytes bytes = Written([&](BinaryWriter& w) { Dict::Write(w, dict); });

    ByteBuilder expected;
    // In order: one row, row index 0, type name, version 1, then 21 entries. The null at key 3
    // replaced a record, so it still counts. The loop expects ascending keys, so the dictionary
    // has to be written in that order.
    expected.I32(1).I32(0).Str(Qualified("Item")).I32(1).I32(21);
    for (std::int32_t key = 0; key < 21; ++key) {
        expected.I32(key);
        // Index -1 marks a null and has no data after it, so the next bytes are already key 4.
        if (key == 3)
            expected.I32(-1);
        else
            expected.I32(0).I32(key * 10).I32(0);  // row 0, value, empty extras list
    }
    EXPECT_EQ(Hex(bytes), Hex(expected));

    BinaryReader reader(bytes, &Types());
    Dict::Dict read;
    Dict::Read(reader, read);
    ASSERT_EQ(read.size(), 21u);
    // Since at() throws for a missing key, this shows that key 3 was stored with a null and not
    // left out.
    EXPECT_EQ(read.at(3), nullptr);
    EXPECT_EQ(read.at(20)->value, 200);
    EXPECT_EQ(read.at(20)->readVersion, 1);
    EXPECT_EQ(reader.Remaining(), 0u);
}

// Entries name the index stored in a row, not the position of the row. Index 0 must find Item
// although its row comes second in the table.
TEST(Serializer, MixedRecordTypesUseRowsByStoredIndexAndTheirVersions) {
    // Rows arrive as 1, 0; Item stored under version 0 (no extras list).
    const Bytes bytes = ByteBuilder()
                            .I32(2)
                            .I32(1).Str(Qualified("SpecialItem")).I32(3)
                            .I32(0).Str("Item").I32(0)  // the bare name resolves too
                            .I32(2)
                            .I32(0).I32(7)
                            .I32(1).I32(8).I32(1).I32(42)
                            .Bytes();
    BinaryReader reader(bytes, &Types());
    std::vector<std::shared_ptr<Item>> list;
    // The first entry is an Item of version 0 and takes only the value 7. The second is a
    // SpecialItem of version 3 and takes value 8, list count 1 and element 42. If the first were
    // read as version 1, it would take the next 1 as a list count and the 8 after it as an
    // element.
    SerializerListOfClass<Item>::Read(reader, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->TypeName(), "Item");
    EXPECT_EQ(list[0]->readVersion, 0);
    EXPECT_EQ(list[0]->value, 7);
    EXPECT_EQ(list[1]->TypeName(), "SpecialItem");
    EXPECT_EQ(list[1]->readVersion, 3);
    EXPECT_EQ(list[1]->extras, std::vector<std::int32_t>{42});

    // Written back, rows come in order of first appearance with each type's version.
    const Bytes rewritten = Written([&](BinaryWriter& w) { SerializerListOfClass<Item>::Write(w, list); });
    // The expected bytes end with the table, and only a prefix of that length is compared, so the
    // entries are not checked here. Item was read under version 0 but is written under version 1,
    // which matches the extras list that WriteBinary adds.
    const Bytes head = ByteBuilder().I32(2).I32(0).Str(Qualified("Item")).I32(1).I32(1)
                           .Str(Qualified("SpecialItem")).I32(3).Bytes();
    EXPECT_EQ(Hex(Bytes(rewritten.begin(), rewritten.begin() + static_cast<long>(head.size()))), Hex(head));
}

// Errors raised while a collection is read come out as SerializationException with a fixed prefix,
// and the original error stays reachable through Inner.
TEST(Serializer, CollectionReadFailuresCarryThePrefixAndTheCause) {
    using Dict = SerializerDictOfValueClass<std::int32_t, Item>;
    // Builds a table with a single row of version 1. The entry count and the entries are left for
    // each case to append.
    const auto table = [](std::int32_t aIndex, const std::string& aName) {
        return ByteBuilder().I32(1).I32(aIndex).Str(aName).I32(1);
    };
    struct Case {
        const char* name;
        Bytes bytes;
        std::string cause;
    };
    // The cases for an unknown and a hidden type have no entries, so reading the table alone must
    // raise the error. In the duplicate case two complete entries use key 4, with values 1 and 2.
    // The last case announces three entries but ends after the first key.
    const Case cases[] = {
        {"type index outside the table", table(0, "Item").I32(1).I32(0).I32(1).Bytes(), "type index 1 outside the type table"},
        {"row index outside the table", table(1, "Item").I32(0).Bytes(), "type table row index 1 outside 0 to 0"},
        {"negative row count", ByteBuilder().I32(-1).I32(0).Bytes(), "negative type table row count -1"},
        {"unknown type", table(0, "Nobody").I32(0).Bytes(), "unknown record type 'Nobody'"},
        {"not public", table(0, "Hidden").I32(0).Bytes(), "Can't create collection data because Hidden is not public"},
        {"wrong record type", table(0, "Other").I32(1).I32(0).I32(0).Str("x").Bytes(), "Other is not a Item"},
        {"duplicate key",
         table(0, "Item").I32(2).I32(4).I32(0).I32(1).I32(0).I32(4).I32(0).I32(2).I32(0).Bytes(),
         "An item with the same key has already been added."},
        {"cut short", table(0, "Item").I32(3).I32(0).Bytes(), "Unable to read beyond the end of the stream."},
    };
    for (const Case& c : cases) {
        BinaryReader reader(c.bytes, &Types());
        Dict::Dict dict;
        try {
            Dict::Read(reader, dict);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const SerializationException& e) {
            EXPECT_EQ(std::string(e.what()), "Error reading collection data: " + c.cause) << c.name;
            EXPECT_NE(e.Inner(), nullptr) << c.name;
        }
    }

    // A negative entry count is no failure: an empty collection.
    const Bytes negative = table(0, "Item").I32(-4).Bytes();
    BinaryReader reader(negative, &Types());
    Dict::Dict dict;
    Dict::Read(reader, dict);
    EXPECT_TRUE(dict.empty());

    // A dictionary of plain values has no table: the count 2 is followed by key and one-byte
    // value, with key 1 occurring twice. The values differ, but the key alone decides. The reader
    // needs no registry, and the message has a different prefix from that of record collections.
    const Bytes valueDuplicate = ByteBuilder().I32(2).I32(1).U8(1).I32(1).U8(0).Bytes();
    BinaryReader valueReader(valueDuplicate);
    std::map<std::int32_t, bool> values;
    EXPECT_EQ(FailureOf([&] { SerializerDictOfValueValue<std::int32_t, bool>::Read(valueReader, values); }),
              "Error reading dictionary data: An item with the same key has already been added.");
}

// The inner list and the list around it each add the prefix, so the message shows how deep in the
// data the read broke off.
TEST(Serializer, NestedCollectionFailuresAreWrappedOncePerLevel) {
    // An Item whose own extras list is cut short, inside a list of Items.
    const Bytes bytes = ByteBuilder().I32(1).I32(0).Str("Item").I32(1).I32(1).I32(0).I32(5).I32(3).I32(1).Bytes();
    // The stream declares one row for Item, version 1, and one entry of row 0 with value 5. Its
    // extras list then promises three elements but holds only the first.
    BinaryReader reader(bytes, &Types());
    std::vector<std::shared_ptr<Item>> list;
    EXPECT_EQ(FailureOf([&] { SerializerListOfClass<Item>::Read(reader, list); }),
              "Error reading collection data: Error reading collection data: Unable to read beyond the end of the "
              "stream.");

    // The null stands before the first real record, so collecting the types must pass over it.
    // After reading it must still be at position 0, or the later records would move.
    std::vector<std::shared_ptr<Item>> withNull{nullptr, std::make_shared<Item>(2)};
    const Bytes written = Written([&](BinaryWriter& w) { SerializerListOfClass<Item>::Write(w, withNull); });
    BinaryReader back(written, &Types());
    std::vector<std::shared_ptr<Item>> read;
    SerializerListOfClass<Item>::Read(back, read);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], nullptr);
    EXPECT_EQ(read[1]->value, 2);
}

// A record on its own has no type table: its name, version and data simply follow one another.
// Errors in that header keep their own type, while an error in the data is wrapped.
TEST(Serializer, TopLevelRecordHeaderAndFailures) {
    Item item(5);
    item.extras = {1, 2};
    const Bytes bytes = Written([&](BinaryWriter& w) { SerializerClass<Item>::Write(w, item); });
    // After the header come value 5, list count 2 and the elements 1 and 2.
    EXPECT_EQ(Hex(bytes), Hex(ByteBuilder().Str(Qualified("Item")).I32(1).I32(5).I32(2).I32(1).I32(2)));

    BinaryReader reader(bytes, &Types());
    std::shared_ptr<Item> read;
    SerializerClass<Item>::Read(reader, read);
    EXPECT_EQ(read->value, 5);
    EXPECT_EQ(read->extras, (std::vector<std::int32_t>{1, 2}));

    // A derived type named in the header is created as itself.
    const Bytes special = ByteBuilder().Str("SpecialItem").I32(0).I32(9).Bytes();
    // Stored version 0 means there is no extras list, so the stream ends after 9 even though the
    // current version of SpecialItem is 3. The pointer passed in still holds an Item and must end
    // up with a record of the named type.
    BinaryReader specialReader(special, &Types());
    SerializerClass<Item>::Read(specialReader, read);
    EXPECT_EQ(read->TypeName(), "SpecialItem");
    EXPECT_EQ(read->readVersion, 0);

    // The caller holds the record before it is filled: a failure leaves it partly read.
    const Bytes cut = ByteBuilder().Str("Item").I32(1).I32(77).I32(2).I32(1).Bytes();
    // The value 77 is complete, then the list promises two elements and holds one. The failure
    // thus comes after the value has been set.
    BinaryReader cutReader(cut, &Types());
    std::shared_ptr<Item> partial;
    EXPECT_THROW(SerializerClass<Item>::Read(cutReader, partial), SerializationException);
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->value, 77);

    // Header failures are not wrapped.
    const Bytes unknown = ByteBuilder().Str("Nobody").I32(0).Bytes();
    BinaryReader unknownReader(unknown, &Types());
    EXPECT_THROW(SerializerClass<Item>::Read(unknownReader, read), FormatError);
    const Bytes other = ByteBuilder().Str("Other").I32(0).Str("x").Bytes();
    BinaryReader otherReader(other, &Types());
    EXPECT_THROW(SerializerClass<Item>::Read(otherReader, read), FormatError);
    // These bytes were read correctly above; without a registry the same type name cannot be
    // resolved.
    BinaryReader noRegistry(bytes);
    EXPECT_THROW(SerializerClass<Item>::Read(noRegistry, read), FormatError);
    // The cast gives the null a record pointer type. A single record has no stored form for null,
    // unlike an entry in a collection, which is written as index -1.
    EXPECT_THROW(Written([](BinaryWriter& w) { SerializerClass<Item>::Write(w, static_cast<const Item*>(nullptr)); }),
                 ArgumentError);
}

// Dictionaries keyed by records are held as sequences of pairs, so entries are added at the end
// and found by position after reading.
TEST(Serializer, RecordKeyedDictionariesRoundTrip) {
    SerializerDictOfClassClass<Item, Other>::Dict dict;
    auto other = std::make_shared<Other>();
    other->name = "o";
    dict.emplace_back(std::make_shared<Item>(1), other);
    dict.emplace_back(std::make_shared<SpecialItem>(2), nullptr);
    const Bytes bytes = Written([&](BinaryWriter& w) { SerializerDictOfClassClass<Item, Other>::Write(w, dict); });
    // One table for keys and values: Item, Other, SpecialItem.
    const Bytes head = ByteBuilder().I32(3).I32(0).Str(Qualified("Item")).I32(1).I32(1).Str(Qualified("Other"))
                           .I32(0).I32(2).Str(Qualified("SpecialItem")).I32(3).Bytes();
    // Types are gathered pair by pair, which puts Other before SpecialItem. Gathering all keys
    // first would swap those two rows. The null value adds no row.
    EXPECT_EQ(Hex(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(head.size()))), Hex(head));

    BinaryReader reader(bytes, &Types());
    SerializerDictOfClassClass<Item, Other>::Dict read;
    SerializerDictOfClassClass<Item, Other>::Read(reader, read);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].first->value, 1);
    EXPECT_EQ(read[0].second->name, "o");
    EXPECT_EQ(read[1].first->TypeName(), "SpecialItem");
    EXPECT_EQ(read[1].second, nullptr);

    SerializerDictOfClassValue<Item, float>::Dict keyed{{std::make_shared<Item>(3), 2.5f}};
    const Bytes keyedBytes = Written([&](BinaryWriter& w) { SerializerDictOfClassValue<Item, float>::Write(w, keyed); });
    BinaryReader keyedReader(keyedBytes, &Types());
    SerializerDictOfClassValue<Item, float>::Dict keyedRead;
    SerializerDictOfClassValue<Item, float>::Read(keyedReader, keyedRead);
    ASSERT_EQ(keyedRead.size(), 1u);
    EXPECT_EQ(keyedRead[0].first->value, 3);
    // 2.5 has an exact binary form, and the stream keeps the raw float, so plain equality holds.
    EXPECT_EQ(keyedRead[0].second, 2.5f);

    // Null is accepted as a value but not as a key. The pair before it is valid, so the error
    // comes from this second key, and it appears under the prefix used for writing.
    keyed.emplace_back(nullptr, 1.0f);
    EXPECT_EQ(FailureOf([&] { Written([&](BinaryWriter& w) { SerializerDictOfClassValue<Item, float>::Write(w, keyed); }); }),
              "Error writing data collection: A dictionary key cannot be null.");
}
