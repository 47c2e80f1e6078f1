#pragma once
// A development aid on a camera: a yellow line from a start point (where the
// pointer was when Space was last pressed; the screen's top-left corner until
// then) to the pointer, drawn over the camera's picture in proportions of the
// screen, to measure distances and angles on the screen. It draws in debug
// runs only (builds without NDEBUG), unless authored otherwise.
#include <string>

#include "engine/math/Vector.h"
#include "engine/render/Renderable.h"
#include "engine/scene/Fields.h"

namespace game {

class Lines : public eng::Renderable {
public:
    static constexpr const char* NO_MATERIAL = "Please Assign a material on the inspector";
    static constexpr float WIDTH = 3;  // pixels
#ifdef NDEBUG
    static constexpr bool DEBUG_RUN = false;
#else
    static constexpr bool DEBUG_RUN = true;
#endif

    // The line's material: "Additive" adds its light to the picture, any other name draws it over.
    std::string mat;
    bool m_OnlyInDebugRuns = true;

    static void Describe(eng::Fields<Lines>& f) {
        f.Field("mat", &Lines::mat);
        f.Field("m_OnlyInDebugRuns", &Lines::m_OnlyInDebugRuns);
    }

    void OnUpdate() override;
    void Render(eng::RenderContext& aContext) override;
    // Over everything else the camera draws.
    [[nodiscard]] int RenderQueue() const override { return 1000; }

    // In proportions of the screen, (0, 0) its top-left corner.
    [[nodiscard]] eng::Vector2 StartPoint() const { return mStart; }
    [[nodiscard]] eng::Vector2 PointerPoint() const { return mPointer; }

private:
    eng::Vector2 mStart{0, 0};
    eng::Vector2 mPointer{0, 0};
    bool mReported = false;
};

}  // namespace game
