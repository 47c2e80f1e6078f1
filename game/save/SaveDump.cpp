/*
 * Decodes a save file and prints it as a single line of JSON, either the record or an error
 * object. DumpSaveFile hands the file's bytes to ReadSaveBytes, and UserSaveJson turns the
 * resulting record into JSON, noting absent entries in a problems array shared by its three
 * dictionaries. A std::exception thrown on the way is sorted by SaveFailureKind, whose answer also
 * decides the wording DumpMessage picks.
 */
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

// With the strict handler dump would throw on such bytes, and a throw while the error object is
// printed would escape DumpSaveFile.
void Print(std::ostream& aOut, const Json& aJson) {
    // Texts from a damaged file may hold invalid UTF-8.
    aOut << aJson.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

// A dictionary of records; a missing record (a null written by another tool)
// prints as null and is named in aProblems.
template <class Dict, class ToJson>
Json DictJson(const Dict& aDict, const char* aName, Json& aProblems, ToJson aToJson) {
    // Starting from an explicit object makes an empty dictionary print as {} and not as null.
    Json json = Json::object();
    for (const auto& [key, data] : aDict) {
        if (!data) {
            json[std::to_string(key)] = nullptr;
            // A null reward under key 7 adds "rewards 7: no record", and the loop carries on with
            // the other entries.
            aProblems.push_back(std::string(aName) + " " + std::to_string(key) + ": no record");
            continue;
        }
        json[std::to_string(key)] = aToJson(*data);
    }
    return json;
}

Json UserSaveJson(const UserSave& aSave, Json& aProblems) {
    Json json;
    json["version"] = aSave.LoadedVersion();
    json["setupCompleted"] = aSave.SetupCompleted();
    json["tutoAlreadyShown"] = aSave.TutoAlreadyShown();
    json["smallContestDescriptionShown"] = aSave.SmallContestDescriptionShown();
    json["bigContestDescriptionShown"] = aSave.BigContestDescriptionShown();
    json["bigContestCompleted"] = aSave.BigContestCompleted();
    json["contestFirstAccessShown"] = aSave.ContestFirstAccessShown();
    json["contestChance"] = aSave.ContestChance();
    json["constellations"] =
        DictJson(aSave.GetDictConstellationData(), "constellations", aProblems, [](const ConstellationData& aData) {
            return Json{{"revealTime", aData.revealTime}, {"isFound", aData.isFound}, {"isNew", aData.isNew}};
        });
    json["collectables"] =
        DictJson(aSave.GetDictCollectableData(), "collectables", aProblems, [](const CollectableData& aData) {
            return Json{{"generateTime", aData.generateTime}, {"isInCooldown", aData.isInCooldown}};
        });
    json["rewards"] = DictJson(aSave.GetDictRewardData(), "rewards", aProblems,
                               [](const RewardData& aData) { return Json{{"state", aData.state}}; });
    return json;
}

}  // namespace

std::string SaveFailureKind(std::exception_ptr aFailure) {
    try {
        // aFailure must hold an exception, since rethrowing a null pointer is undefined.
        std::rethrow_exception(aFailure);
    } catch (const eng::FileError& e) {
        if (e.IsNotARegularFile()) return "not-a-file";
        return e.IsNotFound() ? "not-found" : "cannot-read";
    } catch (const UnsupportedLayoutError&) {
        return "unsupported-layout";
    } catch (const TamperedError&) {
        return "tampered";
    } catch (const BadDecryptError&) {
        return "cannot-decrypt";  // a wrong key and a damaged file look the same here
    } catch (const ArgumentError& e) {
        // Only the parameter name tells a missing key from other bad arguments, so it must match
        // the name the thrower uses.
        return e.ParamName() == "encryptionKey" ? "no-key" : "corrupt";
    } catch (const EndOfStreamError&) {
        return "truncated";
    } catch (const SerializationException& e) {
        // Wrappers are peeled off recursively until a specific kind or an empty inner is reached:
        // one around an EndOfStreamError gives "truncated".
        return e.Inner() ? SaveFailureKind(e.Inner()) : "corrupt";
    } catch (...) {
        return "corrupt";
    }
}

namespace {

// What is known about a failure, in words for support.
std::string DumpMessage(const std::string& aKind, const std::exception& aError) {
    if (aKind == "cannot-decrypt") return "cannot decrypt: wrong key or damaged file";
    if (aKind == "not-a-file") return "not a file";
    if (aKind == "no-key") return "the file is encrypted and this install has no pass key";
    // aError is the outermost exception, although aKind may stem from one wrapped inside it.
    return DescribeFailure(aError);
}

}  // namespace

int DumpSaveFile(const std::string& aPath, const std::string& aPassKey, std::ostream& aOut) {
    eng::FileSystem& fs = eng::FileSystem::Native();
    SecureFileInfo info;
    try {
        // Raising a FileError here sends a missing path through the same handler as a failed read.
        if (!fs.Exists(aPath)) throw eng::FileError("open", aPath, std::make_error_code(std::errc::no_such_file_or_directory));
        std::int32_t storageVersion = 0;
        const std::shared_ptr<UserSave> save = ReadSaveBytes(fs.ReadAll(aPath), aPassKey, &info, &storageVersion);

        Json json;
        json["file"] = aPath;
        json["container"] = {{"layout", info.layout}, {"encrypted", info.encrypted}};
        json["storageVersion"] = storageVersion;
        Json problems = Json::array();
        json["userSave"] = UserSaveJson(*save, problems);
        // Missing records do not fail the dump: the key appears only when there are some, and the
        // status stays 0.
        if (!problems.empty()) json["unreadable"] = std::move(problems);
        Print(aOut, json);
        return 0;
    } catch (const std::exception& e) {
        const std::string kind = SaveFailureKind(std::current_exception());
        Json json;
        json["file"] = aPath;
        json["error"] = {{"kind", kind}, {"message", DumpMessage(kind, e)}};
        Print(aOut, json);
        return DUMP_FAILED;
    }
}

}  // namespace game
