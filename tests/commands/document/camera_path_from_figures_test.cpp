// A camera path strung from selected segments, polylines and camera paths.

#include "commands/document/QxCameraPathFromFigures.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUserCoordinateSystem.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/QxPointList.h"
#include "geometry/QxTransforms.h"
#include "tests/commands/document/command_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Strings selected segments, polylines and camera paths into one new path and checks its stations,
// name, group and undo entry. The add helpers put figures into the document already selected, and
// their order there is the order of stringing; makePath queues a name, runs the command and hands
// back the last figure. Sources that meet end to start share a station, whose vectors are averaged
// between two camera paths and derived from the neighbouring vertices after a segment. Derived
// upper vectors depend on the current user coordinate system, so that is chosen before the command
// runs.
class CameraPathFromFiguresTest : public CommandFixture {
protected:
    QxModelFigure* addSelected(QxModelFigure* figure) {
        document->addFigure(figure);
        figure->select(true);
        return figure;
    }
    QxModelFigure* addSegment(const Qx3DPoint& a, const Qx3DPoint& b) {
        return addSelected(new QxLineSegmentFigure(Qx3DSegment(a, b)));
    }
    QxModelFigure* addPolyline(const std::vector<Qx3DPoint>& points) {
        QxPointList list;
        list.setPoints(points);
        return addSelected(new QxPolylineFigure(list, document->getMaterialList()[0]));
    }
    // Stations as (vertex, direction, upper).
    QxModelFigure* addCameraPath(const std::vector<std::vector<Qx3DPoint>>& stations) {
        std::vector<Qx3DPoint> vertices, directions, uppers;
        for (const std::vector<Qx3DPoint>& s : stations) {
            vertices.push_back(s[0]);
            directions.push_back(s[0] + s[1]);
            uppers.push_back(s[0] + s[2]);
        }
        return addSelected(new QxCameraPathFigure(QxCameraPath(vertices, directions, uppers)));
    }
    // Runs the command accepting `name`; the new path (last figure).
    const QxCameraPathFigure* makePath(const std::u16string& name = u"カメラ経路") {
        dialogs.names.push_back(name);
        onMakeCameraPathFromFigures(*document);
        if (document->getFigureList().empty())
            return nullptr;
        // Null when the last figure is of another kind. If the command made nothing, a source path
        // could be the last figure, so the tests go on to check stations, names or groups.
        return dynamic_cast<const QxCameraPathFigure*>(document->getFigureList().back());
    }
    static Qx3DPoint vertexOf(const QxCameraPathFigure& f, int i) {
        Qx3DPoint p;
        f.getPath()->getVertex(i, p);
        return p;
    }
    static Qx3DPoint directionOf(const QxCameraPathFigure& f, int i) {
        Qx3DPoint p;
        f.getPath()->getDirection(i, p);
        return p;
    }
    static Qx3DPoint upperOf(const QxCameraPathFigure& f, int i) {
        Qx3DPoint p;
        f.getPath()->getUpper(i, p);
        return p;
    }
};

