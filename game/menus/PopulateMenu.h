#pragma once
// The collection's list: one box per constellation made from the box template,
// ordered Santa Claus first, then the new finds (latest first), the other finds
// (latest first) and the boxes not found yet in enumeration order; rebuilt from
// scratch each time the collection menu opens.
#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/Template.h"
#include "game/menus/Collectable.h"

namespace game {

class PopulateMenu : public eng::Component {
public:
    const eng::Template* collectableBoxTemplate = nullptr;
    std::vector<eng::Ref<Collectable>> collectableList;

    static void Describe(eng::Fields<PopulateMenu>& f) {
        f.Field("collectableBoxTemplate", &PopulateMenu::collectableBoxTemplate);
    }

    // Destroys the boxes and makes them again from the save, in list order.
    void Populate();
    // The list order of boxes (stable: Santa Claus, new latest first, found latest first, the rest).
    static void Order(std::vector<Collectable*>& aBoxes);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    float mCooldownSeconds = 0;  // the venue's; 0: the box template's own
    bool mListening = false;
};

}  // namespace game
