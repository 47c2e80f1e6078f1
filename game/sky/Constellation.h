#pragma once
// A constellation of a station's sky. It starts hidden and findable on every
// visit; the detector starts and cancels its reveal through the "revealed"
// animation parameter, and the reveal animation calls SetConstellationFound
// when it has played through. The first find is saved at once.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Operations.h"
#include "game/base/SkyTypes.h"
#include "engine/scene/Fields.h"

namespace eng {
class Animator;
}

namespace game {

struct ConstellationData;

// The world's latest find, set just before its find events go out, so that
// those who announce it can name it.
struct LatestFind {
    bool any = false;
    EConstellation constellation = EConstellation::BaldEagle;
};

class Constellation : public eng::Component {
public:
    static constexpr const char* REVEALED_PARAMETER = "revealed";

    void OnCreate() override;
    void OnStart() override;

    // The end of a reveal; the reveal animation calls it, nothing else does.
    void SetConstellationFound();
    // Makes a revealed constellation findable again; the save is not touched.
    void ResetState();
    // Sets the reveal animation's "revealed" parameter.
    void SetRevealed(bool aRevealed);

    int GetConstellationID() const { return constellationID; }
    EConstellation GetConstellation() const { return static_cast<EConstellation>(constellationID); }
    bool GetIsRare() const { return IsRare; }
    eng::Animator* Animator() const;
    const std::shared_ptr<ConstellationData>& GetConstellationData() const { return constellationData; }
    bool CanBeActivate() const { return canBeActivate; }
    void SetCanBeActivate(bool aValue) { canBeActivate = aValue; }
    bool IsActived() const { return isActived; }
    void SetIsActived(bool aValue) { isActived = aValue; }
    bool IsRevealed() const { return isRevealed; }

    // {"id": 1, "name": "Bear"} in the trace of an event that carries it.
    std::string EventTraceJson() const;

    int constellationID = 0;
    bool IsRare = false;
    eng::Ref<eng::Animator> animator;
    std::shared_ptr<ConstellationData> constellationData;
    bool canBeActivate = false;
    bool isActived = false;
    bool isRevealed = false;

    static void Describe(eng::Fields<Constellation>& f);
    static void DescribeOperations(eng::Operations<Constellation>& o) {
        o.Operation("SetConstellationFound", &Constellation::SetConstellationFound);
        o.Operation("ResetState", &Constellation::ResetState);
    }
};

}  // namespace game
