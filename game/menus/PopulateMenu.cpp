/*
 * Rebuilds the list of boxes, one per constellation, under this component's own object. OnStart
 * reads the venue's cooldown, subscribes to the menu-opened event and fills the list once; each
 * later event runs the same Populate. Populate retires the old children, sets up new boxes, sorts
 * pointers to them with Order, then carries that order over to the sibling indices before the grid
 * arranges them.
 */
#include "game/menus/PopulateMenu.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/Content.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/World.h"
#include "game/camera/Venue.h"
#include "game/events/ListenerSwitch.h"

namespace game {

void PopulateMenu::OnStart() {
    if (const eng::Content* content = GetWorld().GetContent()) {
        try {
            const Venue venue = LoadVenue(content->Root());
            mCooldownSeconds = venue.snowflakeCooldownSeconds;
            if (!venue.snowflakeCooldownProblem.empty())
                eng::Log::Error("Collection: the snowflake cooldown keeps its default: " + venue.snowflakeCooldownProblem);
        } catch (const std::exception& e) {
            // When loading throws, mCooldownSeconds stays 0, so Populate leaves the template's own
            // cooldown in place and the list is still built.
            eng::Log::Error(std::string("Collection: the snowflake cooldown keeps its default: ") + e.what());
        }
    }
    SetListener<&PopulateMenu::Populate>(EGlobalEvent::OnCollectionMenuOpened, this, true);
    mListening = true;
    Populate();
}

void PopulateMenu::OnDestroy() {
    if (mListening) SetListener<&PopulateMenu::Populate>(EGlobalEvent::OnCollectionMenuOpened, this, false);
    mListening = false;
}

void PopulateMenu::Order(std::vector<Collectable*>& aBoxes) {
    // The sorts run from the weakest key to the strongest, and stability keeps the earlier order
    // among equals. New A (time 5), found B (9) and new C (7) become B, C, A here and C, A, B
    // after the next sort.
    std::stable_sort(aBoxes.begin(), aBoxes.end(),
                     [](const Collectable* a, const Collectable* b) { return a->revealTime > b->revealTime; });
    std::stable_sort(aBoxes.begin(), aBoxes.end(),
                     [](const Collectable* a, const Collectable* b) { return !a->isNew < !b->isNew; });
    const auto santa = std::find_if(aBoxes.begin(), aBoxes.end(), [](const Collectable* c) {
        return c->ConstellationType() == EConstellation::SantaClaus;
    });
    // Moves Santa Claus to the front and shifts those before him by one: A, B, S, C becomes S, A,
    // B, C.
    if (santa != aBoxes.end()) std::rotate(aBoxes.begin(), santa, santa + 1);
}

void PopulateMenu::Populate() {
    eng::World& world = GetWorld();
    // The old boxes leave the layout now; they are destroyed at the end of the frame.
    for (eng::SceneObject* child : std::vector<eng::SceneObject*>(GetObject().GetChildren())) {
        child->SetActive(false);
        world.Destroy(child);
    }
    collectableList.clear();
    if (!collectableBoxTemplate) {
        eng::Log::Error("Collection: no box template");
        return;
    }
    std::vector<Collectable*> boxes;
    boxes.reserve(CONSTELLATION_COUNT);
    for (int id = 0; id < CONSTELLATION_COUNT; ++id) {
        eng::SceneObject* copy = world.Instantiate(*collectableBoxTemplate, &GetObject());
        Collectable* box = copy ? copy->GetComponent<Collectable>() : nullptr;
        if (!box) {
            eng::Log::Error("Collection: the box template has no Collectable");
            if (copy) world.Destroy(copy);
            return;
        }
        box->type = static_cast<EConstellation>(id);
        copy->SetName(std::string(ToString(box->type)));  // each box reachable by its constellation's name
        if (mCooldownSeconds > 0) box->cooldownTime = mCooldownSeconds;
        box->SetState();
        box->SetImage();
        boxes.push_back(box);
    }
    Order(boxes);
    // Each box in turn moves to the last index, so they end up in sorted order: children A, B, C
    // with order C, A, B pass through A, B, C and B, C, A to C, A, B.
    const int last = static_cast<int>(GetObject().GetChildren().size()) - 1;
    for (Collectable* box : boxes) {
        eng::SceneObject& object = box->GetObject();
        object.SetSiblingIndex(last);
        object.SetLocalScale({1, 1, 1});
        object.SetLocalPosition({0, 0, 0});
        collectableList.emplace_back(box);
    }
    if (auto* grid = GetObject().GetComponent<eng::GridLayoutGroup>()) {
        grid->Arrange();
        if (auto* rect = GetObject().GetComponent<eng::RectTransform>())
            rect->m_SizeDelta.y = grid->HeightFor(static_cast<int>(boxes.size()));
    }
}

}  // namespace game
