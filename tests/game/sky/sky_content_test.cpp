/*
 * Checks the shipped station data against rules a sky must keep: which constellation hangs in
 * which slot, how high, and how far from its neighbours. AllSlots flattens the spawners of the
 * nine station templates into plain Slot records, and both tests work on that list without
 * creating a world. The overlap test also goes back to the constellation templates for their
 * collider sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/sky/SkyStationData.h"
#include "tests/game/sky/SkyTestSupport.h"

namespace {

struct Slot {
    std::string station, name, constellation;
    float angleX, angleY, distance;
    bool locked;
};

std::vector<Slot> AllSlots() {
    eng::Content& content = skytest::ShippedContent();
    std::vector<Slot> slots;
    for (int s = 1; s <= 9; ++s) {
        const auto* data = content.Data<game::SkyStationData>("data/stations/station" + std::to_string(s));
        EXPECT_NE(data, nullptr);
        // A missing station has already failed the check above; skipping it lets the others still
        // be examined.
        if (!data) continue;
        EXPECT_EQ(game::ToString(data->station), "station" + std::to_string(s));
        const eng::TemplateNode& root = data->skyStationTemplate->Root();
        EXPECT_EQ(root.name, "SkyStation" + std::to_string(s));
        for (const eng::TemplateNode& node : root.children) {
            const auto* spawner = node.FindComponent("ConstellationSpawner");
            // The default stands in for a field the spawner leaves out, so one without a distance
            // counts as 20 units away.
            const auto read = [&](const char* aField, float aDefault) {
                return eng::ReadTemplateField<float>(*spawner, aField, content).value_or(aDefault);
            };
            slots.push_back({root.name, node.name,
                             (*eng::ReadTemplateField<const eng::Template*>(*spawner, "constellationTemplate", content))->Name(),
                             read("angleX", 0), read("angleY", 0), read("distance", 20),
                             eng::ReadTemplateField<bool>(*spawner, "lockedUntilDate", content).value_or(false)});
        }
    }
    return slots;
}

TEST(SkyContent, EveryAnimalAtTwoStationsSantaOnlyAtStation9Spawner7) {
    std::map<std::string, std::set<std::string>> stationsOf;
    bool station9Spawner7 = false;
    for (const Slot& slot : AllSlots()) {
        stationsOf[slot.constellation].insert(slot.station);
        // The equality works both ways: Santa Claus must be locked, and no other constellation may
        // be.
        EXPECT_EQ(slot.locked, slot.constellation == "SantaClaus") << slot.station << "/" << slot.name;
        station9Spawner7 |= slot.station == "SkyStation9" && slot.name == "Spawner7" && slot.constellation == "SantaClaus";
        EXPECT_GE(slot.angleX, 15.0f) << slot.station << "/" << slot.name;
        EXPECT_LE(slot.angleX, 70.0f) << slot.station << "/" << slot.name;
    }
    EXPECT_TRUE(station9Spawner7);
    EXPECT_EQ(stationsOf.size(), 21u);
    for (const auto& [name, stations] : stationsOf) EXPECT_GE(stations.size(), name == "SantaClaus" ? 1u : 2u) << name;
    // The HUD leaves only that locked slot out of a sky's total: Santa Claus
    // anywhere else would be a figure the counter promises and no one can find.
    EXPECT_EQ(stationsOf["SantaClaus"], (std::set<std::string>{"SkyStation9"}));
}

TEST(SkyContent, FiguresOfOneSkyNeverOverlapInTheView) {
    // Each figure fits in a circle of its collider's half diagonal.
    eng::Content& content = skytest::ShippedContent();
    // A collider of 6 by 8 has a diagonal of 10 and so a radius of 5.
    const auto radius = [&](const std::string& aName) {
        const auto& figure = content.FindTemplate("templates/constellations/" + aName)->Root().children.at(0);
        const auto size = eng::ReadTemplateField<eng::Vector3>(*figure.FindComponent("BoxCollider"), "m_Size", content);
        return std::hypot(size->x, size->y) / 2;
    };
    const std::vector<Slot> slots = AllSlots();
    for (const Slot& a : slots)
        for (const Slot& b : slots) {
            // Comparing names drops a slot paired with itself and takes each pair once: Spawner1
            // with Spawner2, but not the reverse.
            if (a.station != b.station || a.name >= b.name) continue;
            const eng::Vector3 da = eng::Quaternion::Euler(-a.angleX, a.angleY, 0) * eng::Vector3::Forward();
            const eng::Vector3 db = eng::Quaternion::Euler(-b.angleX, b.angleY, 0) * eng::Vector3::Forward();
            const float apart = eng::Vector3::Angle(da, db);
            // Each figure's radius becomes an angle as seen from the origin. A radius of 5 at
            // distance 20 spans atan(0.25), about 14 degrees, so two such figures must be more
            // than 28 degrees apart.
            const float reach = std::atan(radius(a.constellation) / a.distance) * eng::Mathf::RAD2DEG +
                                std::atan(radius(b.constellation) / b.distance) * eng::Mathf::RAD2DEG;
            EXPECT_GT(apart, reach) << a.station << ": " << a.name << " and " << b.name;
        }
}

}  // namespace
