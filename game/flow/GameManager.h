#pragma once
// Keeps a list of the constellations that exist (the sky stations keep their own).
#include <algorithm>
#include <vector>

#include "game/base/SceneSingleton.h"

namespace game {

class Constellation;

class GameManager : public SceneSingleton<GameManager> {
public:
    // Templates, so that this header needs no Constellation: the sky code that
    // calls them has the class.
    template <class C = Constellation>
    void AddConstellationToList(C* aConstellation) {
        constellationList.emplace_back(aConstellation);
    }
    template <class C = Constellation>
    void RemoveConstellationToList(C* aConstellation) {
        auto it = std::find_if(constellationList.begin(), constellationList.end(),
                               [&](const eng::Ref<Constellation>& c) { return c == aConstellation; });
        if (it != constellationList.end()) constellationList.erase(it);
    }

    std::vector<eng::Ref<Constellation>> constellationList;
};

}  // namespace game
