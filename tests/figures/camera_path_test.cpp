// The camera-path shape and figure: stations and control points, transforms
// with undo, the cut by a drawn line, the information text, the attribute
// edit with its record, and the exact copies the figure backup takes.

#include "figure_test_support.h"

#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathAttributeUndoRecord.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxTransforms.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Stations at the given vertices, looking down -z with +y up.
QxCameraPath makePath(const std::vector<Qx3DPoint>& vertices) {
    // The path constructor takes directions and up values as absolute points, not vectors, hence
    // the vertex is added to each one here.
    std::vector<Qx3DPoint> directions;
    std::vector<Qx3DPoint> uppers;
    for (const Qx3DPoint& v : vertices) {
        directions.push_back(v + Qx3DPoint(0, 0, -1));
        uppers.push_back(v + Qx3DPoint(0, 1, 0));
    }
    return QxCameraPath(vertices, directions, uppers);
}

void cameraPathExpectPoint(const Qx3DPoint& p, const Qx3DPoint& expected, double tol = 1e-12) {
    EXPECT_NEAR(p.x, expected.x, tol);
    EXPECT_NEAR(p.y, expected.y, tol);
    EXPECT_NEAR(p.z, expected.z, tol);
}

// Figures and shapes alike.
template <typename Boxed> std::vector<double> box(const Boxed& f) {
    // The six values are the maxima of x, y and z followed by the minima, so b[1] is the largest y
    // and b[5] the smallest z.
    std::vector<double> b(6);
    f.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    return b;
}

template <typename A, typename B> void expectBoxNear(const A& a, const B& b) {
    const std::vector<double> x = box(a), y = box(b);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(x[i], y[i], 1e-12) << i;
}

// The rays of a line drawn in a view looking down -z: one vertical ray per
// screen point, from z = 5 down to z = -3.
std::vector<Qx3DPoint> viewRays(const std::vector<std::pair<double, double>>& screen) {
    // Each screen point adds two consecutive entries, the ray's start and its end, so n screen
    // points give 2n entries and the order of drawing is kept.
    std::vector<Qx3DPoint> rays;
    for (const auto& [x, y] : screen) {
        rays.emplace_back(x, y, 5.0);
        rays.emplace_back(x, y, -3.0);
    }
    return rays;
}

// Plays the user in the attribute dialog: it records what it was shown, then accepts or cancels
// according to ok. With editTo unset, accepting leaves the name as it came in.
class ScriptedDialog : public QxCameraPathAttributeDialog {
public:
    bool run(std::u16string& name, const std::u16string& otherText) override {
        ++runs;
        // The name is saved before any edit, so shownName holds what the figure passed in and not
        // the replacement.
        shownName = name;
        shownText = otherText;
        if (!ok)
            return false;
        if (editTo)
            name = *editTo;
        return true;
    }
    bool ok = true;
    std::optional<std::u16string> editTo;
    int runs = 0;
    std::u16string shownName;
    std::u16string shownText;
};

// Moves the dragged point by the full offset and every other point by half.
class HalfInfluence : public QxInfluenceFunction {
public:
    Qx3DPoint displacement(const Qx3DPoint& position, const Qx3DPoint& offset,
                           const Qx3DPoint& origin) const override {
        // The dragged point is recognised by lying within 1e-9 of the origin argument, so another
        // point at the same place would also get the full offset.
        return (position - origin).length() < 1e-9 ? offset : offset * 0.5;
    }
};

} // namespace

