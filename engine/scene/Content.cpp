/*
 * Turns the JSON files of a content folder into templates, scenes, data assets and text tables,
 * and reports a mistake as a ContentError that names the spot. Load runs the steps in order:
 * templates and scenes are parsed into node trees, data assets are created and then filled, the
 * texts are read, and Validate test-builds what was parsed. Component fields stay raw JSON in the
 * nodes until such a build, so the earlier steps check structure and type names, not field values.
 * While Validate builds a template, mNamedTemplates points at the list that collects the templates
 * its fields name, and CheckTemplateCycles then searches those lists for loops. The component and
 * data asset types must be registered before anything is parsed, because type names are looked up
 * during parsing.
 */
#include "engine/scene/Content.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <tuple>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectHost.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/scene/InstanceBuilder.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Read in one piece; a FIFO or a device in the content is refused, never waited on.
std::string ReadFile(const fs::path& aPath) {
    try {
        const std::vector<std::uint8_t> bytes = FileSystem::Native().ReadAll(aPath.string());
        return std::string(bytes.begin(), bytes.end());
    } catch (const FileError& e) {
        throw ContentError(aPath.string() + ": cannot be read (" + e.Code().message() + ")");
    }
}

// Parses JSON text; a syntax error names the file, the line and the column.
Json Parse(const std::string& aSource, std::string_view aText) {
    // parse_error derives from Json::exception, so its handler has to come first or the position
    // would be lost.
    try {
        return Json::parse(aText);
    } catch (const Json::parse_error& e) {
        std::size_t line = 1, column = 1;
        const std::size_t end = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, aText.size());
        for (std::size_t i = 0; i < end; ++i) {
            if (aText[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        // Keep the library's description, without its own prefix and position.
        std::string what = e.what();
        const auto at = what.find("column ");
        const auto colon = what.find(": ", at == std::string::npos ? 0 : at);
        if (colon != std::string::npos) what = what.substr(colon + 2);
        throw ContentError(aSource + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what);
    } catch (const Json::exception& e) {
        // A number too large for a double ("1e999") fails without a position.
        std::string what = e.what();
        const auto bracket = what.find("] ");
        throw ContentError(aSource + ": " + (bracket == std::string::npos ? what : what.substr(bracket + 2)));
    }
}

[[noreturn]] void Fail(const std::string& aLocation, const std::string& aProblem) {
    throw ContentError(ContentMessage(aLocation, aProblem));
}

// The result points into aObject and is valid only as long as that JSON value lives; null means
// the key is absent.
const Json* Member(const Json& aObject, const char* aKey) {
    auto it = aObject.find(aKey);
    return it == aObject.end() ? nullptr : &*it;
}

// Size and element kinds are checked before any conversion, so a bad value is reported with its
// location instead of as a JSON library exception.
Vector3 ReadVector(const Json& aValue, const std::string& aLocation) {
    if (!aValue.is_array() || aValue.size() != 3 || !std::all_of(aValue.begin(), aValue.end(), [](const Json& v) {
            return v.is_number();
        }))
        Fail(aLocation, "expected an array of 3 numbers");
    return {aValue[0].get<float>(), aValue[1].get<float>(), aValue[2].get<float>()};
}

TemplateNode ParseNode(const Json& aValue, const std::string& aLocation, const std::string& aDefaultName,
                       int aDepth = 1) {
    if (aDepth > Content::MAX_TEMPLATE_DEPTH)
        Fail(aLocation, "objects nested more than " + std::to_string(Content::MAX_TEMPLATE_DEPTH) + " levels deep");
    if (!aValue.is_object()) Fail(aLocation, "expected an object");
    TemplateNode node;
    node.location = aLocation;
    node.name = aDefaultName;
    // No branch relies on another having run, so the order of the keys does not matter; an unknown
    // key is an error, which catches misspellings.
    for (const auto& [key, value] : aValue.items()) {
        const std::string at = aLocation + "/" + key;
        if (key == "name") {
            if (!value.is_string() || value.get_ref<const std::string&>().empty()) Fail(at, "expected a name");
            node.name = value.get<std::string>();
        } else if (key == "active") {
            if (!value.is_boolean()) Fail(at, "expected true or false");
            node.active = value.get<bool>();
        } else if (key == "position") {
            node.position = ReadVector(value, at);
        } else if (key == "rotation") {
            node.rotation = Quaternion::Euler(ReadVector(value, at));
        } else if (key == "scale") {
            node.scale = ReadVector(value, at);
        } else if (key == "layer") {
            if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 31)
                Fail(at, "expected a layer number from 0 to 31");
            node.layer = value.get<int>();
        } else if (key == "components") {
            if (!value.is_array()) Fail(at, "expected an array of components");
            for (std::size_t i = 0; i < value.size(); ++i) {
                const std::string where = at + "/" + std::to_string(i);
                const Json& c = value[i];
                const Json* type = c.is_object() ? Member(c, "type") : nullptr;
                if (!type || !type->is_string()) Fail(where, "a component needs a \"type\"");
                // The node keeps this pointer to the registry's entry, so a type has to be
                // registered before content naming it is parsed.
                const ComponentType* known = ComponentRegistry::Get().Find(type->get<std::string>());
                if (!known) Fail(where, "unknown component type '" + type->get<std::string>() + "'");
                if (!known->create) Fail(where, "component type '" + known->name + "' cannot be authored");
                // The component's JSON is copied, since the parsed document is gone once the
                // caller returns. The whole object is kept, "type" included, along with its
                // location for later error messages.
                node.components.push_back({known, std::make_shared<const Json>(c), where});
            }
        } else if (key == "children") {
            if (!value.is_array()) Fail(at, "expected an array of objects");
            for (std::size_t i = 0; i < value.size(); ++i)
                node.children.push_back(ParseNode(value[i], at + "/" + std::to_string(i), "", aDepth + 1));
        } else {
            Fail(at, "unknown key '" + key + "' of an object");
        }
    }
    // An authored name was already refused if empty, so this catches a missing "name" where there
    // is no default. Only a template's root has a default, its file name; children and scene roots
    // must be named.
    if (node.name.empty()) Fail(aLocation, "an object needs a \"name\"");
    return node;
}

// "templates/ui/Button" for <root>/templates/ui/Button.json.
std::string AssetPath(const fs::path& aRoot, const fs::path& aFile) {
    // The files were listed under aRoot: a textual relative path, without a status query per folder.
    fs::path relative = aFile.lexically_relative(aRoot);
    // Only the last extension goes, and generic_string writes forward slashes on every platform,
    // so the result works as a lookup key everywhere.
    relative.replace_extension();
    return relative.generic_string();
}

// A folder that does not exist gives an empty list rather than an error, so a content root may
// lack templates/, scenes/ or data/.
std::vector<fs::path> JsonFiles(const fs::path& aFolder) {
    std::vector<fs::path> files;
    std::error_code error;
    if (!fs::is_directory(aFolder, error)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(aFolder))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the load order, and with it the first mistake
    // reported, the same on each run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

Content::~Content() = default;

// Templates must be in place before the data assets are filled, because a data field may name a
// template and the lookup fails if it is absent. Templates and scenes can come before the data,
// since their component fields are not read until Validate.
std::unique_ptr<Content> Content::Load(const fs::path& aRoot) {
    std::error_code error;
    if (!fs::is_directory(aRoot, error)) throw ContentError(aRoot.string() + ": content folder not found");
    auto content = std::make_unique<Content>();
    content->mRoot = aRoot;
    for (const fs::path& file : JsonFiles(aRoot / "templates"))
        content->AddTemplate(AssetPath(aRoot, file), ReadFile(file));
    // A scene is keyed by its bare file name, unlike templates and data assets, which are keyed by
    // their path below the root.
    for (const fs::path& file : JsonFiles(aRoot / "scenes"))
        content->AddScene(file.stem().string(), ReadFile(file));
    // Data assets may point at each other: create them all, then read their fields.
    std::vector<std::tuple<DataAsset*, std::string, Json>> data;
    for (const fs::path& file : JsonFiles(aRoot / "data")) {
        const std::string source = file.string();
        Json json = Parse(source, ReadFile(file));
        // The asset is owned by mData through a unique_ptr, so the pointer kept in the list below
        // stays valid while more assets are added.
        DataAsset& asset = content->CreateData(AssetPath(aRoot, file), source, json);
        data.emplace_back(&asset, source, std::move(json));
    }
    // Fields are read and OnAfterLoad is called asset by asset, in path order. An OnAfterLoad that
    // follows a reference can therefore meet an asset whose own fields have not been read yet.
    for (auto& [asset, source, json] : data) content->FillData(*asset, source, json);
    content->LoadTexts();
    content->Validate();
    return content;
}

void Content::LoadTexts() {
    const fs::path folder = mRoot / "loc";
    std::error_code error;
    // Without a loc/ folder there are no tables to check, and the demand for the fallback language
    // below does not apply either.
    if (!fs::is_directory(folder, error)) return;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        // The file name without its extension is the language code under which the table is
        // loaded. Subfolders are not searched.
        const std::string code = entry.path().stem().string();
        const std::string source = entry.path().string();
        const auto text = ReadText("loc/" + entry.path().filename().string());
        if (!text) throw ContentError(source + ": cannot be read");
        mLocalization.LoadTable(code, source, *text);
    }
    // Every text falls back to this language: without it, missing texts show as their keys.
    const std::string fallback = Localization::FALLBACK_LANGUAGE;
    const std::vector<std::string> languages = mLocalization.Languages();
    if (std::find(languages.begin(), languages.end(), fallback) == languages.end())
        throw ContentError((folder / (fallback + ".json")).string() +
                           ": missing; it is the fallback language every text falls back to");
}

// Adding a path again replaces and destroys the earlier template, so references and pointers to it
// must not be kept across that. The same holds for scenes and data assets. None of the Add methods
// runs Validate; a caller that wants the full check calls it afterwards.
const Template& Content::AddTemplate(const std::string& aPath, std::string_view aJson) {
    const std::string source = (mRoot / (aPath + ".json")).string();
    const Json json = Parse(source, aJson);
    const std::string stem = fs::path(aPath).filename().string();
    // The colon ends the file part of the location, and ParseNode appends "/key" parts to it. For
    // "templates/ui/Button" the root's default name is "Button".
    auto added = std::make_unique<Template>(aPath, ParseNode(json, source + ":", stem));
    const Template& ref = *added;
    mTemplates[aPath] = std::move(added);
    return ref;
}

const SceneTemplate& Content::AddScene(const std::string& aName, std::string_view aJson) {
    const std::string source = (mRoot / "scenes" / (aName + ".json")).string();
    const Json json = Parse(source, aJson);
    if (!json.is_object()) Fail(source + ":", "expected an object with \"objects\"");
    std::vector<TemplateNode> roots;
    // An empty object passes as a scene without roots, because the loop then has nothing to
    // refuse.
    for (const auto& [key, value] : json.items()) {
        if (key != "objects") Fail(source + ":/" + key, "unknown key '" + key + "' of a scene");
        if (!value.is_array()) Fail(source + ":/objects", "expected an array of objects");
        for (std::size_t i = 0; i < value.size(); ++i)
            roots.push_back(ParseNode(value[i], source + ":/objects/" + std::to_string(i), ""));
    }
    auto added = std::make_unique<SceneTemplate>(aName, std::move(roots));
    const SceneTemplate& ref = *added;
    mScenes[aName] = std::move(added);
    return ref;
}

// Creates and fills in one go, so whatever data assets or templates the JSON refers to must have
// been added before; an asset may refer to itself, as it is already in mData when its fields are
// read.
const DataAsset& Content::AddData(const std::string& aPath, std::string_view aJson) {
    const std::string source = (mRoot / (aPath + ".json")).string();
    const Json json = Parse(source, aJson);
    DataAsset& asset = CreateData(aPath, source, json);
    FillData(asset, source, json);
    return asset;
}

// Makes the asset with its default field values and stores it, reading nothing but "type". Other
// assets can point at it from then on, even before FillData runs.
DataAsset& Content::CreateData(const std::string& aPath, const std::string& aSource, const Json& aJson) {
    const Json* type = aJson.is_object() ? Member(aJson, "type") : nullptr;
    if (!type || !type->is_string()) Fail(aSource + ":", "a data asset needs a \"type\"");
    const DataAssetType* known = ComponentRegistry::Get().FindDataAsset(type->get<std::string>());
    if (!known) Fail(aSource + ":/type", "unknown data asset type '" + type->get<std::string>() + "'");
    std::unique_ptr<DataAsset> asset = known->create();
    // Set before any field is read, so that OnAfterLoad can already use AssetPath.
    asset->mAssetPath = aPath;
    DataAsset& ref = *asset;
    mData[aPath] = std::move(asset);
    return ref;
}

void Content::FillData(DataAsset& aAsset, const std::string& aSource, const Json& aJson) {
    // Looked up by the object's dynamic type, so the field table is the one of the concrete class.
    const DataAssetType* known = ComponentRegistry::Get().FindDataAsset(typeid(aAsset));
    FieldContext context(*this, aSource + ":");
    // The field readers work on an untyped pointer to the concrete class, whose address may differ
    // from that of its DataAsset base; asSelf makes the conversion. "type" is skipped because
    // CreateData has used it and it would otherwise count as an unknown field.
    ReadRecord(aJson, known->asSelf(&aAsset), *known->fields, known->name, context, {"type"});
    // Only OnAfterLoad is wrapped: its exceptions carry no location and get the asset's. Errors
    // from ReadRecord pass through with their more exact one.
    try {
        aAsset.OnAfterLoad();
    } catch (const std::exception& e) {
        Fail(aSource + ":", e.what());
    }
}

namespace {

// Holds the objects a content check builds: no world, no hooks, no scenes.
class CheckHost final : public ObjectHost {
public:
    CheckHost() : ObjectHost(nullptr), mRoutines(mTime) { BeginBuild(); }

    // The host owns each object and hands out a plain pointer, which is valid until Clear.
    SceneObject* NewObject(std::string aName) override {
        mObjects.push_back(MakeObject(std::move(aName)));
        return mObjects.back().get();
    }
    void AddRoot(Scene*, SceneObject*) override {}
    void RemoveRoot(SceneObject*) override {}
    void RegisterComponent(Component*) override {}
    void UpdateActiveInHierarchy(SceneObject*) override {}
    void ActivateComponent(Component*) override {}
    void DeactivateComponent(Component*) override {}
    RoutineScheduler& Routines() override { return mRoutines; }

    // Frees what the last build made, children before their parents.
    void Clear() {
        while (!mObjects.empty()) mObjects.pop_back();
    }

private:
    // Declaration order matters: the scheduler is constructed from mTime, so the clock comes
    // first, and the objects come last so that they are destroyed while the scheduler still
    // exists.
    Time mTime;
    RoutineScheduler mRoutines;
    std::vector<std::unique_ptr<SceneObject>> mObjects;
};

}  // namespace

void Content::Validate() {
    // Building every template once, strictly and without hooks, checks field
    // values, asset references and object references in one go.
    CheckHost host;
    // References are resolved only once the whole tree stands, so one object may point at another
    // that is built after it. Clearing after each check keeps one tree in memory at a time.
    auto check = [&](const TemplateNode& aNode) {
        InstanceBuilder builder(host, this, true);
        builder.Build(aNode, nullptr, nullptr);
        builder.ResolveReferences();
        host.Clear();
    };
    std::map<std::string, std::vector<std::string>> named;  // template -> the templates its fields name
    for (const auto& [path, tmpl] : mTemplates) {
        // A template that names no other still gets an entry, with an empty list. Map elements do
        // not move, so the pointer set below stays good as the map grows.
        std::vector<std::string>& names = named[path];
        mNamedTemplates = &names;
        try {
            check(tmpl->Root());
        } catch (...) {
            // The list lives in a local map, so the member must be reset before the exception
            // leaves or it would dangle.
            mNamedTemplates = nullptr;
            throw;
        }
        mNamedTemplates = nullptr;
    }
    // Scenes are built with no list set: a template field names templates, not scenes, so a scene
    // cannot be part of a loop.
    for (const auto& [name, scene] : mScenes)
        for (const TemplateNode& node : scene->Roots()) check(node);
    CheckTemplateCycles(named);
}

// Does nothing outside a template check, for example while data assets are filled. A template
// named twice is listed twice; the cycle search skips the second mention once the first is done.
void Content::NoteTemplateReference(const Template& aTemplate) {
    if (mNamedTemplates) mNamedTemplates->push_back(aTemplate.Path());
}

// Walks from each template along the names it uses; meeting one that is still on the current chain
// is a loop. If X names A, A names B and B names A, the chain is X, A, B when A turns up again,
// and the message shows "A -> B -> A", leaving out X, which only leads there.
void Content::CheckTemplateCycles(const std::map<std::string, std::vector<std::string>>& aNamed) const {
    // Depth-first, without recursion: a chain of templates can be long.
    enum class EMark { New, OnChain, Done };
    // Looking up an unseen path inserts a zero mark, which is New, so New has to stay the first
    // enumerator.
    std::map<std::string, EMark> marks;
    for (const auto& [start, unused] : aNamed) {
        if (marks[start] != EMark::New) continue;
        struct Step {
            std::string path;
            std::size_t next;
        };
        std::vector<Step> chain{{start, 0}};
        marks[start] = EMark::OnChain;
        while (!chain.empty()) {
            Step& top = chain.back();
            const auto edges = aNamed.find(top.path);
            if (edges == aNamed.end() || top.next >= edges->second.size()) {
                marks[top.path] = EMark::Done;
                chain.pop_back();
                continue;
            }
            // The position moves on before the chain grows, because push_back may reallocate and
            // leave top dangling.
            const std::string target = edges->second[top.next++];
            const EMark mark = marks[target];
            // Everything reachable from a finished template has been walked without finding a
            // loop, so it is not walked again.
            if (mark == EMark::Done) continue;
            if (mark == EMark::OnChain) {
                std::string text;
                bool inCycle = false;
                for (const Step& step : chain) {
                    inCycle = inCycle || step.path == target;
                    if (inCycle) text += step.path + " -> ";
                }
                const Template* first = FindTemplate(target);
                Fail(first ? first->Root().location : target,
                     "templates that spawn themselves without end: " + text + target);
            }
            marks[target] = EMark::OnChain;
            chain.push_back({target, 0});
        }
    }
}

std::vector<const DataAsset*> Content::DataAssets() const {
    std::vector<const DataAsset*> out;
    for (const auto& [path, asset] : mData) out.push_back(asset.get());
    return out;
}

// A template gives one node and a scene one for each of its roots, possibly none. The nodes stay
// owned by their template or scene.
std::vector<const TemplateNode*> Content::RootNodes() const {
    std::vector<const TemplateNode*> out;
    for (const auto& [path, tmpl] : mTemplates) out.push_back(&tmpl->Root());
    for (const auto& [name, scene] : mScenes)
        for (const TemplateNode& node : scene->Roots()) out.push_back(&node);
    return out;
}

// The map's transparent comparison lets it be searched with a string_view directly, without
// building a string.
const Template* Content::FindTemplate(std::string_view aPath) const {
    auto it = mTemplates.find(aPath);
    return it == mTemplates.end() ? nullptr : it->second.get();
}

const SceneTemplate* Content::FindScene(std::string_view aName) const {
    auto it = mScenes.find(aName);
    return it == mScenes.end() ? nullptr : it->second.get();
}

const DataAsset* Content::FindData(std::string_view aPath) const {
    auto it = mData.find(aPath);
    return it == mData.end() ? nullptr : it->second.get();
}

// Each path component is compared, so "a/../b" is refused although it would stay inside, while a
// file named "a..b" is accepted.
std::optional<std::string> Content::ReadText(std::string_view aRelativePath) const {
    const fs::path relative(aRelativePath);
    // Resources are named by the game, but keep them inside the content folder all the same.
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    // Joining an absolute path to mRoot would discard mRoot altogether, hence the refusal.
    if (relative.is_absolute()) return std::nullopt;
    const fs::path path = mRoot / relative;
    try {
        const std::vector<std::uint8_t> bytes = FileSystem::Native().ReadAll(path.string());
        return std::string(bytes.begin(), bytes.end());
    } catch (const FileError& e) {
        // Absent is the caller's to judge; anything else is said here, with the reason.
        if (!e.IsNotFound()) Log::Error(path.string() + ": cannot be read (" + e.Code().message() + ")");
        return std::nullopt;
    }
}

}  // namespace eng
