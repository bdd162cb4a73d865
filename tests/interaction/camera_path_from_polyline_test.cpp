// Camera paths made from polylines: the stations, the names, the removal of
// the polylines and the one undo step, in a real document.

#include "document/QxUserCoordinateSystem.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxCameraPathStations.h"
#include "interaction/QxCameraPathsFromPolylines.h"
#include "interaction/QxMeasureRangeForm.h"
#include "tests/document/document_test_support.h"

#include <cmath>
#include <numbers>

namespace {

// Builds polylines in the fixture's document and reads back the camera paths that take their
// place. The index an add helper returns is a position in the figure list at that moment, which is
// what makeCameraPathsFromPolylines takes; after the conversion the same position may hold a path.
class CameraPathFromPolylineTest : public DocumentFixture {
protected:
    // Appends an open polyline through the points; its index.
    int addPolyline(const std::vector<Qx3DPoint>& points) {
        QxPointList list;
        list.setPoints(points);
        return addFigure(new QxPolylineFigure(list, document->getMaterialList()[0]));
    }
    // Appends a polyline of separate segments; its index.
    int addSegments(const std::vector<Qx3DSegment>& segments) {
        QxPointList list;
        for (const Qx3DSegment& s : segments) {
            list.addSegment(s, nullptr);
        }
        return addFigure(new QxPolylineFigure(list, document->getMaterialList()[0]));
    }
    // Counts on the document appending the figure, so that the last position is the new figure's
    // index.
    int addFigure(QxModelFigure* figure) {
        document->addFigure(figure);
        return static_cast<int>(document->getFigureList().size()) - 1;
    }
    // at() throws on a missing index, which fails the test instead of reading past the end of the
    // list.
    const QxCameraPathFigure& pathAt(std::size_t i) {
        auto* path = dynamic_cast<QxCameraPathFigure*>(document->getFigureList().at(i));
        EXPECT_NE(path, nullptr);
        return *path;
    }
    static const QxCameraPath& shapeOf(const QxCameraPathFigure& figure) {
        return *figure.getPath();
    }
    std::vector<QxModelFigure*>& figures() { return document->getFigureList(); }
};

// The cross product's length is the area of the parallelogram on d and p - a; divided by the base
// length it gives the perpendicular distance. For a = (0,0,0), b = (2,0,0), p = (1,3,0) that is 6
// / 2 = 3. The points a and b must differ, or the division is by zero. The line has no ends, so a
// point behind a also gives 0.
double distanceToLine(const Qx3DPoint& p, const Qx3DPoint& a, const Qx3DPoint& b) {
    const Qx3DPoint d = b - a;
    return Qx3DPoint::cross(d, p - a).length() / d.length();
}

TEST_F(CameraPathFromPolylineTest, AlongThePathInnerDirectionsFollowTheChordAtAQuarterOfIt) {
    // The chord at vertex 1 is (4,6,0), about 7.21 long, so its direction is about 1.80 long. At
    // vertex 2 the chord is (6,6,3), of length 9, which gives 2.25.
    const std::vector<Qx3DPoint> points{{0, 0, 0}, {4, 0, 0}, {4, 6, 0}, {10, 6, 3}};
    const int index = addPolyline(points);
    makeCameraPathsFromPolylines(*document, {index}, u"Path", cameraLooksAlongPath, {});

    ASSERT_EQ(figures().size(), 1u);
    const QxCameraPathFigure& figure = pathAt(0);
    EXPECT_EQ(figure.getName(), u"Path");
    EXPECT_TRUE(figure.isSelected());
    const QxCameraPath& path = shapeOf(figure);
    ASSERT_EQ(path.getVertexCount(), 4);
    for (int i = 0; i < 4; ++i) {
        Qx3DPoint v, direction, up;
        ASSERT_TRUE(path.getVertex(i, v));
        // getDirection and getUpper give offsets from the vertex, unlike getDirectionPoints, which
        // gives positions.
        path.getDirection(i, direction);
        path.getUpper(i, up);
        EXPECT_TRUE(v == points[static_cast<std::size_t>(i)]) << i;
        // The up side is perpendicular to the view, as far from the vertex.
        EXPECT_NEAR(Qx3DPoint::dot(direction, up), 0.0, 1e-9) << i;
        EXPECT_NEAR(up.length(), direction.length(), 1e-9) << i;
        // The end vertices have a neighbour on one side only, so there is no chord across them;
        // for them just the up side is checked.
        if (i == 1 || i == 2) {
            const Qx3DPoint chord = points[static_cast<std::size_t>(i + 1)] -
                                    points[static_cast<std::size_t>(i - 1)];
            // A zero cross product accepts the opposite direction too; the positive dot product
            // after it rules out a camera that looks backwards along the path.
            EXPECT_NEAR(Qx3DPoint::cross(direction, chord).length(), 0.0, 1e-9) << i;
            EXPECT_GT(Qx3DPoint::dot(direction, chord), 0.0) << i;
            EXPECT_NEAR(direction.length(), chord.length() / 4.0, 1e-9) << i;
        }
    }
}

TEST_F(CameraPathFromPolylineTest, SeveralPolylinesAreNumberedRemovedAndRestoredByOneUndo) {
    const int first = addPolyline({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}});
    const int second = addPolyline({{0, 5, 0}, {0, 6, 0}});
    // The pointers are taken before the conversion so that the undo check can ask for the very
    // same figure objects, not equal copies.
    QxModelFigure* firstPolyline = figures()[0];
    QxModelFigure* secondPolyline = figures()[1];
    // Records count from zero, so the count before the edit is also the index of the step the edit
    // adds: with 2 steps before, the new one is record(2) and the count becomes 3.
    const int history = document->undoHistory().count();

