// The hunt's edge marker: which way it points, where it sits, when it fades.
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "game/hunt/GuideGeometry.h"

namespace {

using eng::Quaternion;
using eng::Vector2;
using eng::Vector3;

// Checks three pure functions behind the edge marker with hand-computed numbers. TurnTowards takes
// a view rotation and a vector to the target and gives a screen direction plus the angle off
// centre. EdgePoint carries such a direction from the screen's centre to the border of an inner
// rectangle, and MarkerOpacity turns an angle and half a view angle into a fade from 1 to 0.
TEST(GuideGeometry, TheMarkerPointsTheShortestTurnTowardsTheTarget) {
    struct Case {
        const char* what;
        Quaternion view;
        Vector3 toTarget;
        Vector2 direction;  // x right, y down
        float offDegrees;
    };
    const Quaternion ahead = Quaternion::Identity();
    const Quaternion turnedRight = Quaternion::Euler(0, 90, 0);  // looking along +x
    const Quaternion lookingUp = Quaternion::Euler(-60, 0, 0);
    // Screen y runs down, so a target above expects y = -1. The angle lies between the view's
    // forward axis and the target: {0, 1, 0.2} gives atan(1 / 0.2) = 78.69. Straight behind, left
    // and right turns are equally long, and the tie must go right instead of giving a zero
    // direction.
    const Case cases[] = {
        {"left", ahead, {-1, 0, 0}, {-1, 0}, 90},
        {"right", ahead, {1, 0, 1}, {1, 0}, 45},
        {"above", ahead, {0, 1, 0.2f}, {0, -1}, 78.69f},
        {"below", ahead, {0, -1, 1}, {0, 1}, 45},
        {"behind, a little right", ahead, {0.05f, 0, -1}, {1, 0}, 177.14f},
        {"behind, a little left", ahead, {-0.05f, 0, -1}, {-1, 0}, 177.14f},
        {"straight behind", ahead, {0, 0, -1}, {1, 0}, 180},
        {"turned: the old ahead is to the left", turnedRight, {0, 0, 1}, {-1, 0}, 90},
        {"looking up: the horizon ahead is below", lookingUp, {0, 0, 1}, {0, 1}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const game::GuideTurn turn = game::TurnTowards(c.view, c.toTarget);
        EXPECT_NEAR(turn.direction.x, c.direction.x, 1e-3f);
        EXPECT_NEAR(turn.direction.y, c.direction.y, 1e-3f);
        EXPECT_NEAR(turn.offCentreDegrees, c.offDegrees, 0.05f);
    }
}

TEST(GuideGeometry, TheMarkerSitsInsideTheEdgeWhereItsDirectionLeavesTheScreen) {
    const Vector2 screen{540, 960};
    const Vector2 right = game::EdgePoint(screen, {1, 0}, {40, 40, 460, 880});
    EXPECT_FLOAT_EQ(right.x, 500);
    EXPECT_FLOAT_EQ(right.y, 480);
    const Vector2 up = game::EdgePoint(screen, {0, -1}, {40, 40, 460, 880});
    EXPECT_FLOAT_EQ(up.x, 270);
    EXPECT_FLOAT_EQ(up.y, 40);
    // A diagonal of a tall screen meets its side first.
    const Vector2 diagonal = game::EdgePoint(screen, Vector2{1, 1}.Normalized(), {40, 40, 460, 880});
    // From the centre (270, 480) the right border at 40 + 460 = 500 is 230 away, so the marker
    // also moves 230 down, to 710.
    EXPECT_FLOAT_EQ(diagonal.x, 500);
    EXPECT_FLOAT_EQ(diagonal.y, 710);
    // A deeper band at the top (the HUD's panels) keeps it lower there, not at the bottom.
    const eng::Rect inside{40, 300, 460, 620};
    EXPECT_FLOAT_EQ(game::EdgePoint(screen, {0, -1}, inside).y, 300);
    EXPECT_FLOAT_EQ(game::EdgePoint(screen, {0, 1}, inside).y, 920);
    // The top border is 480 - 300 = 180 above the centre, and a slope of 1 to 3 moves the marker
    // 60 sideways on the way.
    const Vector2 steep = game::EdgePoint(screen, Vector2{1, -3}.Normalized(), inside);
    EXPECT_FLOAT_EQ(steep.y, 300);
    EXPECT_NEAR(steep.x, 270 + 60, 1e-3f);
}

TEST(GuideGeometry, TheMarkerFadesOutAsTheTargetComesIntoView) {
    // With a half angle of 30 the marker is still opaque at 34, partly faded at 25 and gone by 15,
    // before the target is centred.
    const float half = 30;
    EXPECT_FLOAT_EQ(game::MarkerOpacity(180, half), 1);
    EXPECT_FLOAT_EQ(game::MarkerOpacity(34, half), 1);  // just out of view
    const float entering = game::MarkerOpacity(25, half);
    EXPECT_GT(entering, 0);
    EXPECT_LT(entering, 1);
    EXPECT_FLOAT_EQ(game::MarkerOpacity(15, half), 0);
    EXPECT_FLOAT_EQ(game::MarkerOpacity(0, half), 0);
}

}  // namespace