namespace {

double pathFromFiguresDot(const Qx3DPoint& a, const Qx3DPoint& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Normalising a zero vector divides by zero and yields NaN, which this check turns into a failure.
bool pathFromFiguresFinite(const Qx3DPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

// The common end point b becomes one station, so four segment ends give three stations. Both
// segments leave the document, and undo returns the same two objects in their order.
TEST_F(CameraPathFromFiguresTest, TwoSegmentsGiveThreeStationsWithHalfTangents) {
    const Qx3DPoint a(0, 0, 0), b(2, 0, 0), c(2, 4, 0);
    QxModelFigure* first = addSegment(a, b);
    QxModelFigure* second = addSegment(b, c);

    const QxCameraPathFigure* path = makePath();

    ASSERT_EQ(dialogs.nameRequests.size(), 1u);
    EXPECT_EQ(dialogs.nameRequests[0].title, u"名前の入力");
    EXPECT_EQ(dialogs.nameRequests[0].prompt, u"カメラ経路の名前を入力して下さい。");
    EXPECT_EQ(dialogs.nameRequests[0].proposed, u"カメラ経路");
    ASSERT_EQ(document->getFigureList().size(), 1u);
    ASSERT_NE(path, nullptr);
    // The accepted name gets a number: 3 with two figures already in the document here, and in
    // tests below 4 with three and 2 with one.
    EXPECT_EQ(path->getName(), u"カメラ経路3");
    EXPECT_TRUE(path->isSelected());
    ASSERT_EQ(path->getPath()->getVertexCount(), 3);
    const Qx3DPoint expectedVertices[3] = {a, b, c};
    // The ends take half of their leg, the middle a quarter of the chord between its neighbours:
    // (1, 0, 0), (0.5, 1, 0) and (0, 2, 0).
    const Qx3DPoint expectedDirections[3] = {(b - a) * 0.5, (c - a) * 0.25, (c - b) * 0.5};
    for (int i = 0; i < 3; ++i) {
        const Qx3DPoint v = vertexOf(*path, i);
        const Qx3DPoint d = directionOf(*path, i);
        const Qx3DPoint u = upperOf(*path, i);
        document_test::expectPoint(v, expectedVertices[i].x, expectedVertices[i].y,
                                   expectedVertices[i].z);
        document_test::expectPoint(d, expectedDirections[i].x, expectedDirections[i].y,
                                   expectedDirections[i].z, 1e-12);
        EXPECT_NEAR(u.length(), d.length(), 1e-9) << i;
        EXPECT_NEAR(pathFromFiguresDot(u, d), 0.0, 1e-7) << i;
    }
    // Directions in the XY plane of the world: the upper vectors point up.
    EXPECT_GT(upperOf(*path, 0).z, 0.0);
    EXPECT_EQ(historyEntry(0), u"1 カメラ経路の作成（図形の連結）");

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getFigureList(), (std::vector<QxModelFigure*>{first, second}));
}

// The first path ends where the second starts. Directions (1, 0, 0) and (0, 1, 0) average to (0.5,
// 0.5, 0), and uppers of length 1 and 3 to length 2, with no normalising.
TEST_F(CameraPathFromFiguresTest, PathsMeetingAtAVertexShareOneStationWithAveragedVectors) {
    addCameraPath({{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{1, 0, 0}, {1, 0, 0}, {0, 0, 1}}});
    addCameraPath({{{1, 0, 0}, {0, 1, 0}, {0, 0, 3}}, {{2, 0, 0}, {0, 1, 0}, {0, 0, 3}}});
    const QxCameraPathFigure* path = makePath();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->getPath()->getVertexCount(), 3);
    document_test::expectPoint(vertexOf(*path, 1), 1, 0, 0);
    document_test::expectPoint(directionOf(*path, 1), 0.5, 0.5, 0, 1e-12);
    document_test::expectPoint(upperOf(*path, 1), 0, 0, 2, 1e-12);
    document_test::expectPoint(directionOf(*path, 2), 0, 1, 0, 1e-12);
}

// A segment has no vectors to average with, so the path's own direction at the shared point is
// dropped and derived anew. Its length of 5 makes a kept or averaged vector easy to tell from the
// expected one.
TEST_F(CameraPathFromFiguresTest, APathAfterASegmentEndingAtItsStartDerivesThatStation) {
    addSegment({0, 0, 0}, {1, 0, 0});
    addCameraPath({{{1, 0, 0}, {0, 5, 0}, {0, 0, 5}}, {{1, 2, 0}, {0, 1, 0}, {0, 0, 1}}});
    const QxCameraPathFigure* path = makePath();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->getPath()->getVertexCount(), 3);
    // (C - A) / 4 with A = (0, 0, 0) and C = (1, 2, 0).
    document_test::expectPoint(directionOf(*path, 1), 0.25, 0.5, 0, 1e-12);
    document_test::expectPoint(directionOf(*path, 2), 0, 1, 0, 1e-12);
}

// The segments run out and back, so the neighbours of B coincide and (C - A) / 4 is zero. The two
// end directions are half of a leg of length 1, which is why all three upper vectors have length
// 0.5.
TEST_F(CameraPathFromFiguresTest, ATangentThatVanishesFallsBackToHalfAlongX) {
    // A, B, A: the tangent at B is zero.
    addSegment({0, 0, 0}, {1, 0, 0});
    addSegment({1, 0, 0}, {0, 0, 0});
    const QxCameraPathFigure* path = makePath();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->getPath()->getVertexCount(), 3);
    document_test::expectPoint(directionOf(*path, 1), 0.5, 0, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(pathFromFiguresFinite(directionOf(*path, i))) << i;
        EXPECT_TRUE(pathFromFiguresFinite(upperOf(*path, i))) << i;
        EXPECT_NEAR(upperOf(*path, i).length(), 0.5, 1e-12) << i;
    }
}

// A lone station has no neighbour to derive from, so both vectors are fallbacks: half along x, and
// an upper vector of the same length along z. The empty name is accepted and leaves just the
// number.
TEST_F(CameraPathFromFiguresTest, ASingleStationWithoutDirectionTakesTheFallback) {
    addCameraPath({{{3, 3, 3}, {0, 0, 0}, {0, 0, 0}}});
    const QxCameraPathFigure* path = makePath(u"");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->getName(), u"2");
    ASSERT_EQ(path->getPath()->getVertexCount(), 1);
    document_test::expectPoint(directionOf(*path, 0), 0.5, 0, 0);
    document_test::expectPoint(upperOf(*path, 0), 0, 0, 0.5, 1e-12);
}