    makeCameraPathsFromPolylines(*document, {first, second}, u"P", cameraLooksInDirection,
                                 {0, 1, 0});

    ASSERT_EQ(figures().size(), 2u);
    // The number is added because several polylines are converted at once; the single polyline of
    // the test above gives the bare name.
    EXPECT_EQ(pathAt(0).getName(), u"P_1");
    EXPECT_EQ(pathAt(1).getName(), u"P_2");
    EXPECT_EQ(shapeOf(pathAt(0)).getVertexCount(), 3);
    ASSERT_EQ(document->undoHistory().count(), history + 1);
    std::u16string stepName;
    document->undoHistory().record(history)->getName(stepName);
    EXPECT_EQ(stepName, u"カメラ経路の作成");
    EXPECT_TRUE(document->isModified());
    // Zero means that each lock on the views taken during the conversion was released again.
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_TRUE(views.called("redraw"));

    ASSERT_TRUE(document->undoLastEdit());
    // Polylines and paths are equal in number here, so the size alone can't show that the undo
    // worked; the pointer comparisons do.
    ASSERT_EQ(figures().size(), 2u);
    EXPECT_EQ(figures()[0], firstPolyline);
    EXPECT_EQ(figures()[1], secondPolyline);

    ASSERT_TRUE(document->redoNextEdit());
    ASSERT_EQ(figures().size(), 2u);
    EXPECT_EQ(pathAt(1).getName(), u"P_2");
}

TEST_F(CameraPathFromPolylineTest, TwoStrandsOfOnePolylineGiveTwoPathsOfTheSameName) {
    // The first two segments share (1,0,0) and join into one strand of 3 vertices. The third
    // touches neither and makes a strand of 2.
    const int index = addSegments({{{0, 0, 0}, {1, 0, 0}},
                                   {{1, 0, 0}, {2, 0, 0}},
                                   {{5, 5, 5}, {5, 6, 5}}});
    makeCameraPathsFromPolylines(*document, {index}, u"Twin", cameraLooksAlongPath, {});
    ASSERT_EQ(figures().size(), 2u);
    // Numbering goes by polyline, not by path, so both strands of the one polyline carry the name
    // without a number.
    EXPECT_EQ(pathAt(0).getName(), u"Twin");
    EXPECT_EQ(pathAt(1).getName(), u"Twin");
    // The sum 3 + 2 is checked, which leaves open which strand comes first.
    EXPECT_EQ(shapeOf(pathAt(0)).getVertexCount() + shapeOf(pathAt(1)).getVertexCount(), 5);
}

