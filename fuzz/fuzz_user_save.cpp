// The user save reader on arbitrary plain content (storage version, then the
// record). What it accepts must write back and read again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "game/save/BinaryStream.h"
#include "game/save/Serializers.h"
#include "game/save/UserSave.h"

namespace {

std::vector<std::uint8_t> Write(const game::UserSave& aSave) {
    game::BinaryWriter writer;
    writer.WriteInt32(0);
    game::SerializerClass<game::UserSave>::Write(writer, aSave);
    return writer.Release();
}

std::shared_ptr<game::UserSave> Read(const std::uint8_t* aData, std::size_t aSize) {
    game::BinaryReader reader({aData, aSize}, &game::SaveRecordTypes());
    reader.ReadInt32();
    std::shared_ptr<game::UserSave> save;
    game::SerializerClass<game::UserSave>::Read(reader, save);
    return save;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
    std::shared_ptr<game::UserSave> save;
    try {
        save = Read(aData, aSize);
    } catch (const std::exception&) {
        return 0;
    }
    save->ValidateExpiration(eng::calendar::FromCivil(2027, 3, 1));
    const std::vector<std::uint8_t> first = Write(*save);
    const std::vector<std::uint8_t> second = Write(*Read(first.data(), first.size()));
    if (first != second) __builtin_trap();
    return 0;
}
