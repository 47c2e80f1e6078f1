#pragma once
// Gives the dome the colours of the station whose sky was created: its
// gradient ("_MaxColor" at the zenith, "_MinColor" at the horizon) and the
// aurora colour ramp ("_aurora_ramp") on every aurora mesh, through
// per-renderer property sets so the shared look stays unchanged.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Fields.h"

namespace game {

class SkyStationData;

class SkyDomeColor : public eng::Component {
public:
    static constexpr const char* MAX_COLOR = "_MaxColor";
    static constexpr const char* MIN_COLOR = "_MinColor";
    static constexpr const char* AURORA_RAMP = "_aurora_ramp";

    std::vector<eng::Ref<eng::SceneObject>> auroreArray;  // the aurora meshes, authored
    eng::Ref<eng::MeshRenderer> renderer;                 // the dome's, found when it first runs
    eng::MaterialPropertyBlock materialBlock;

    static void Describe(eng::Fields<SkyDomeColor>& f) { f.Field("auroreArray", &SkyDomeColor::auroreArray); }

    void OnStart() override;
    void OnDestroy() override;

    // On OnSkyStationCreated: the station's colours, then its aurora ramp.
    void SetSkyDome(const SkyStationData* aData);
    void SetDomeColor(eng::Color aPrimary, eng::Color aSecondary);
    void SetAuroreTexture(const std::vector<eng::Color>& aTexture);

private:
    bool mListening = false;
};

}  // namespace game
