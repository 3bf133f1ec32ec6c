/*
 * Checks quaternion rotations numerically: Euler round trips are judged by the angle between two
 * rotations, and the facing tests by where the forward vector ends up.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace nr;

TEST(Math, EulerRoundTrip) {
    struct Case { Vec3 e; } cases[] = {{{0, 90, 0}}, {{30, 45, 10}}, {{0, 0, 0}}, {{350, 10, 20}}};
    for (auto c : cases) {
        Quat q = Quat::euler(c.e);
        // An x of 350 and an x of -10 mean the same rotation, so the returned angles may differ
        // from the input.
        Vec3 back = q.toEuler();
        Quat q2 = Quat::euler(back);
        EXPECT_LT(angleBetween(q, q2), 0.1f) << c.e.x << "," << c.e.y << "," << c.e.z;
    }
}

TEST(Math, YawTurnsForwardToRight) {
    Vec3 f = Quat::euler({0, 90, 0}) * Vec3::forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
}

TEST(Math, LookRotationFacesTarget) {
    Vec3 dir = Vec3{1, 0.5f, -2}.normalized();
    Vec3 f = Quat::lookRotation(dir) * Vec3::forward();
    EXPECT_NEAR(dot(f, dir), 1.0f, 1e-5);
}
