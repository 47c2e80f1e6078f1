#pragma once
// The authored content of a content folder: templates, scenes, data assets and
// named text resources. Everything is read and checked when it loads, so a
// mistake in content is an error at start-up, never later.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/loc/Localization.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Template.h"

namespace eng {

class Content {
public:
    // Reads templates/, scenes/ and data/ below aRoot; throws ContentError.
    static std::unique_ptr<Content> Load(const std::filesystem::path& aRoot);
    // An empty content set, for tests that build their own.
    Content() = default;
    ~Content();

    const std::filesystem::path& Root() const { return mRoot; }

    const Template* FindTemplate(std::string_view aPath) const;
    const SceneTemplate* FindScene(std::string_view aName) const;
    const DataAsset* FindData(std::string_view aPath) const;
    template <class T>
    const T* Data(std::string_view aPath) const {
        return dynamic_cast<const T*>(FindData(aPath));
    }
    // Every data asset, by asset path order.
    std::vector<const DataAsset*> DataAssets() const;
    // The root object of every template and scene, for checks over all content.
    std::vector<const TemplateNode*> RootNodes() const;
    // The localization tables of content/loc/.
    const Localization& GetLocalization() const { return mLocalization; }
    Localization& GetLocalization() { return mLocalization; }

    // A file below the content root as text (localization, audio, resources).
    std::optional<std::string> ReadText(std::string_view aRelativePath) const;

    // Adds content from JSON text (tests, tools); throws ContentError.
    const Template& AddTemplate(const std::string& aPath, std::string_view aJson);
    const SceneTemplate& AddScene(const std::string& aName, std::string_view aJson);
    const DataAsset& AddData(const std::string& aPath, std::string_view aJson);

    // Checks every template and scene by building it once, unhooked. Throws ContentError.
    // Also refuses templates that name themselves, directly or through others
    // (a spawner of its own template would spawn without end).
    void Validate();
    // Deepest nesting of objects a template may have.
    static constexpr int MAX_TEMPLATE_DEPTH = 100;

    // Called by the field readers when a field names a template: while Validate
    // checks a template, this records which templates it names.
    void NoteTemplateReference(const Template& aTemplate);

private:
    // Reads every table of loc/ into the localization; throws ContentError on a malformed one.
    void LoadTexts();
    DataAsset& CreateData(const std::string& aPath, const std::string& aSource, const Json& aJson);
    void FillData(DataAsset& aAsset, const std::string& aSource, const Json& aJson);
    // Throws ContentError naming the chain when a template names itself.
    void CheckTemplateCycles(const std::map<std::string, std::vector<std::string>>& aNamed) const;

    std::filesystem::path mRoot;
    Localization mLocalization;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> mTemplates;
    std::map<std::string, std::unique_ptr<SceneTemplate>, std::less<>> mScenes;
    std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> mData;
    std::vector<std::string>* mNamedTemplates = nullptr;  // of the template being checked
};

}  // namespace eng
