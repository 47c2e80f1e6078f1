#include "game/save/SaveDump.h"

#include <nlohmann/json.hpp>

#include <ostream>

#include "engine/core/FileSystem.h"
#include "game/save/BinaryStream.h"
#include "game/save/SaveErrors.h"
#include "game/save/SaveStore.h"
#include "game/save/SecureFile.h"
#include "game/save/Serializers.h"
#include "game/save/UserSave.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

void Print(std::ostream& aOut, const Json& aJson) {
    // Texts from a damaged file may hold invalid UTF-8.
    aOut << aJson.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

Json UserSaveJson(const UserSave& aSave) {
    Json json;
    json["version"] = aSave.LoadedVersion();
    json["setupCompleted"] = aSave.SetupCompleted();
    json["tutoAlreadyShown"] = aSave.TutoAlreadyShown();
    json["smallContestDescriptionShown"] = aSave.SmallContestDescriptionShown();
    json["bigContestDescriptionShown"] = aSave.BigContestDescriptionShown();
    json["bigContestCompleted"] = aSave.BigContestCompleted();
    json["contestFirstAccessShown"] = aSave.ContestFirstAccessShown();
    json["contestChance"] = aSave.ContestChance();
    Json constellations = Json::object();
    for (const auto& [key, data] : aSave.GetDictConstellationData())
        constellations[std::to_string(key)] = {
            {"revealTime", data->revealTime}, {"isFound", data->isFound}, {"isNew", data->isNew}};
    json["constellations"] = std::move(constellations);
    Json collectables = Json::object();
    for (const auto& [key, data] : aSave.GetDictCollectableData())
        collectables[std::to_string(key)] = {{"generateTime", data->generateTime},
                                             {"isInCooldown", data->isInCooldown}};
    json["collectables"] = std::move(collectables);
    Json rewards = Json::object();
    for (const auto& [key, data] : aSave.GetDictRewardData()) rewards[std::to_string(key)] = {{"state", data->state}};
    json["rewards"] = std::move(rewards);
    return json;
}

}  // namespace

std::string SaveFailureKind(std::exception_ptr aFailure) {
    try {
        std::rethrow_exception(aFailure);
    } catch (const eng::FileError&) {
        return "not-found";
    } catch (const UnsupportedLayoutError&) {
        return "unsupported-layout";
    } catch (const TamperedError&) {
        return "tampered";
    } catch (const BadDecryptError&) {
        return "bad-key";
    } catch (const ArgumentError& e) {
        return e.ParamName() == "encryptionKey" ? "bad-key" : "corrupt";
    } catch (const EndOfStreamError&) {
        return "truncated";
    } catch (const SerializationException& e) {
        return e.Inner() ? SaveFailureKind(e.Inner()) : "corrupt";
    } catch (...) {
        return "corrupt";
    }
}

int DumpSaveFile(const std::string& aPath, const std::string& aPassKey, std::ostream& aOut) {
    eng::FileSystem& fs = eng::FileSystem::Native();
    SecureFileInfo info;
    try {
        if (!fs.Exists(aPath)) throw eng::FileError("open", aPath, std::make_error_code(std::errc::no_such_file_or_directory));
        const std::vector<std::uint8_t> file = fs.ReadAll(aPath);
        const std::vector<std::uint8_t> plain = SecureFile::ReadSecureFile(aPassKey, file, &info);
        BinaryReader reader(plain, &SaveRecordTypes());
        const std::int32_t storageVersion = reader.ReadInt32();
        std::shared_ptr<UserSave> save;
        SerializerClass<UserSave>::Read(reader, save);

        Json json;
        json["file"] = aPath;
        json["container"] = {{"layout", info.layout}, {"encrypted", info.encrypted}};
        json["storageVersion"] = storageVersion;
        json["userSave"] = UserSaveJson(*save);
        Print(aOut, json);
        return 0;
    } catch (const std::exception& e) {
        Json json;
        json["file"] = aPath;
        json["error"] = {{"kind", SaveFailureKind(std::current_exception())}, {"message", DescribeFailure(e)}};
        Print(aOut, json);
        return DUMP_FAILED;
    }
}

}  // namespace game
