#pragma once
// Stateless serializers for plain values, top-level records and collections of
// values and records. A collection holding records is preceded by a type table
// naming each record type once with the version it was written under.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/save/BinaryStream.h"
#include "game/save/ISerializable.h"
#include "game/save/RecordTypeRegistry.h"
#include "game/save/SaveErrors.h"
#include "game/save/ValueCodec.h"

namespace game {

constexpr std::int32_t NULL_ENTRY = -1;

// A dictionary keyed by records: records compare by identity, so it keeps its
// entries in order as pairs.
template <class K, class V>
using RecordKeyedDictionary = std::vector<std::pair<std::shared_ptr<K>, V>>;

// A row of the writer's type table.
struct IndexVersionItem {
    std::int32_t Index;
    std::int32_t Version;
};

// A row of the reader's type table; Type is null for a row the table did not fill.
struct TypeVersionItem {
    const RecordTypeRegistry::Entry* Type = nullptr;
    std::int32_t Version = 0;
};

// The writer's type table: one row per record type, in order of first appearance.
class TypeTable {
public:
    void Note(const ISerializable* aRecord);
    std::int32_t IndexOf(const ISerializable& aRecord) const;
    const std::vector<std::pair<std::string, IndexVersionItem>>& Rows() const { return mRows; }

private:
    std::vector<std::pair<std::string, IndexVersionItem>> mRows;  // qualified type name, row
};

struct Serialization {
    static void WriteTypeTable(BinaryWriter& aWriter, const TypeTable& aTable);
    static void ReadTypeTable(BinaryReader& aReader, std::vector<TypeVersionItem>& aTable);

    // One record of a collection: its row index and fields, or NULL_ENTRY.
    static void WriteEntry(BinaryWriter& aWriter, const TypeTable& aTable, const ISerializable* aRecord);
    // Reads the row index and creates the (still empty) record; null for NULL_ENTRY.
    static std::shared_ptr<ISerializable> CreateEntry(BinaryReader& aReader,
                                                      const std::vector<TypeVersionItem>& aTable,
                                                      std::int32_t& aVersion);

    template <class T>
    static std::shared_ptr<T> ReadEntry(BinaryReader& aReader, const std::vector<TypeVersionItem>& aTable) {
        std::int32_t version = 0;
        std::shared_ptr<ISerializable> created = CreateEntry(aReader, aTable, version);
        if (!created) return nullptr;
        std::shared_ptr<T> record = std::dynamic_pointer_cast<T>(created);
        if (!record) throw FormatError(std::string(created->TypeName()) + " is not a " + std::string(T::TYPE_NAME));
        record->ReadBinary(aReader, version);
        return record;
    }

    // Runs aBody; any failure becomes a SerializationException with the prefix.
    template <class F>
    static void Guard(const char* aPrefix, F&& aBody) {
        try {
            aBody();
        } catch (const std::exception& e) {
            throw SerializationException(aPrefix + std::string(e.what()), std::current_exception());
        }
    }

    static constexpr const char* READ_COLLECTION = "Error reading collection data: ";
    static constexpr const char* WRITE_COLLECTION = "Error writing data collection: ";
    static constexpr const char* READ_DICTIONARY = "Error reading dictionary data: ";
    static constexpr const char* WRITE_DICTIONARY = "Error writing dictionary data: ";
};

template <HasValueCodec T>
struct SerializerValue {
    static void Write(BinaryWriter& aWriter, const T& aValue) { ValueCodec<T>::Write(aWriter, aValue); }
    static void Read(BinaryReader& aReader, T& aValue) { aValue = ValueCodec<T>::Read(aReader); }
};

template <class T>
struct SerializerClass {
    static void Write(BinaryWriter& aWriter, const T* aRecord) {
        if (!aRecord) throw ArgumentError("Value cannot be null.", "aRecord");
        WriteTypeHeader(aWriter, *aRecord);
        WriteData(aWriter, *aRecord);
    }
    static void Write(BinaryWriter& aWriter, const T& aRecord) { Write(aWriter, &aRecord); }
    static void WriteTypeHeader(BinaryWriter& aWriter, const T& aRecord) {
        aWriter.WriteString(QualifiedTypeName(T::TYPE_NAME));
        aWriter.WriteInt32(aRecord.CurVersion());
    }
    static void WriteData(BinaryWriter& aWriter, const T& aRecord) { aRecord.WriteBinary(aWriter); }

