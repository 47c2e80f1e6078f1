#pragma once
#include <string>

namespace eng {

// A typed record loaded from content/ (a JSON object with "type" and the
// type's authored fields). OnAfterLoad runs once its fields are read.
class DataAsset {
public:
    virtual ~DataAsset() = default;
    virtual void OnAfterLoad() {}
    const std::string& AssetPath() const { return mAssetPath; }

private:
    friend class Content;
    std::string mAssetPath;
};

}  // namespace eng
