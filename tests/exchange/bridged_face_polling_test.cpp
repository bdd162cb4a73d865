// A face bridged to a large hole polls the read's Cancel check while it is
// turned into triangles: at least once every bridgedFacePollCorners corners,
// a raised check ends the step with nothing appended, and an OBJ read whose
// stop is requested once its last line is read ends as a cancelled read.

#include "exchange/common/QxBridgedFace.h"
#include "exchange/obj/QxObjFaceCleanup.h"
#include "exchange/obj/QxObjReader.h"
#include "document/QxFileProgressSink.h"
#include "tests/exchange/obj_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// A square (corners 0 … 3) round a clockwise circle of `holeCorners`
// corners, the bridge from corner 0 to the circle walked both ways.
struct HoledSquare {
    std::vector<std::int32_t> vertices;
    std::vector<Qx3DPoint> positions; // by vertex
    std::vector<Qx3DPoint> cornerPositions;
};

HoledSquare holedSquare(int holeCorners) {
    HoledSquare face;
    face.positions = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
    for (int k = 0; k < holeCorners; ++k) {
        const double a = 1.25 * std::numbers::pi - 2 * std::numbers::pi * k / holeCorners;
        face.positions.emplace_back(std::cos(a), std::sin(a), 0);
    }
    for (int v : {0, 1, 2, 3, 0})
        face.vertices.push_back(v);
    for (int k = 0; k <= holeCorners; ++k)
        face.vertices.push_back(4 + k % holeCorners);
    for (const std::int32_t v : face.vertices)
        face.cornerPositions.push_back(face.positions[static_cast<std::size_t>(v)]);
    return face;
}

struct StopPolling {};

TEST(BridgedFacePolling, TheTriangulationPollsEveryFewThousandCornersAndAStopAppendsNothing) {
    const int holeCorners = 40000;
    const HoledSquare face = holedSquare(holeCorners);
    std::size_t polls = 0;
    std::vector<std::array<std::int32_t, 3>> triangles;
    ASSERT_TRUE(triangulateBridgedFace(face.vertices, face.cornerPositions, triangles, [&] { ++polls; }));
    EXPECT_EQ(triangles.size(), static_cast<std::size_t>(holeCorners + 4));
    // Each pass over the corners polls at least once every bridgedFacePollCorners.
    EXPECT_GE(polls, 2 * face.vertices.size() / bridgedFacePollCorners);

    // Stopped at each of the first polls, and at the last one.
    for (const std::size_t stopAt : {std::size_t(1), std::size_t(3), std::size_t(6), polls}) {
        SCOPED_TRACE(stopAt);
        std::size_t seen = 0;
        std::vector<std::array<std::int32_t, 3>> stopped = {{7, 8, 9}};
        EXPECT_THROW(triangulateBridgedFace(face.vertices, face.cornerPositions, stopped,
                                            [&] {
                                                if (++seen == stopAt)
                                                    throw StopPolling();
                                            }),
                     StopPolling);
        EXPECT_EQ(stopped, (std::vector<std::array<std::int32_t, 3>>{{7, 8, 9}}));
    }
}

TEST(BridgedFacePolling, TheObjCleanupPollsInsideALargeBridgedFace) {
    const int holeCorners = 40000;
    const HoledSquare face = holedSquare(holeCorners);
    std::vector<QxObjVertex> positions;
    for (const Qx3DPoint& p : face.positions)
        positions.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
    QxObjGroupFaces faces;
    faces.cornerCounts.push_back(static_cast<std::int32_t>(face.vertices.size()));
    faces.vertexIndices = face.vertices;
    faces.texturePointIndices.assign(face.vertices.size(), -1);
    faces.ranges.push_back({u"", 1});
    QxObjGroupFaces copy = faces;
    std::size_t polls = 0;
    cleanObjFaces(positions, copy, [&] { ++polls; });
    EXPECT_EQ(copy.cornerCounts.size(), static_cast<std::size_t>(holeCorners + 4));
    // The corner pass and the bridged face's passes.
    EXPECT_GE(polls, 3 * face.vertices.size() / bridgedFacePollCorners);
    std::size_t seen = 0;
    EXPECT_THROW(cleanObjFaces(positions, faces,
                               [&] {
                                   if (++seen == polls / 2)
                                       throw StopPolling();
                               }),
                 StopPolling);
}

// Raises the stop once the read has reported its whole file.
class StopAtTheEnd : public QxFileProgressSink {
public:
    explicit StopAtTheEnd(std::atomic<bool>& stop) : stop_(stop) {}
    void setText(const std::u16string&) override {}
    void setProgress(int percent) override {
        if (percent == 100)
            stop_.store(true);
    }

private:
    std::atomic<bool>& stop_;
};

TEST(BridgedFacePolling, AStopRequestedWhileALargeBridgedFaceIsBuiltEndsTheObjRead) {
    const int holeCorners = 40000;
    const HoledSquare face = holedSquare(holeCorners);
    std::string text;
    for (const Qx3DPoint& p : face.positions)
        text += "v " + std::to_string(p.x) + " " + std::to_string(p.y) + " 0\n";
    text += "f";
    for (const std::int32_t v : face.vertices)
        text += " " + std::to_string(v + 1);
    text += "\n";

    ObjReadRun finished;
    finished.write("holed.obj", text);
    ASSERT_TRUE(finished.read("holed.obj"));
    ASSERT_EQ(finished.batch.figures.size(), 1u);

    ObjReadRun run;
    StopAtTheEnd sink(run.stop);
    run.progress = &sink;
    run.write("holed.obj", text);
    EXPECT_FALSE(run.read("holed.obj"));
    EXPECT_TRUE(run.messages.empty());
    EXPECT_TRUE(run.batch.figures.empty());
}

} // namespace
