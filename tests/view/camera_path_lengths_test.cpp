// The running-length table gives the poses by speed exactly as the walk
// along the path does, at every position and past the end.

#include "figures/basic/QxCameraPath.h"
#include "view/QxCameraPathPoses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Builds paths of several shapes and asks for the pose at successive frame positions twice, once
// by walking the path and once from a QxCameraPathLengths table built for it. Both must agree on
// whether a position has a pose, and then on eye, direction and up. The walk serves as the
// reference, so the expected poses are not written down anywhere.
QxCameraPath pathLengthsTestPath(const std::vector<Qx3DPoint>& eyes) {
    std::vector<Qx3DPoint> gazes, uppers;
    for (const Qx3DPoint& eye : eyes) {
        gazes.push_back(eye + Qx3DPoint(1.0, 0.5, 0.0));
        uppers.push_back(eye + Qx3DPoint(0.0, 0.0, 1.0));
    }
    return QxCameraPath(eyes, gazes, uppers);
}

// Compares without a tolerance on purpose: the table has to give the very same doubles as the
// walk. A NaN coordinate never equals itself and so fails too.
bool pathLengthsSamePoint(const Qx3DPoint& a, const Qx3DPoint& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST(QxCameraPathLengths, GivesThePosesOfTheWalkAlongThePath) {
    std::mt19937 random(17);
    std::uniform_real_distribution<double> step(-3.0, 3.0);
    std::vector<Qx3DPoint> wandering{{0, 0, 0}};
    for (int i = 0; i < 300; ++i) {
        // Fetched anew in each round, because push_back may move the elements and leave an older
        // reference dangling.
        const Qx3DPoint& last = wandering.back();
        // Every tenth vertex repeats the one before: segments of length 0.
        wandering.push_back(i % 10 == 9 ? last
                                        : last + Qx3DPoint(step(random), step(random),
                                                           step(random)));
    }
    struct Case {
        std::string name;
        std::vector<Qx3DPoint> eyes;
        double speed;
        double framesPerSecond;
    };
    // The coarse case moves 25 / 2 = 12.5 per frame, while a wandering segment is at most about
    // 5.2 long, so one step passes several vertices.
    const Case cases[] = {
        {"straight, whole steps", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 1.0, 1.0},
        {"coincident start", {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}}, 1.0, 1.0},
        {"wandering", wandering, 0.7, 30.0},
        {"wandering, coarse", wandering, 25.0, 2.0},
        {"two vertices", {{1, 2, 3}, {4, 6, 3}}, 0.5, 10.0},
        {"one vertex", {{1, 2, 3}}, 1.0, 1.0},
        {"no frame rate", {{0, 0, 0}, {10, 0, 0}}, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QxCameraPath path = pathLengthsTestPath(c.eyes);
        const QxCameraPathLengths table(path);
        const double length = cameraPathsLength({&path});
        const int count = positionCountBySpeed(length, c.speed, c.framesPerSecond);
        int found = 0;
        for (int p = 0; p <= count + 3; ++p) {
            SCOPED_TRACE(p);
            QxCameraPose walked, looked;
            const bool walkedOk = poseBySpeed(path, c.speed, c.framesPerSecond, p, walked);
            const bool lookedOk = table.poseBySpeed(c.speed, c.framesPerSecond, p, looked);
            ASSERT_EQ(lookedOk, walkedOk);
            if (!walkedOk)
                continue;
            ++found;
            EXPECT_TRUE(pathLengthsSamePoint(looked.eye, walked.eye));
            EXPECT_TRUE(pathLengthsSamePoint(looked.direction, walked.direction));
            EXPECT_TRUE(pathLengthsSamePoint(looked.up, walked.up));
        }
        // Without this, a walk and a table that both failed everywhere would pass. One vertex or a
        // zero frame rate is left out, as no pose is required there.
        if (c.eyes.size() >= 2 && c.framesPerSecond > 0.0) {
            EXPECT_GE(found, count);
        }
    }
}

} // namespace