    // The record is handed to the caller before it is filled: a failing read
    // leaves the caller with a partly read record.
    static void Read(BinaryReader& aReader, std::shared_ptr<T>& aRecord) {
        std::int32_t version = 0;
        const RecordTypeRegistry::Entry& type = ReadTypeHeader(aReader, version);
        ReadData(aReader, version, type, aRecord);
    }
    static const RecordTypeRegistry::Entry& ReadTypeHeader(BinaryReader& aReader, std::int32_t& aVersion);
    static void ReadData(BinaryReader& aReader, std::int32_t aVersion, const RecordTypeRegistry::Entry& aType,
                         std::shared_ptr<T>& aRecord) {
        std::shared_ptr<T> record = std::dynamic_pointer_cast<T>(aType.create());
        if (!record) throw FormatError(aType.shortName + " is not a " + std::string(T::TYPE_NAME));
        aRecord = record;
        record->ReadBinary(aReader, aVersion);
    }
};

// Resolves the header's type name; failures reach the caller unwrapped.
const RecordTypeRegistry::Entry& ReadClassHeader(BinaryReader& aReader, std::int32_t& aVersion);

template <class T>
const RecordTypeRegistry::Entry& SerializerClass<T>::ReadTypeHeader(BinaryReader& aReader, std::int32_t& aVersion) {
    return ReadClassHeader(aReader, aVersion);
}

template <HasValueCodec T>
struct SerializerListOfValue {
    static void Write(BinaryWriter& aWriter, const std::vector<T>* aList) {
        Serialization::Guard(Serialization::WRITE_COLLECTION, [&] {
            if (!aList) return aWriter.WriteInt32(0);
            aWriter.WriteInt32(static_cast<std::int32_t>(aList->size()));
            for (const T& value : *aList) ValueCodec<T>::Write(aWriter, value);
        });
    }
    static void Write(BinaryWriter& aWriter, const std::vector<T>& aList) { Write(aWriter, &aList); }
    static void Read(BinaryReader& aReader, std::vector<T>& aList) {
        Serialization::Guard(Serialization::READ_COLLECTION, [&] {
            aList = std::vector<T>();
            const std::int32_t count = aReader.ReadInt32();
            for (std::int32_t i = 0; i < count; ++i) aList.push_back(ValueCodec<T>::Read(aReader));
        });
    }
};

template <class T>
struct SerializerListOfClass {
    using List = std::vector<std::shared_ptr<T>>;
    static void Write(BinaryWriter& aWriter, const List* aList) {
        Serialization::Guard(Serialization::WRITE_COLLECTION, [&] {
            TypeTable table;
            if (aList)
                for (const auto& record : *aList) table.Note(record.get());
            Serialization::WriteTypeTable(aWriter, table);
            aWriter.WriteInt32(aList ? static_cast<std::int32_t>(aList->size()) : 0);
            if (aList)
                for (const auto& record : *aList) Serialization::WriteEntry(aWriter, table, record.get());
        });
    }
    static void Write(BinaryWriter& aWriter, const List& aList) { Write(aWriter, &aList); }
    static void Read(BinaryReader& aReader, List& aList) {
        Serialization::Guard(Serialization::READ_COLLECTION, [&] {
            std::vector<TypeVersionItem> table;
            Serialization::ReadTypeTable(aReader, table);
            aList = List();
            const std::int32_t count = aReader.ReadInt32();
            for (std::int32_t i = 0; i < count; ++i) aList.push_back(Serialization::ReadEntry<T>(aReader, table));
        });
    }
};

namespace detail {
template <class Map, class K, class V>
void AddUnique(Map& aMap, K&& aKey, V&& aValue) {
    if (!aMap.emplace(std::forward<K>(aKey), std::forward<V>(aValue)).second)
        throw FormatError("An item with the same key has already been added.");
}
template <class K>
const K& NonNullKey(const std::shared_ptr<K>& aKey) {
    if (!aKey) throw FormatError("A dictionary key cannot be null.");
    return *aKey;
}
}  // namespace detail

// The two halves of a dictionary entry. A plain value is written with its
// codec; a record is a row of the type table and its fields (a record key
// may not be null).
template <HasValueCodec T>
struct DictValuePart {
    using Stored = T;
    static constexpr bool IS_RECORD = false;
    static void Note(TypeTable&, const Stored&) {}
    static void Write(BinaryWriter& aWriter, const TypeTable&, const Stored& aValue) { ValueCodec<T>::Write(aWriter, aValue); }
    static Stored Read(BinaryReader& aReader, const std::vector<TypeVersionItem>&) { return ValueCodec<T>::Read(aReader); }
};

template <class T>
struct DictRecordPart {
    using Stored = std::shared_ptr<T>;
    static constexpr bool IS_RECORD = true;
    static void Note(TypeTable& aTable, const Stored& aRecord) { aTable.Note(aRecord.get()); }
    static void Write(BinaryWriter& aWriter, const TypeTable& aTable, const Stored& aRecord) {
        Serialization::WriteEntry(aWriter, aTable, aRecord.get());
    }
    static Stored Read(BinaryReader& aReader, const std::vector<TypeVersionItem>& aTable) {
        return Serialization::ReadEntry<T>(aReader, aTable);
    }
};

template <class T>
struct DictRecordKeyPart : DictRecordPart<T> {
    using Stored = std::shared_ptr<T>;
    static void Write(BinaryWriter& aWriter, const TypeTable& aTable, const Stored& aKey) {
        Serialization::WriteEntry(aWriter, aTable, &detail::NonNullKey(aKey));
    }
    static Stored Read(BinaryReader& aReader, const std::vector<TypeVersionItem>& aTable) {
        Stored key = Serialization::ReadEntry<T>(aReader, aTable);
        detail::NonNullKey(key);
        return key;
    }
};

// A dictionary of KeyPart and ValuePart entries: its count, then its entries.
// With records on either side a type table comes first. A map refuses a key
// read twice; a record-keyed dictionary keeps its entries as read.
template <class KeyPart, class ValuePart, class D>
struct SerializerDict {
    using Dict = D;
    static constexpr bool HAS_RECORDS = KeyPart::IS_RECORD || ValuePart::IS_RECORD;