// The polyline gives three stations, the touching segment adds one and the distant segment two,
// six in all; the shared point (1, 1, 0) appears once.
TEST_F(CameraPathFromFiguresTest, PolylineStrandsAndASegmentAreStrungInListOrder) {
    addPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    addSegment({1, 1, 0}, {2, 1, 0});
    // Not touching: the path jumps to it.
    addSegment({5, 5, 5}, {6, 5, 5});
    const QxCameraPathFigure* path = makePath();
    ASSERT_NE(path, nullptr);
    const std::vector<Qx3DPoint> expected{{0, 0, 0}, {1, 0, 0}, {1, 1, 0},
                                          {2, 1, 0}, {5, 5, 5}, {6, 5, 5}};
    ASSERT_EQ(path->getPath()->getVertexCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
        document_test::expectPoint(vertexOf(*path, static_cast<int>(i)), expected[i].x,
                                   expected[i].y, expected[i].z);
    EXPECT_EQ(path->getName(), u"カメラ経路4");
}

TEST_F(CameraPathFromFiguresTest, TheNewPathJoinsTheSourcesSharedGroupOnly) {
    auto* group = new QxGroupNode(u"g", 0);
    auto* other = new QxGroupNode(u"h", 0);
    document->getGroupList() = {group, other};
    struct Case {
        QxGroupNode* secondGroup;
        QxGroupNode* expected;
    };
    // Two segments in one group pass that group on; segments from two different groups leave the
    // new path in none.
    for (const Case& c : {Case{group, group}, Case{other, nullptr}}) {
        // The path made in the earlier round stays in the document and must not be strung into the
        // next one.
        for (QxModelFigure* figure : document->getFigureList())
            figure->select(false);
        QxModelFigure* a = addSegment({0, 0, 0}, {1, 0, 0});
        QxModelFigure* b = addSegment({1, 0, 0}, {2, 0, 0});
        group->addMember(a, false);
        c.secondGroup->addMember(b, false);
        const QxCameraPathFigure* path = makePath();
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->getGroup(), c.expected);
    }
}

// The points lie in no common coordinate plane and the user system is rotated, so a rule that only
// worked along the world's axes would fail the perpendicular check.
TEST_F(CameraPathFromFiguresTest, UpperVectorsArePerpendicularInATurnedSystem) {
    Qx3DTMatrix turn;
    makeRotationMatrix(turn, 0.4, 0.2, -0.9);
    document->addUserCoordinateSystem(std::make_unique<QxUserCoordinateSystem>(u"斜め", turn));
    ASSERT_TRUE(document->selectUserCoordinateSystem(1, false));
    addPolyline({{0, 0, 0}, {1, 2, 3}, {4, 1, -2}});
    const QxCameraPathFigure* path = makePath();
    ASSERT_NE(path, nullptr);
    for (int i = 0; i < 3; ++i) {
        const Qx3DPoint d = directionOf(*path, i);
        const Qx3DPoint u = upperOf(*path, i);
        EXPECT_NEAR(pathFromFiguresDot(u, d), 0.0, 1e-9) << i;
        EXPECT_NEAR(u.length(), d.length(), 1e-9) << i;
    }
    // The upper vector of a direction along the system's x axis is its z axis.
    Qx3DPoint x, y, z, origin;
    document->getCurrentUcsAxes(x, y, z, origin);
    QxCameraPathStations stations;
    // The zero vectors stand for what is missing. Half the leg, x * 2.0 * 0.5, is x with length 1,
    // so the upper vector is expected to be the unit z axis itself.
    stations.vertices = {Qx3DPoint(0, 0, 0), x * 2.0};
    stations.directions = {Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 0)};
    stations.uppers = stations.directions;
    stations.deriveMissingVectors(*document);
    document_test::expectPoint(stations.uppers[0], z.x, z.y, z.z, 1e-9);
}

TEST_F(CameraPathFromFiguresTest, CancelledNameOrNothingSuitableChangesNothing) {
    QxModelFigure* segment = addSegment({0, 0, 0}, {1, 0, 0});
    // An empty optional is a cancelled name dialog, unlike the empty string, which counts as an
    // accepted name.
    dialogs.names.push_back(std::nullopt);
    onMakeCameraPathFromFigures(*document);
    EXPECT_EQ(document->getFigureList(), std::vector<QxModelFigure*>{segment});
    EXPECT_EQ(document->undoHistory().historyBox().recordEntryCount(), 0u);
    EXPECT_EQ(views.lockDepth, 0);

    // The second run has no visible source and has to stop before asking for a name, so the
    // request count stays at the 1 left by the first run.
    segment->select(false);
    segment->setVisible(false);
    onMakeCameraPathFromFigures(*document);
    EXPECT_EQ(dialogs.nameRequests.size(), 1u);
}

TEST_F(CameraPathFromFiguresTest, RuleFollowsVisibleLinesAndCameraPaths) {
    document->updateFigureStatistics();
    EXPECT_FALSE(onUpdateLinesOrCameraPathsShown(*document));
    addPolyline({{0, 0, 0}, {1, 0, 0}});
    document->updateFigureStatistics();
    EXPECT_TRUE(onUpdateLinesOrCameraPathsShown(*document));
    // Takes the polyline out of view, so that the camera path alone has to satisfy the rule.
    document->getFigureList()[0]->select(false);
    document->getFigureList()[0]->setVisible(false);
    addCameraPath({{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}});
    document->updateFigureStatistics();
    EXPECT_TRUE(onUpdateLinesOrCameraPathsShown(*document));
}
