/*
 * Keeps the player's progress as flags and as dictionaries of shared records under small integer
 * keys, and moves both to and from a binary stream. The constructor and a successful read each
 * fill the missing keys, so the setters and queries can use a record they find without testing it
 * for null. The setters look a key up and never insert one. Reading also upgrades older layouts,
 * and its field order must stay in step with WriteBinary.
 */
#include "game/save/UserSave.h"

#include <stdexcept>

#include "game/save/RecordTypeRegistry.h"
#include "game/save/Serializers.h"

namespace game {
namespace {

// Gives keys 0 to aCount - 1 a record. The index operator inserts a null pointer for an absent
// key, so one test covers both a missing key and a null record; records already there, and keys
// outside the range, are left as they are.
template <class Dict>
void FillKeys(Dict& aDict, std::int32_t aCount) {
    using Record = typename Dict::mapped_type::element_type;
    for (std::int32_t key = 0; key < aCount; ++key) {
        auto& record = aDict[key];
        if (!record) record = std::make_shared<Record>();
    }
}

}  // namespace

UserSave::UserSave() : DataSaveWatcher(std::string(TYPE_NAME)) { FillMissingKeys(); }

// Constellations and collectables share the key range 0 to 20. Calling this again is harmless,
// since it replaces only null records.
void UserSave::FillMissingKeys() {
    FillKeys(mDictConstellationData, CONSTELLATION_COUNT);
    FillKeys(mDictCollectableData, CONSTELLATION_COUNT);
    FillKeys(mDictRewardData, REWARD_COUNT);
}

void UserSave::SetDictConstellationData(std::int32_t aConstellationId, std::shared_ptr<ConstellationData> aData) {
    const auto entry = mDictConstellationData.find(aConstellationId);
    // A null record is refused because the other methods dereference what they find.
    if (entry != mDictConstellationData.end() && aData) entry->second = std::move(aData);
}

void UserSave::SetDictConstellationNewState(std::int32_t aConstellationId, bool aIsNew) {
    const auto entry = mDictConstellationData.find(aConstellationId);
    if (entry != mDictConstellationData.end()) entry->second->isNew = aIsNew;
}

void UserSave::SetDictCollectableData(std::int32_t aCollectableId, bool aInCooldown, eng::Ticks aGenerateTime) {
    const auto entry = mDictCollectableData.find(aCollectableId);
    if (entry == mDictCollectableData.end()) return;
    entry->second->isInCooldown = aInCooldown;
    entry->second->generateTime = aGenerateTime;
}

// The constructor adds no tutorial keys, so a step has to be put in through GetDictTutorialStep
// before this can change it.
void UserSave::SetDictTutorialStep(std::int32_t aStepId, bool aDone) {
    const auto entry = mDictTutorialStep.find(aStepId);
    if (entry != mDictTutorialStep.end()) entry->second = aDone;
}

void UserSave::RewardState(std::int32_t aId, std::int32_t aState) {
    const auto entry = mDictRewardData.find(aId);
    if (entry != mDictRewardData.end()) entry->second->state = aState;
}

bool UserSave::HasANewConstellation() const {
    for (std::int32_t key = 0; key < CONSTELLATION_COUNT; ++key) {
        const auto entry = mDictConstellationData.find(key);
        if (entry != mDictConstellationData.end() && entry->second->isNew) return true;
    }
    return false;
}

bool UserSave::RewardIsOpen(std::int32_t aId) const {
    const auto entry = mDictRewardData.find(aId);
    return entry != mDictRewardData.end() && entry->second->state == RewardData::STATE_OPENED;
}

// Clears the records in place instead of replacing them, so anyone sharing a record sees the
// change.
void UserSave::ResetAllContellations() {
    for (std::int32_t key = 0; key < CONSTELLATION_COUNT; ++key) {
        const auto entry = mDictConstellationData.find(key);
        if (entry == mDictConstellationData.end()) continue;
        entry->second->revealTime = 0;
        entry->second->isNew = false;
        entry->second->isFound = false;
    }
}

void UserSave::ValidateExpiration(eng::Ticks aNow) {
    for (std::int32_t key = 0; key < CONSTELLATION_COUNT; ++key) {
        const auto entry = mDictConstellationData.find(key);
        if (entry == mDictConstellationData.end()) continue;
        ConstellationData& data = *entry->second;
        // Zero is what a reset leaves behind, so such a record has no reveal to expire.
        if (data.revealTime <= 0) continue;
        eng::Ticks expiry = 0;
        try {
            expiry = eng::calendar::AddMonths(data.revealTime, EXPIRATION_MONTHS);
        } catch (const std::out_of_range&) {
            continue;  // expiry beyond the calendar's end (or an impossible stored time): never earlier than now
        }
        // The comparison is strict: a find from 10 January expires on 10 September, and at exactly
        // that tick it is still kept. One tick later it is cleared.
        if (expiry < aNow) {
            data.revealTime = 0;
            data.isNew = false;
            data.isFound = false;
        }
    }
}

void UserSave::ValidateExpiration(const eng::Clock& aClock) { ValidateExpiration(aClock.Now()); }

// The order of these calls is the file layout, and the version 2 path of ReadBinary repeats it
// exactly. A field added, removed or moved here needs the same change there, and a new version
// number so that existing saves can still be told apart.
void UserSave::WriteBinary(BinaryWriter& aBinWriter) const {
    aBinWriter.WriteBool(mSetupCompleted);
    SerializerDictOfValueClass<std::int32_t, ConstellationData>::Write(aBinWriter, mDictConstellationData);
    SerializerDictOfValueClass<std::int32_t, CollectableData>::Write(aBinWriter, mDictCollectableData);
    aBinWriter.WriteBool(mTutoAlreadyShown);
    aBinWriter.WriteBool(mSmallContestDescriptionShown);
    aBinWriter.WriteBool(mBigContestDescriptionShown);
    aBinWriter.WriteBool(mBigContestCompleted);
    aBinWriter.WriteBool(mContestFirstAccessShown);
    aBinWriter.WriteInt32(mContestChance);
    SerializerDictOfValueClass<std::int32_t, RewardData>::Write(aBinWriter, mDictRewardData);
}

ISerializable& UserSave::ReadBinary(BinaryReader& aBinReader, std::int32_t aVersion) {
    // Recorded before the range check, so LoadedVersion also reports a version that was refused.
    mLoadedVersion = aVersion;
    // Returning here skips the key filling too, which is fine because the constructor has already
    // done it.
    if (aVersion < 0 || aVersion > CURRENT_VERSION) return *this;  // unknown layout: the defaults stay

    mSetupCompleted = aBinReader.ReadBool();
    SerializerDictOfValueClass<std::int32_t, ConstellationData>::Read(aBinReader, mDictConstellationData);
    SerializerDictOfValueClass<std::int32_t, CollectableData>::Read(aBinReader, mDictCollectableData);
    mTutoAlreadyShown = aBinReader.ReadBool();
    // Version 0 ends after the tutorial flag. Reading the three contest flags from it would run
    // past its data, so they are set to false instead.
    if (aVersion == 0) {
        mSmallContestDescriptionShown = false;
        mBigContestDescriptionShown = false;
        mBigContestCompleted = false;
    } else {
        mSmallContestDescriptionShown = aBinReader.ReadBool();
        mBigContestDescriptionShown = aBinReader.ReadBool();
        mBigContestCompleted = aBinReader.ReadBool();
    }
    // These overrides have to follow the reads above, which would otherwise put the stored values
    // back.
    if (aVersion == 1) {
        // A version 1 save shows the tutorial and the big contest description again
        // and starts the hunt over (below, once every key is there).
        mTutoAlreadyShown = false;
        mBigContestDescriptionShown = false;
    }
    // Older saves lack these three fields, so a fresh object keeps its defaults for them. The test
    // is for exactly 2: when CURRENT_VERSION is raised, it must be widened or the new version will
    // skip them.
    if (aVersion == 2) {
        mContestFirstAccessShown = aBinReader.ReadBool();
        mContestChance = aBinReader.ReadInt32();
        SerializerDictOfValueClass<std::int32_t, RewardData>::Read(aBinReader, mDictRewardData);
    }
    // Must come before the reset below, which dereferences each record it finds.
    FillMissingKeys();
    if (aVersion == 1) ResetAllContellations();
    Watcher(ETypeWatcher::Saved);
    return *this;
}

// Built on the first call and kept for the rest of the program, so the reference stays valid. A
// new record class that becomes part of the save belongs in this list.
const RecordTypeRegistry& SaveRecordTypes() {
    static const RecordTypeRegistry registry = [] {
        RecordTypeRegistry r;
        r.Add<UserSave>().Add<ConstellationData>().Add<CollectableData>().Add<RewardData>();
        return r;
    }();
    return registry;
}

}  // namespace game
