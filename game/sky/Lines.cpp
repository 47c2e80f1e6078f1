/*
 * Each update stores the pointer, and on Space also the start point, as fractions of the screen;
 * Render scales both by the size of the view being drawn, so the line keeps its proportions
 * whatever that size is.
 */
#include "game/sky/Lines.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/World.h"

namespace game {

void Lines::OnUpdate() {
    const eng::Vector2 screen = GetWorld().GetUi().ScreenSize();
    // Without a size the division below has no meaning, so both points keep their last values.
    if (screen.x <= 0 || screen.y <= 0) return;
    const eng::Vector2 pointer = GetWorld().GetInput().PointerPosition();
    // On a 1920 by 1080 screen, a pointer at (480, 270) is stored as (0.25, 0.25).
    mPointer = {pointer.x / screen.x, pointer.y / screen.y};
    if (GetWorld().GetInput().GetKeyDown(eng::Key::Space)) mStart = mPointer;
}

void Lines::Render(eng::RenderContext& aContext) {
    if (m_OnlyInDebugRuns && !DEBUG_RUN) return;
    if (mat.empty()) {
        if (!mReported) eng::Log::Error(NO_MATERIAL);  // once, not once a frame
        mReported = true;
        return;
    }
    const eng::Vector2 screen = aContext.View().Screen();
    aContext.AddScreenLine({mStart.x * screen.x, mStart.y * screen.y}, {mPointer.x * screen.x, mPointer.y * screen.y}, WIDTH,
                           eng::Color{1, 0.92f, 0.016f, 1}, mat == "Additive" ? eng::BlendMode::Additive : eng::BlendMode::Alpha);
}

}  // namespace game
