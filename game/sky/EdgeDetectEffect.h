#pragma once
// An optional edge-detection image effect on a camera. Where the target can
// post-process and a shader is named, the sky passes through the edge filter;
// otherwise the component switches itself off and the picture is unchanged.
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace game {

class EdgeDetectEffect : public eng::Component {
public:
    std::string EdgeDetectShader;  // authored; empty: no effect
    bool mat = false;              // the material made on first use (never saved)

    static void Describe(eng::Fields<EdgeDetectEffect>& f) {
        f.Field("EdgeDetectShader", &EdgeDetectEffect::EdgeDetectShader);
    }

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(bool aOn);
};

}  // namespace game
