/*
 * Remembers the last saved text of each watched name and collects comparison lines beneath a title
 * line.
 */
#include "game/save/DataSaveWatcher.h"

namespace game {

DataSaveWatcher::DataSaveWatcher(std::string aTitle) : mTitle(std::move(aTitle)), mList{mTitle} {}

void DataSaveWatcher::WatchFields(const std::string& aName, const std::string& aValue, ETypeWatcher aType) {
    if (aType == ETypeWatcher::Saved) mDict[aName] = aValue;
    const auto stored = mDict.find(aName);
    // With "5" saved and "7" current, the line for gold reads "gold = (5) 7".
    if (stored != mDict.end()) mList.push_back(aName + " = (" + stored->second + ") " + aValue);
}

// The saved values in mDict survive.
void DataSaveWatcher::Clear() { mList.assign(1, mTitle); }

}  // namespace game
