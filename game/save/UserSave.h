#pragma once
// The player's persisted progress: finds, snowflake-code cooldowns, tutorial
// and contest flags, contest chances and reward steps. Written as version 2;
// versions 0 and 1 are read and upgraded.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "engine/core/Clock.h"
#include "game/base/SkyTypes.h"
#include "game/save/DataSaveWatcher.h"
#include "game/save/ISerializable.h"
#include "game/save/SaveRecords.h"

namespace game {

class RecordTypeRegistry;

class UserSave : public DataSaveWatcher, public ISerializable {
public:
    static constexpr std::string_view TYPE_NAME = "UserSave";
    static constexpr std::int32_t CURRENT_VERSION = 2;
    // Constellation ids 0 to 20 (Last, 21, is no key), as the sky types count them.
    static constexpr std::int32_t CONSTELLATION_COUNT = ::game::CONSTELLATION_COUNT;
    static constexpr std::int32_t SANTA_CLAUS = static_cast<std::int32_t>(EConstellation::SantaClaus);
    static constexpr std::int32_t REWARD_COUNT = 5;          // reward steps 0 to 4
    static constexpr int EXPIRATION_MONTHS = 8;

    using ConstellationDict = std::map<std::int32_t, std::shared_ptr<ConstellationData>>;
    using CollectableDict = std::map<std::int32_t, std::shared_ptr<CollectableData>>;
    using RewardDict = std::map<std::int32_t, std::shared_ptr<RewardData>>;
    using TutorialDict = std::map<std::int32_t, bool>;

    UserSave();  // every key present, each with a fresh record

    bool SetupCompleted() const { return mSetupCompleted; }
    void SetSetupCompleted(bool aValue) { mSetupCompleted = aValue; }
    bool TutoAlreadyShown() const { return mTutoAlreadyShown; }
    void SetTutoAlreadyShown(bool aValue) { mTutoAlreadyShown = aValue; }
    bool SmallContestDescriptionShown() const { return mSmallContestDescriptionShown; }
    void SetSmallContestDescriptionShown(bool aValue) { mSmallContestDescriptionShown = aValue; }
    bool BigContestDescriptionShown() const { return mBigContestDescriptionShown; }
    void SetBigContestDescriptionShown(bool aValue) { mBigContestDescriptionShown = aValue; }
    bool BigContestCompleted() const { return mBigContestCompleted; }
    void SetBigContestCompleted(bool aValue) { mBigContestCompleted = aValue; }
    bool ContestFirstAccessShown() const { return mContestFirstAccessShown; }
    void SetContestFirstAccessShown(bool aValue) { mContestFirstAccessShown = aValue; }
    std::int32_t ContestChance() const { return mContestChance; }
    void SetContestChance(std::int32_t aValue) { mContestChance = aValue; }

    ConstellationDict& GetDictConstellationData() { return mDictConstellationData; }
    const ConstellationDict& GetDictConstellationData() const { return mDictConstellationData; }
    CollectableDict& GetDictCollectableData() { return mDictCollectableData; }
    const CollectableDict& GetDictCollectableData() const { return mDictCollectableData; }
    TutorialDict& GetDictTutorialStep() { return mDictTutorialStep; }
    RewardDict& GetDictRewardData() { return mDictRewardData; }
    const RewardDict& GetDictRewardData() const { return mDictRewardData; }

    // Each of these changes an existing key only; an absent key (or a null record) is ignored.
    void SetDictConstellationData(std::int32_t aConstellationId, std::shared_ptr<ConstellationData> aData);
    void SetDictConstellationNewState(std::int32_t aConstellationId, bool aIsNew);
    void SetDictCollectableData(std::int32_t aCollectableId, bool aInCooldown, eng::Ticks aGenerateTime);
    void SetDictTutorialStep(std::int32_t aStepId, bool aDone);
    void RewardState(std::int32_t aId, std::int32_t aState);

    bool HasANewConstellation() const;
    bool RewardIsOpen(std::int32_t aId) const;
    // Every find of constellations 0 to 20 is forgotten; collectables stay.
    void ResetAllContellations();
    // Forgets finds made more than eight calendar months before aNow.
    void ValidateExpiration(eng::Ticks aNow);
    void ValidateExpiration(const eng::Clock& aClock);

    // The version this record was read with; -1 for a record that was never read.
    std::int32_t LoadedVersion() const { return mLoadedVersion; }

    void Watcher(ETypeWatcher) override {}  // records no lines

    std::string_view TypeName() const override { return TYPE_NAME; }
    std::int32_t CurVersion() const override { return CURRENT_VERSION; }
    void WriteBinary(BinaryWriter& aBinWriter) const override;
    // Versions other than 0, 1 and 2 read nothing and leave the defaults.
    ISerializable& ReadBinary(BinaryReader& aBinReader, std::int32_t aVersion) override;

private:
    // Every game lookup expects keys 0 to 20 (0 to 4 for rewards) to hold a record.
    void FillMissingKeys();

    bool mSetupCompleted = false;
    ConstellationDict mDictConstellationData;
    CollectableDict mDictCollectableData;
    TutorialDict mDictTutorialStep;  // never saved
    bool mTutoAlreadyShown = false;
    bool mSmallContestDescriptionShown = false;
    bool mBigContestDescriptionShown = false;
    bool mBigContestCompleted = false;
    bool mContestFirstAccessShown = false;
    std::int32_t mContestChance = 0;
    RewardDict mDictRewardData;
    std::int32_t mLoadedVersion = -1;
};

// The record types a save file may name.
const RecordTypeRegistry& SaveRecordTypes();

}  // namespace game