// Each station owns three consecutive control points: vertex, direction point, up point. Index 4
// is therefore station 4 / 3 = 1, kind 4 % 3 = 1, the direction point (4, 0, -1). Two stations
// make 0 to 5 valid.
TEST(CameraPathShape, ControlPointsNumberStationsAndRefuseOutOfRange) {
    QxCameraPath path = makePath({{0, 0, 0}, {4, 0, 0}});
    struct Case {
        int index;
        bool valid;
        Qx3DPoint expected;
    };
    const Case cases[] = {
        {0, true, {0, 0, 0}},  {1, true, {0, 0, -1}}, {2, true, {0, 1, 0}}, {3, true, {4, 0, 0}},
        {4, true, {4, 0, -1}}, {5, true, {4, 1, 0}},  {6, false, {}},       {-1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // A value that occurs nowhere in the path, so a refused read that still wrote to its
        // output would be noticed.
        Qx3DPoint p(9, 9, 9);
        EXPECT_EQ(path.getControlPoint(c.index, p), c.valid);
        EXPECT_EQ(path.getControlPointAddress(c.index) != nullptr, c.valid);
        // Valid indexes get back the value they already hold, which keeps the path unchanged for
        // the cases that follow.
        EXPECT_EQ(path.setControlPoint(c.index, c.valid ? c.expected : Qx3DPoint(7, 7, 7)),
                  c.valid);
        if (c.valid)
            cameraPathExpectPoint(p, c.expected);
        else
            cameraPathExpectPoint(p, {9, 9, 9});
    }
}

TEST(CameraPathShape, StationAccessorsRefuseIndexesOutOfRange) {
    QxCameraPath path = makePath({{1, 2, 3}});
    // With a single station, index 1 is the first one past the end.
    for (int index : {-1, 1, 100}) {
        SCOPED_TRACE(index);
        Qx3DPoint p(9, 9, 9);
        EXPECT_FALSE(path.getVertex(index, p));
        EXPECT_FALSE(path.getDirection(index, p));
        EXPECT_FALSE(path.getUpper(index, p));
        cameraPathExpectPoint(p, {9, 9, 9});
        EXPECT_FALSE(path.setVertex(index, p));
        EXPECT_FALSE(path.setDirection(index, p));
        EXPECT_FALSE(path.setUpper(index, p));
    }
    Qx3DPoint v;
    ASSERT_TRUE(path.getVertex(0, v));
    cameraPathExpectPoint(v, {1, 2, 3});
}

TEST(CameraPathShape, DirectionAndUpAreStoredAsPointsFromTheVertex) {
    QxCameraPath path = makePath({{1, 2, 3}});
    // The setter takes a vector and stores vertex plus vector: (1, 2, 3) + (0, 0, -1) = (1, 2, 2).
    // The getter subtracts the vertex again.
    ASSERT_TRUE(path.setDirection(0, {0, 0, -1}));
    cameraPathExpectPoint(path.getDirectionPoints()[0], {1, 2, 2});
    Qx3DPoint d;
    ASSERT_TRUE(path.getDirection(0, d));
    cameraPathExpectPoint(d, {0, 0, -1});
    ASSERT_TRUE(path.setUpper(0, {0, 2, 0}));
    cameraPathExpectPoint(path.getUpperPoints()[0], {1, 4, 3});
    // Moving the vertex leaves its direction and up points in place.
    ASSERT_TRUE(path.setVertex(0, {0, 0, 0}));
    // The stored point is still (1, 2, 2), and measured from a vertex now at the origin the
    // direction becomes (1, 2, 2). Code that moves a vertex and wants to keep the view must
    // therefore set the direction again.
    ASSERT_TRUE(path.getDirection(0, d));
    cameraPathExpectPoint(d, {1, 2, 2});

    Qx3DTMatrix scale;
    makeScaleMatrix(scale, 2, 2, 2);
    ASSERT_TRUE(path.transform(scale));
    ASSERT_TRUE(path.getDirection(0, d));
    // The transform acts on the stored points, so (1, 2, 2) doubles to (2, 4, 4) while the vertex
    // stays at the origin.
    cameraPathExpectPoint(d, {2, 4, 4});
}

TEST(CameraPathShape, BoxCoversAllThreeListsAndSetDataRefusesUnequalLists) {
    QxCameraPath path = makePath({{0, 0, 0}, {2, 0, 0}});
    // The vertices alone would span only x from 0 to 2; y = 1 comes from the up points and z = -1
    // from the direction points.
    EXPECT_EQ(box(path), (std::vector<double>{2, 1, 0, 0, 0, -1}));

    Qx3DTMatrix shift;
    makeTranslationMatrix(shift, 0, 0, 10);
    double b[6];
    path.getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], shift);
    EXPECT_EQ(std::vector<double>(b, b + 6), (std::vector<double>{2, 1, 10, 0, 0, 9}));
    EXPECT_EQ(box(path), (std::vector<double>{2, 1, 0, 0, 0, -1})); // cache untouched

    const std::vector<Qx3DPoint> three(3), two(2);
    // A refused call leaves the earlier two stations in place. Three empty lists are refused as
    // well, although their lengths agree.
    EXPECT_FALSE(path.setData(three, three, two));
    EXPECT_FALSE(path.setData({}, {}, {}));
    EXPECT_EQ(path.getVertexCount(), 2);
    EXPECT_TRUE(path.setData(three, three, three));
    EXPECT_EQ(path.getVertexCount(), 3);
    // The box already matches the new points without a separate update call after setData.
    EXPECT_EQ(box(path), (std::vector<double>{0, 0, 0, 0, 0, 0}));
}