TEST_F(CameraPathFromPolylineTest, LookingAtAPointInAUserSystemAimsEveryStationAtIt) {
    Qx3DTMatrix toWorld;
    makeRotationMatrix(toWorld, 0.3, -0.2, std::numbers::pi / 2);
    // The fourth column holds the translation, so the user system's origin lies at world
    // (10,-4,2). With the rotation as well, a point left unconverted would miss the expected
    // target clearly.
    toWorld(0, 3) = 10;
    toWorld(1, 3) = -4;
    toWorld(2, 3) = 2;
    document->getUserCoordinateSystems().push_back(
        std::make_unique<QxUserCoordinateSystem>(u"UCS1", toWorld));
    ASSERT_TRUE(document->selectUserCoordinateSystem(
        static_cast<int>(document->getUserCoordinateSystems().size()) - 1, false));

    const Qx3DPoint lookAt(3, 7, -1); // in the user system
    // The polyline's points are world coordinates but the look-at point is given in the user
    // system, so the conversion has to happen inside makeCameraPathsFromPolylines. The system must
    // therefore be selected before the call.
    const Qx3DPoint lookAtWorld = document->ucsToWorld(lookAt);
    const int index = addPolyline({{0, 0, 0}, {2, 0, 1}, {2, 3, 1}, {-1, 3, 4}});
    makeCameraPathsFromPolylines(*document, {index}, u"Look", cameraLooksAtPoint, lookAt);

    const QxCameraPath& path = shapeOf(pathAt(0));
    ASSERT_EQ(path.getVertexCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const Qx3DPoint v = path.getVertices()[static_cast<std::size_t>(i)];
        const Qx3DPoint target = path.getDirectionPoints()[static_cast<std::size_t>(i)];
        // The first check puts the target on the line through the vertex and the look-at point,
        // the second on the right side of the vertex. How far the target lies from the vertex is
        // not checked.
        EXPECT_NEAR(distanceToLine(target, v, lookAtWorld), 0.0, 1e-6) << i;
        EXPECT_GT(Qx3DPoint::dot(target - v, lookAtWorld - v), 0.0) << i;
    }
}

TEST_F(CameraPathFromPolylineTest, RangeOfTheSelectionIsTakenInTheCurrentUserSystem) {
    QxMeasureRangeForm form;
    // With nothing selected there is no range to measure, and the call reports false.
    EXPECT_FALSE(measureSelectedFigureRange(*document, form));
    // figures() returns the list itself, so the index from addPolyline is valid in it once the
    // figure has been added.
    figures()[static_cast<std::size_t>(addPolyline({{1, 2, 3}, {4, -2, 3}}))]->select(true);
    addPolyline({{100, 100, 100}, {101, 100, 100}}); // not selected
    Qx3DTMatrix toWorld;
    makeRotationMatrix(toWorld, 0.0, 0.0, std::numbers::pi / 2); // user X is world Y
    document->getUserCoordinateSystems().push_back(
        std::make_unique<QxUserCoordinateSystem>(u"UCS1", toWorld));
    ASSERT_TRUE(document->selectUserCoordinateSystem(
        static_cast<int>(document->getUserCoordinateSystems().size()) - 1, false));
    ASSERT_TRUE(measureSelectedFigureRange(*document, form));
    // User Y is world -X here, so the selected points become (2,-1,3) and (-2,-4,3): X runs from
    // -2 to 2 and Y from -4 to -1. The unselected polyline near 100 would push these limits far
    // out if it were counted.
    EXPECT_NEAR(form.minimum[0], -2.0, 1e-9);
    EXPECT_NEAR(form.maximum[0], 2.0, 1e-9);
    EXPECT_NEAR(form.minimum[1], -4.0, 1e-9);
    EXPECT_NEAR(form.maximum[1], -1.0, 1e-9);
    // Both points have the same Z and the turn about Z leaves it alone, so exact equality holds.
    EXPECT_EQ(form.minimum[2], form.maximum[2]);
    EXPECT_EQ(form.width[2], 0.0);
}

TEST(CameraPathStationsTest, ATinySegmentKeepsItsUpSideOnZ) {
    const Qx3DPoint start(1, 2, 3);
    // The segment is level and runs along X, so an up side square to it can point straight along
    // Z.
    const Qx3DPoint end = start + Qx3DPoint(3e-5, 0, 0);
    for (int mode : {cameraLooksAlongPath, cameraLooksAtPoint}) {
        const QxCameraPathStations stations =
            makeCameraPathStations({{start, end}}, mode, end);
        ASSERT_EQ(stations.upperPoints.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const Qx3DPoint& v = stations.vertices[i];
            const double d = (stations.directionPoints[i] - v).length();
            const Qx3DPoint up = stations.upperPoints[i] - v;
            EXPECT_TRUE(std::isfinite(up.x) && std::isfinite(up.y) && std::isfinite(up.z));
            EXPECT_NEAR(up.x, 0.0, 1e-15) << mode << i;
            EXPECT_NEAR(up.y, 0.0, 1e-15) << mode << i;
            // The tolerance is absolute and allows just a few rounding steps of coordinates
            // between 1 and 3, so an up side that is even slightly tilted fails.
            EXPECT_NEAR(up.z, d, 1e-15) << mode << i;
        }
    }
}

} // namespace
