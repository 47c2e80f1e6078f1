// The development line on the sky camera: from where the pointer was at the
// last Space press to the pointer, in proportions of the screen, in debug runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/World.h"
#include "game/sky/Lines.h"
#include "tests/game/LogCapture.h"

namespace {

// Moves the line by queued pointer and key input on a 400 x 800 screen and reads it back from the
// drawn mesh. Nothing else is set up to draw, so the bounds of all vertices are the line's.
class LinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        mWorld.GetUi().SetScreenSize({400, 800});
        mRenderer = &mWorld.Add<eng::Renderer>({eng::FramePhase::Render}, mWorld);
        eng::SceneObject* camera = mWorld.CreateObject("SkyCamera");
        camera->AddComponent<eng::Camera>();
        mLines = camera->AddComponent<game::Lines>();
    }
    void PointerAt(float aX, float aY, bool aSpace) {
        // Queued before the key, so a Space in the same frame takes the new position as the start.
        mWorld.GetInput().QueuePointerMove({aX, aY});
        if (aSpace) mWorld.GetInput().QueueKeyTap(eng::Key::Space);
        mWorld.Frame();
    }
    // The line's mesh as drawn on a screen of aSize: its vertices' bounds.
    eng::Rect DrawnLine(eng::Vector2 aSize) {
        eng::Rect bounds{};
        bool any = false;
        for (const eng::DrawCommand& c : mRenderer->BuildFrame(aSize).commands)
            for (const eng::DrawVertex& v : c.vertices) {
                // The first vertex seeds the bounds; starting from zeros would stretch them to the
                // corner (0, 0). With no vertices the zeros stay, and a width of 0 means no line.
                if (!any) bounds = {v.position.x, v.position.y, 0, 0};
                any = true;
                // Worked out before x and y move, as the old right edge is x plus width. With x
                // 200 and width 400, a vertex at 100 keeps right at 600 and the width becomes 500.
                const float right = std::max(bounds.x + bounds.width, v.position.x), bottom = std::max(bounds.y + bounds.height, v.position.y);
                bounds.x = std::min(bounds.x, v.position.x);
                bounds.y = std::min(bounds.y, v.position.y);
                bounds.width = right - bounds.x;
                bounds.height = bottom - bounds.y;
            }
        return bounds;
    }

    eng::World mWorld;
    eng::Renderer* mRenderer = nullptr;
    game::Lines* mLines = nullptr;
};

TEST_F(LinesTest, SpaceSetsTheStartAndTheLineFollowsThePointerInProportionsOfTheScreen) {
    mLines->mat = "Unlit";
    mLines->m_OnlyInDebugRuns = false;
    PointerAt(100, 200, true);
    PointerAt(300, 600, false);
    EXPECT_FLOAT_EQ(mLines->StartPoint().x, 0.25f);
    EXPECT_FLOAT_EQ(mLines->StartPoint().y, 0.25f);
    EXPECT_FLOAT_EQ(mLines->PointerPoint().x, 0.75f);
    EXPECT_FLOAT_EQ(mLines->PointerPoint().y, 0.75f);
    // Drawn on a screen twice the size, the line keeps its proportions.
    const eng::Rect line = DrawnLine({800, 1600});
    // The start 0.25 of 800 is 200, and the end 0.75 is 600; the 4 pixels leave room for the
    // line's thickness.
    EXPECT_NEAR(line.x, 200, 4);
    EXPECT_NEAR(line.y, 400, 4);
    EXPECT_NEAR(line.x + line.width, 600, 4);
    EXPECT_NEAR(line.y + line.height, 1200, 4);
}

TEST_F(LinesTest, NoMaterialIsOneErrorAndNoLine) {
    gametest::LogCapture log(true);
    mLines->m_OnlyInDebugRuns = false;
    PointerAt(300, 600, false);
    EXPECT_EQ(DrawnLine({400, 800}).width, 0);
    // Built a second time to show that the error is not repeated with each frame.
    EXPECT_EQ(DrawnLine({400, 800}).width, 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, game::Lines::NO_MATERIAL), 1);
}

TEST_F(LinesTest, ItDrawsInDebugRunsOnly) {
    mLines->mat = "Unlit";
    PointerAt(300, 600, false);
    // Compared with the constant, so the test holds whether or not this is a debug run.
    EXPECT_EQ(DrawnLine({400, 800}).width > 0, game::Lines::DEBUG_RUN);
}

}  // namespace