TEST(CameraPathFigure, ControlPointsMoveOneByOneAndTheBoxFollows) {
    QxCameraPathFigure figure(makePath({{0, 0, 0}, {1, 0, 0}}));
    EXPECT_EQ(figure.getType(), kFigureCameraPath);
    EXPECT_FALSE(figure.canHaveMaterial());
    EXPECT_EQ(figure.getControlPointCount(), 6);

    // Offsets and indices are parallel lists. Index 1 is the direction point of station 0, which
    // goes from z = -1 to -6 while its vertex and up point stay put.
    figure.offsetControlPoints({{0, 0, -5}}, {1}, false);
    const QxCameraPath& path = *figure.getPath();
    cameraPathExpectPoint(path.getVertices()[0], {0, 0, 0});
    cameraPathExpectPoint(path.getDirectionPoints()[0], {0, 0, -6});
    cameraPathExpectPoint(path.getUpperPoints()[0], {0, 1, 0});
    EXPECT_EQ(box(figure)[5], -6.0);

    // Inside a change bracket the box waits for endChange.
    figure.beginChange();
    figure.offsetControlPoints({{0, 0, 5}}, {1}, false);
    // The point itself is already back at z = -1 here, but the box still reports the old minimum
    // until the bracket closes.
    EXPECT_EQ(box(figure)[5], -6.0);
    figure.endChange();
    EXPECT_EQ(box(figure)[5], -1.0);

    std::vector<Qx3DPoint> vertices;
    figure.getVertices(vertices);
    // The figure hands out all its control points as vertices, three per station; entry 5 is the
    // up point of station 1.
    ASSERT_EQ(vertices.size(), 6u);
    cameraPathExpectPoint(vertices[5], {1, 1, 0});
}

