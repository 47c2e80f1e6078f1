#pragma once
// The element records of the user save, one per constellation, snowflake code
// and reward step. Version 0 is their only layout.
#include <cstdint>
#include <string_view>

#include "engine/core/Clock.h"
#include "game/save/ISerializable.h"

namespace game {

struct ConstellationData : ISerializable {
    static constexpr std::string_view TYPE_NAME = "ConstellationData";
    eng::Ticks revealTime = 0;  // local time of the first find; 0: not found
    bool isFound = false;
    bool isNew = false;

    std::string_view TypeName() const override { return TYPE_NAME; }
    std::int32_t CurVersion() const override { return 0; }
    void WriteBinary(BinaryWriter& aBinWriter) const override;
    ISerializable& ReadBinary(BinaryReader& aBinReader, std::int32_t aVersion) override;
};

struct CollectableData : ISerializable {
    static constexpr std::string_view TYPE_NAME = "CollectableData";
    eng::Ticks generateTime = 0;  // local time of the last snowflake code
    bool isInCooldown = false;

    std::string_view TypeName() const override { return TYPE_NAME; }
    std::int32_t CurVersion() const override { return 0; }
    void WriteBinary(BinaryWriter& aBinWriter) const override;
    ISerializable& ReadBinary(BinaryReader& aBinReader, std::int32_t aVersion) override;
};

struct RewardData : ISerializable {
    static constexpr std::string_view TYPE_NAME = "RewardData";
    static constexpr std::int32_t STATE_CLOSED = 0;
    static constexpr std::int32_t STATE_OPENED = 2;
    std::int32_t state = STATE_CLOSED;

    std::string_view TypeName() const override { return TYPE_NAME; }
    std::int32_t CurVersion() const override { return 0; }
    void WriteBinary(BinaryWriter& aBinWriter) const override;
    ISerializable& ReadBinary(BinaryReader& aBinReader, std::int32_t aVersion) override;
};

}  // namespace game
