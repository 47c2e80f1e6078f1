#pragma once
// Debugging aid beneath saved records: lines comparing a field's saved value
// with its current one.
#include <map>
#include <string>
#include <vector>

namespace game {

enum class ETypeWatcher { Saved = 0, InGame = 1 };

class DataSaveWatcher {
public:
    explicit DataSaveWatcher(std::string aTitle);
    virtual ~DataSaveWatcher() = default;

    // Called with Saved after every read and write of the record, with InGame
    // on request. The default watches nothing.
    virtual void Watcher(ETypeWatcher aType) { AutoWatchFields(aType); }

    // Saved stores the value under the name; then, if the name has a stored
    // value, the line "name = (stored) current" is appended.
    void WatchFields(const std::string& aName, const std::string& aValue, ETypeWatcher aType);
    void Clear();
    const std::vector<std::string>& GetWatchList() const { return mList; }
    // There is no field reflection here: a record that wants lines calls WatchFields itself.
    void AutoWatchFields(ETypeWatcher) {}

protected:
    std::string mTitle;
    std::map<std::string, std::string> mDict;
    std::vector<std::string> mList;
};

}  // namespace game