TEST(CameraPathFigure, TransformWithUndoRecordsEveryControlPoint) {
    QxCameraPathFigure figure(makePath({{0, 0, 0}, {1, 0, 0}}));
    Qx3DTMatrix m;
    makeRotationMatrix(m, 0, 0, 1.0);
    // The transform is applied at once and the caller owns the returned record, so the figure must
    // outlive it for undo and redo to work.
    std::unique_ptr<QxUndoRecord> record(figure.transformWithUndo(m));
    auto* moves = dynamic_cast<QxMoveControlPointsUndoRecord*>(record.get());
    ASSERT_NE(moves, nullptr);
    ASSERT_EQ(moves->figures.size(), 1u);
    EXPECT_EQ(moves->indices[0], (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // The figure has already been rotated, so the starting state is rebuilt from the same stations
    // for comparison.
    const QxCameraPath before = makePath({{0, 0, 0}, {1, 0, 0}});
    cameraPathExpectPoint(figure.getPath()->getVertices()[1], Qx3DPoint(1, 0, 0).transformed(m));

    ASSERT_TRUE(record->undo());
    for (int k = 0; k < 6; ++k) {
        Qx3DPoint p, q;
        figure.getPath()->getControlPoint(k, p);
        before.getControlPoint(k, q);
        cameraPathExpectPoint(p, q);
    }
    // Undo has to bring back the bounding box along with the points.
    expectBoxNear(figure, before);
    ASSERT_TRUE(record->redo());
    cameraPathExpectPoint(figure.getPath()->getUpperPoints()[1], Qx3DPoint(1, 1, 0).transformed(m));
}

TEST(CameraPathFigure, MovesAndRotationsCarryDirectionsAlong) {
    QxCameraPathFigure figure(makePath({{1, 0, 0}}));
    figure.move({0, 0, 2});
    // The direction point began at (1, 0, -1), so shifting it by 2 in z gives (1, 0, 1), and the
    // direction relative to the vertex is unchanged.
    cameraPathExpectPoint(figure.getPath()->getDirectionPoints()[0], {1, 0, 1});
    figure.moveInverse({0, 0, 2});
    const double quarter = 1.5707963267948966;
    // A quarter turn about the z axis through (1, 1, 0): the vertex lies at (0, -1) from the
    // centre, turns to (1, 0), and ends at (2, 1, 0). The up vector turns from +y to -x.
    figure.rotate(0, 0, quarter, {1, 1, 0});
    cameraPathExpectPoint(figure.getPath()->getVertices()[0], {2, 1, 0});
    Qx3DPoint up;
    figure.getPath()->getUpper(0, up);
    cameraPathExpectPoint(up, {-1, 0, 0});
    figure.rotateInverse(0, 0, quarter, {1, 1, 0});
    cameraPathExpectPoint(figure.getPath()->getVertices()[0], {1, 0, 0});
    expectBoxNear(figure, makePath({{1, 0, 0}}));
}

TEST(CameraPathFigure, InfluenceMoveReturnsEveryOffset) {
    QxCameraPathFigure figure(makePath({{0, 0, 0}, {1, 0, 0}}));
    std::vector<Qx3DPoint> offsets{{0, 2, 0}};
    // Index 3 is the vertex of station 1, the point being dragged.
    std::vector<int> indices{3};
    figure.moveControlPoints(offsets, indices, HalfInfluence());
    // Both lists are input and output: the single drag is replaced by one entry per control point,
    // with the displacement that point received, as an undo would need.
    ASSERT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    cameraPathExpectPoint(offsets[3], {0, 2, 0});
    cameraPathExpectPoint(offsets[0], {0, 1, 0});
    cameraPathExpectPoint(figure.getPath()->getVertices()[1], {1, 2, 0});
    cameraPathExpectPoint(figure.getPath()->getVertices()[0], {0, 1, 0});
    EXPECT_EQ(box(figure)[1], 2.0); // up points moved by half
}

TEST(CameraPathFigure, CloneRenamesAssignKeepsTheNameAndReverseTwiceRestores) {
    QxCameraPathFigure figure(makePath({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}));
    figure.setName(u"route");
    const char bytes[] = {1, 2};
    figure.setExtraData(u"ext", bytes, 2);
    std::unique_ptr<QxModelFigure> copy(figure.clone());
    std::unique_ptr<QxModelFigure> copyOfCopy(copy->clone());
    // Each clone puts the prefix in front of the current name, so cloning a clone stacks it. Extra
    // data and the drawer are not carried over.
    EXPECT_EQ(static_cast<QxCameraPathFigure&>(*copy).getName(), u"コピー route");
    EXPECT_EQ(static_cast<QxCameraPathFigure&>(*copyOfCopy).getName(), u"コピー コピー route");
    EXPECT_EQ(copy->getExtraData(), nullptr);
    EXPECT_EQ(copy->peekDrawer(), nullptr);

    QxCameraPathFigure target(makePath({{5, 5, 5}}));
    target.setName(u"old");
    // The target is left inside an open change bracket on purpose, because assign is expected to
    // close it as well as replace the contents.
    target.beginChange();
    target.assign(figure);
    EXPECT_EQ(target.getName(), u"route");
    EXPECT_FALSE(target.isInChange());
    // Unlike clone, assign takes over the extra data and the name exactly as they are.
    EXPECT_EQ(target.getExtraDataSize(u"ext"), 2);
    EXPECT_EQ(target.getPath()->getVertexCount(), 3);

    // The unusual length marks station 0, so the test can see that its direction travels with its
    // vertex to index 2 and back.
    figure.getPath()->setDirection(0, {0, 0, -7});
    figure.reverse();
    cameraPathExpectPoint(figure.getPath()->getVertices()[0], {3, 0, 0});
    cameraPathExpectPoint(figure.getPath()->getDirectionPoints()[2], {0, 0, -7});
    figure.reverse();
    cameraPathExpectPoint(figure.getPath()->getVertices()[0], {0, 0, 0});
    cameraPathExpectPoint(figure.getPath()->getDirectionPoints()[0], {0, 0, -7});
}

TEST(CameraPathFigure, FigureBackupKeepsTheExactNameAndExtraData) {
    QxCameraPathFigure figure(makePath({{0, 0, 0}, {1, 0, 0}}));
    figure.setName(u"route");
    const char bytes[] = {4, 5, 6};
    figure.setExtraData(u"ext", bytes, 3);
    // The record keeps the figure's state at construction, so it must be made before the move and
    // the renaming.
    QxFigureBackupRecord record(&figure);
    figure.move({0, 0, 1});
    figure.setName(u"edited");

    ASSERT_TRUE(record.undo());
    EXPECT_EQ(figure.getName(), u"route");
    EXPECT_EQ(figure.getPath()->getVertices()[1].z, 0.0);
    EXPECT_EQ(figure.getExtraDataSize(u"ext"), 3);
    // Redo can restore the edited state only if undo kept it, so the pair is run and then undone
    // once more to check that both states survive repeated swaps.
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(figure.getName(), u"edited");
    EXPECT_EQ(figure.getPath()->getVertices()[1].z, 1.0);
    EXPECT_EQ(figure.getExtraDataSize(u"ext"), 3);
    ASSERT_TRUE(record.undo());
    EXPECT_EQ(figure.getName(), u"route");
}

TEST(CameraPathFigure, CutInsertsCrossingsNearerFirstWithInterpolatedStations) {
    QxCameraPathFigure figure(makePath({{0, 0, 0}, {10, 0, 0}}));
    // Station 1 gets a longer direction and up vector than station 0, so that interpolated
    // stations differ from either end.
    figure.getPath()->setDirection(1, {0, 0, -3});
    figure.getPath()->setUpper(1, {0, 3, 0});
    // The setters were called on the path directly, so its box is refreshed by hand before the
    // cut.
    figure.getPath()->updateBoundingBox();
    std::vector<int> added;
    // Drawn right to left: the farther crossing (x = 5.5) comes first.
    std::unique_ptr<QxCompoundUndoRecord> record(
        figure.cutByLine(added, 0, viewRays({{6, -1}, {5, 1}, {4, -1}}), false, nullptr, nullptr));
    ASSERT_NE(record, nullptr);
    // The crossings become new stations of this same path, so no additional figure is reported.
    EXPECT_TRUE(added.empty());
    const QxCameraPath& path = *figure.getPath();
    ASSERT_EQ(path.getVertexCount(), 4);
    const double xs[] = {0, 4.5, 5.5, 10};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Qx3DPoint v, d, u;
        path.getVertex(i, v);
        path.getDirection(i, d);
        path.getUpper(i, u);
        // The path runs from x = 0 to 10, so t = x / 10. At x = 4.5 the direction is -1 - 0.9 =
        // -1.9 in z and the up vector 1 + 0.9 = 1.9 in y.
        const double t = xs[i] / 10.0;
        cameraPathExpectPoint(v, {xs[i], 0, 0}, 1e-9);
        cameraPathExpectPoint(d, {0, 0, -1 - 2 * t}, 1e-9);
        cameraPathExpectPoint(u, {0, 1 + 2 * t, 0}, 1e-9);
    }

    ASSERT_TRUE(record->undo());
    EXPECT_EQ(figure.getPath()->getVertexCount(), 2);
    ASSERT_TRUE(record->redo());
    EXPECT_EQ(figure.getPath()->getVertexCount(), 4);
}

TEST(CameraPathFigure, CutThatFindsNothingReturnsNull) {
    struct Case {
        const char* what;
        std::vector<Qx3DPoint> path;
        std::vector<Qx3DPoint> rays;
    };
    const Case cases[] = {
        {"miss", {{0, 0, 0}, {10, 0, 0}}, viewRays({{2, 1}, {3, 2}, {4, 1}})},
        {"one ray", {{0, 0, 0}, {10, 0, 0}}, viewRays({{2, -1}})},
        {"one vertex", {{0, 0, 0}}, viewRays({{0, -1}, {0, 1}})},
        // Crossings at the path's vertices are not strictly inside a segment.
        {"at a vertex", {{0, 0, 0}, {10, 0, 0}}, viewRays({{10, -1}, {10, 1}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QxCameraPathFigure figure(makePath(c.path));
        std::vector<int> added;
        // A null result means there is nothing to undo, so the path must be unchanged too.
        EXPECT_EQ(figure.cutByLine(added, 0, c.rays, false, nullptr, nullptr), nullptr);
        EXPECT_EQ(figure.getPath()->getVertexCount(), static_cast<int>(c.path.size()));
    }
}

TEST(CameraPathFigure, InformationTextsForOneAndSeveralPaths) {
    QxCameraPathFigure single(makePath({{1, 2, 3}}));
    // A single vertex has no segment, hence a length of 0.
    EXPECT_EQ(makeCameraPathInformation({&single}), u"頂点数:1\r\n長さ：0");
    QxCameraPathFigure bent(makePath({{0, 0, 0}, {3, 4, 0}, {3, 4, 1.0 / 3.0}}));
    // The segments measure 5 (a 3-4-5 triangle) and 1/3, and the sum is printed with six
    // significant digits.
    EXPECT_EQ(makeCameraPathInformation({&bent}), u"頂点数:3\r\n長さ：5.33333");
    // Vertices add up to 1 + 3 and lengths to 0 + 5.33333; no segment is counted between separate
    // paths.
    EXPECT_EQ(makeCameraPathInformation({&single, &bent}),
              u"2本のカメラ経路\r\n総頂点数:4\r\n総延長：5.33333");
}

TEST(CameraPathFigure, AttributeEditRecordsEvenWithoutChangesAndSwapsNames) {
    QxCameraPathFigure figure(makePath({{0, 0, 0}, {0, 2, 0}}));
    figure.setName(u"route");
    ScriptedDialog dialog;
    // Accepting the dialog yields a record even when the name stays the same; a null result stands
    // for cancelling.
    std::unique_ptr<QxCameraPathAttributeUndoRecord> unchanged(figure.editAttributes(dialog));
    ASSERT_NE(unchanged, nullptr);
    EXPECT_EQ(dialog.shownName, u"route");
    EXPECT_EQ(dialog.shownText, u"頂点数:2\r\n長さ：2");
    std::u16string text;
    unchanged->getName(text);
    EXPECT_EQ(text, u"カメラ経路の属性の変更");

    dialog.editTo = u"new name";
    std::unique_ptr<QxCameraPathAttributeUndoRecord> renamed(figure.editAttributes(dialog));
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(figure.getName(), u"new name");
    ASSERT_TRUE(renamed->undo());
    EXPECT_EQ(figure.getName(), u"route");
    ASSERT_TRUE(renamed->redo());
    EXPECT_EQ(figure.getName(), u"new name");

    // With ok false the dialog returns before it looks at editTo, so the name must stay and no
    // record may be made.
    dialog.ok = false;
    dialog.editTo = u"ignored";
    EXPECT_EQ(figure.editAttributes(dialog), nullptr);
    EXPECT_EQ(figure.getName(), u"new name");
}

TEST(CameraPathFigure, ShowInformationEditsOnePathAndSummarisesSeveral) {
    QxCameraPathFigure a(makePath({{0, 0, 0}, {1, 0, 0}}));
    QxCameraPathFigure b(makePath({{0, 0, 0}}));
    ScriptedDialog dialog;
    dialog.editTo = u"edited";
    std::u16string shownTitle, shownText;
    // The dialog and message callback are registered globally and outlive the calls below, while
    // both refer to locals of this test.
    setCameraPathAttributeDialog(&dialog);
    setCameraPathMessageList([&](const std::u16string& title, const std::u16string& text) {
        shownTitle = title;
        shownText = text;
    });

    QxCompoundUndoRecord compound;
    // With one path the attribute dialog is run, and the resulting record is added to the
    // compound.
    EXPECT_TRUE(QxCameraPathFigure::showInformation(compound, {&a}));
    EXPECT_EQ(compound.getRecordCount(), 1u);
    EXPECT_EQ(a.getName(), u"edited");

    // Several paths go to the message callback instead: the dialog count stays at 1 and no record
    // is added, yet the call still reports success.
    EXPECT_TRUE(QxCameraPathFigure::showInformation(compound, {&a, &b}));
    EXPECT_EQ(compound.getRecordCount(), 1u);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(shownTitle, u"複数のカメラ経路");
    EXPECT_EQ(shownText, u"2本のカメラ経路\r\n総頂点数:3\r\n総延長：1");

    dialog.ok = false;
    // A cancelled dialog makes the call return false and leaves the compound as it was.
    EXPECT_FALSE(QxCameraPathFigure::showInformation(compound, {&b}));
    EXPECT_EQ(compound.getRecordCount(), 1u);

    // Both registrations must be cleared before the locals go out of scope, or later tests would
    // reach destroyed objects. The checks above are all EXPECT, so a failed one does not skip this
    // step.
    setCameraPathAttributeDialog(nullptr);
    setCameraPathMessageList(nullptr);
    // With no dialog registered, a single path cannot be edited and the call returns false.
    EXPECT_FALSE(QxCameraPathFigure::showInformation(compound, {&a}));
}