    static void Write(BinaryWriter& aWriter, const Dict* aDict) {
        Serialization::Guard(HAS_RECORDS ? Serialization::WRITE_COLLECTION : Serialization::WRITE_DICTIONARY, [&] {
            TypeTable table;
            if constexpr (HAS_RECORDS) {
                if (aDict)
                    for (const auto& [key, value] : *aDict) {
                        KeyPart::Note(table, key);
                        ValuePart::Note(table, value);
                    }
                Serialization::WriteTypeTable(aWriter, table);
            }
            aWriter.WriteInt32(aDict ? static_cast<std::int32_t>(aDict->size()) : 0);
            if (!aDict) return;
            for (const auto& [key, value] : *aDict) {
                KeyPart::Write(aWriter, table, key);
                ValuePart::Write(aWriter, table, value);
            }
        });
    }
    static void Write(BinaryWriter& aWriter, const Dict& aDict) { Write(aWriter, &aDict); }
    static void Read(BinaryReader& aReader, Dict& aDict) {
        Serialization::Guard(HAS_RECORDS ? Serialization::READ_COLLECTION : Serialization::READ_DICTIONARY, [&] {
            std::vector<TypeVersionItem> table;
            if constexpr (HAS_RECORDS) Serialization::ReadTypeTable(aReader, table);
            aDict = Dict();
            const std::int32_t count = aReader.ReadInt32();
            for (std::int32_t i = 0; i < count; ++i) {
                typename KeyPart::Stored key = KeyPart::Read(aReader, table);
                typename ValuePart::Stored value = ValuePart::Read(aReader, table);
                if constexpr (KeyPart::IS_RECORD)
                    aDict.emplace_back(std::move(key), std::move(value));
                else
                    detail::AddUnique(aDict, std::move(key), std::move(value));
            }
        });
    }
};

template <HasValueCodec K, HasValueCodec V>
using SerializerDictOfValueValue = SerializerDict<DictValuePart<K>, DictValuePart<V>, std::map<K, V>>;
template <HasValueCodec K, class V>
using SerializerDictOfValueClass = SerializerDict<DictValuePart<K>, DictRecordPart<V>, std::map<K, std::shared_ptr<V>>>;
template <class K, HasValueCodec V>
using SerializerDictOfClassValue = SerializerDict<DictRecordKeyPart<K>, DictValuePart<V>, RecordKeyedDictionary<K, V>>;
template <class K, class V>
using SerializerDictOfClassClass =
    SerializerDict<DictRecordKeyPart<K>, DictRecordPart<V>, RecordKeyedDictionary<K, std::shared_ptr<V>>>;

}  // namespace game
