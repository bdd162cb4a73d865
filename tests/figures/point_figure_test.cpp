// The point figure: boxes, control points, transforms, copies (extra data
// kept across a figure backup), the information text, the attribute edit
// through a scripted dialog and its undo record.

#include "figure_test_support.h"

#include "figures/basic/QxPointAttributes.h"
#include "figures/basic/QxPointDrawer.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxTransforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

void expectSamePoint(const Qx3DPoint& actual, const Qx3DPoint& expected, double tolerance = 1e-12) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Owns the control points a figure hands out. A failed ASSERT returns from the test early, and the
// destructor still deletes them then.
struct ControlPoints {
    std::vector<QxControlPoint*> list;
    ~ControlPoints() {
        for (QxControlPoint* p : list)
            delete p;
    }
};

TEST(PointFigure, BoxIsPushedOutByRadiusButAtLeastTheTolerance) {
    struct Case {
        float radius;
        // Expected distance from the centre to each side: the larger of the radius and 5e-05.
        // Radius 1e-6 therefore still gives 5e-05, while radius 2 gives 2.
        double half;
    };
    for (const Case c : {Case{0.0f, 5e-05}, Case{1e-6f, 5e-05}, Case{2.0f, 2.0}}) {
        QxPointFigure f(Qx3DPoint(1, 2, 3));
        f.setRadius(c.radius);
        double b[6];
        // The box comes as three maxima followed by three minima: radius 2 around (1, 2, 3) gives
        // 3, 4, 5, -1, 0, 1.
        f.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        const double centre[3] = {1, 2, 3};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(b[k], centre[k] + c.half, 1e-12) << c.radius;
            EXPECT_NEAR(b[k + 3], centre[k] - c.half, 1e-12) << c.radius;
        }
        Qx3DTMatrix m;
        makeTranslationMatrix(m, 10, 0, 0);
        f.getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], m);
        // The shift by 10 takes the centre to x = 11, and the margin is added around the moved
        // centre.
        EXPECT_NEAR(b[0], 11 + c.half, 1e-12);
        EXPECT_NEAR(b[3], 11 - c.half, 1e-12);
        // The drawer answers with the figure's box.
        double d[6];
        f.getDrawer()->getBoundingBox(d[0], d[1], d[2], d[3], d[4], d[5]);
        EXPECT_DOUBLE_EQ(d[0], 1 + c.half);
    }
}

TEST(PointFigure, OneDrawerServesBothRequestsAndKeepsItsFigure) {
    QxPointFigure f(Qx3DPoint(0, 0, 0));
    QxDrawer* d = f.getDrawer();
    EXPECT_EQ(d->getMode(), 0);
    // Asking for another mode switches the existing drawer instead of making a second one, so a
    // pointer obtained earlier sees its mode change too.
    EXPECT_EQ(f.getDrawerForMode(7, 0), d);
    EXPECT_EQ(d->getMode(), 7);
    f.select(true);
    EXPECT_TRUE(d->isSelected());
    // Replacing the shape must not replace the drawer, or pointers to it held elsewhere would go
    // stale. The figure takes over the new point.
    f.setShape(new Qx3DPoint(4, 5, 6));
    EXPECT_EQ(f.getDrawer(), d);
    expectSamePoint(f.getPoint(), {4, 5, 6});
    EXPECT_EQ(f.getType(), kFigurePoint);
    std::vector<Qx3DPoint> vertices;
    f.getVertices(vertices);
    ASSERT_EQ(vertices.size(), 1u);
    expectSamePoint(vertices[0], {4, 5, 6});
}

TEST(PointFigure, ControlPointMovesOnlyForAListStartingAtIndexZero) {
    struct Case {
        std::vector<int> indices;
        Qx3DPoint expected;
    };
    // The second offset is large and unlike the first, so using it by mistake would show at once.
    const std::vector<Qx3DPoint> offsets = {{1, 2, 3}, {10, 10, 10}};
    const Case cases[] = {
        {{0, 5}, {2, 3, 4}}, // only the first offset counts
        {{}, {1, 1, 1}},
        {{1, 0}, {1, 1, 1}},
        {{-1}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        QxPointFigure f(Qx3DPoint(1, 1, 1));
        f.offsetControlPoints(offsets, c.indices, false);
        expectSamePoint(f.getPoint(), c.expected);
        // The reverse move has to apply the same test to the list. For {1, 0}, where nothing was
        // moved, subtracting the offset anyway would leave (0, -1, -2).
        f.unmoveControlPoints(offsets, c.indices);
        expectSamePoint(f.getPoint(), {1, 1, 1});
    }
    QxPointFigure f(Qx3DPoint(1, 1, 1));
    // Declared after the figure, so the handles are deleted before the figure they refer to.
    ControlPoints handles;
    f.collectControlPoints(handles.list, false);
    ASSERT_EQ(handles.list.size(), 1u);
    EXPECT_EQ(handles.list[0]->getIndex(), 0);
    EXPECT_EQ(handles.list[0]->getOwner(), &f);
    f.move({1, 0, 0});
    Qx3DPoint p;
    // The handle was collected before the move yet reports the new place: it reads the position
    // from its figure rather than keeping a copy.
    expectSamePoint(handles.list[0]->getPosition(p), {2, 1, 1});
}

TEST(PointFigure, MovesRotatesAndTransformsWithUndo) {
    QxPointFigure f(Qx3DPoint(2, 0, 0));
    f.move({1, 2, 3});
    expectSamePoint(f.getPoint(), {3, 2, 3});
    f.moveInverse({1, 2, 3});
    expectSamePoint(f.getPoint(), {2, 0, 0});

    const Qx3DPoint pivot(1, 0, 0);
    // A quarter turn about z through the pivot: (2, 0, 0) lies (1, 0) from it, which turns into
    // (0, 1) and gives (1, 1, 0).
    f.rotate(0, 0, std::numbers::pi / 2, pivot);
    expectSamePoint(f.getPoint(), {1, 1, 0});
    f.rotateInverse(0, 0, std::numbers::pi / 2, pivot);
    expectSamePoint(f.getPoint(), {2, 0, 0});

    Qx3DTMatrix m;
    makeScaleMatrix(m, 3, 3, 3);
    // The matrix is applied at once, and the caller owns the returned record. Scaling by 3 about
    // the origin takes x from 2 to 6.
    std::unique_ptr<QxUndoRecord> record(f.transformWithUndo(m));
    expectSamePoint(f.getPoint(), {6, 0, 0});
    ASSERT_TRUE(record->undo());
    expectSamePoint(f.getPoint(), {2, 0, 0});
    ASSERT_TRUE(record->redo());
    expectSamePoint(f.getPoint(), {6, 0, 0});
}

TEST(PointFigure, CloneOfASelectedGroupedPointIsASelectedCopyInTheSameGroup) {
    // The group and the material are shared by address between figure and copy, so they are
    // declared first and destroyed last.
    QxGroupNode group;
    QxMaterial material(u"m");
    QxPointFigure f(Qx3DPoint(1, 2, 3), &material);
    f.setGroup(&group);
    f.setRadius(0.5f);
    f.select(true);
    std::unique_ptr<QxModelFigure> copy(f.clone());
    auto& point = dynamic_cast<QxPointFigure&>(*copy);
    EXPECT_TRUE(point.isSelected());
    EXPECT_EQ(point.getGroup(), &group);
    EXPECT_EQ(point.getMaterial(), &material);
    EXPECT_EQ(point.getRadius(), 0.5f);
    expectSamePoint(point.getPoint(), {1, 2, 3});
    // Equal coordinates are not enough: the copy needs its own point, or moving one figure would
    // move the other.
    EXPECT_NE(&point.getPoint(), &f.getPoint());

    QxPointFigure other(Qx3DPoint(0, 0, 0));
    other.assign(f);
    EXPECT_EQ(other.getRadius(), 0.5f);
    expectSamePoint(other.getPoint(), {1, 2, 3});
}

TEST(PointFigure, FigureBackupUndoKeepsTheExtraData) {
    QxPointFigure f(Qx3DPoint(1, 2, 3));
    const int value = 42;
    ASSERT_TRUE(f.setExtraData(u"tag", &value, sizeof value));
    // Taken after the extra data is set and before the radius and position change, so undo leads
    // back to radius 0 at (1, 2, 3) with the tag in place.
    QxFigureBackupRecord record(&f);
    f.setRadius(3.0f);
    f.move({1, 0, 0});
    ASSERT_TRUE(record.undo());
    int read = 0;
    int needed = 0;
    ASSERT_TRUE(f.readExtraData(u"tag", &read, sizeof read, needed));
    EXPECT_EQ(read, 42);
    EXPECT_EQ(f.getRadius(), 0.0f);
    expectSamePoint(f.getPoint(), {1, 2, 3});
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(f.getExtraDataSize(u"tag"), static_cast<int>(sizeof value));
    EXPECT_EQ(f.getRadius(), 3.0f);
}

TEST(PointFigure, InformationTextIsEmptyForOnePointAndAveragesSeveral) {
    QxPointFigure a(Qx3DPoint(0, 0, 0));
    QxPointFigure b(Qx3DPoint(1, 2, 3));
    EXPECT_EQ(makePointInformation({&a}), u"");
    EXPECT_EQ(makePointInformation({&a, &b}), u"2点\r\n平均点：\r\n(0.5 , 1 , 1.5)\r\n");
    QxPointFigure c(Qx3DPoint(1.0 / 3.0, 0, 0));
    // The same figure listed three times counts three times. A third is written with six digits,
    // and whole numbers without decimals.
    EXPECT_EQ(makePointInformation({&c, &c, &c}), u"3点\r\n平均点：\r\n(0.333333 , 0 , 0)\r\n");
}

// Runs the script on the values the edit shows; answers its result.
class ScriptedPointDialog : public QxPointAttributeDialog {
public:
    explicit ScriptedPointDialog(std::function<bool(QxPointAttributeValues&)> s)
        : script(std::move(s)) {}
    bool run(QxPointAttributeValues& values) override {
        // Copied before the script runs, so it keeps what the edit offered and not what the script
        // changed.
        shown = values;
        ++runs;
        // The script's result stands for the user's answer: true accepts the values, false
        // cancels.
        return script(values);
    }
    std::function<bool(QxPointAttributeValues&)> script;
    QxPointAttributeValues shown;
    int runs = 0;
};

// User coordinates moved by (100, 0, 0); notes whether the drawing lock was
// held when a point was written back.
class ShiftedUcs : public QxUserCoordinates {
public:
    explicit ShiftedUcs(const CoreTestViewManager& v) : view(v) {}
    Qx3DPoint worldToUcs(const Qx3DPoint& p) const override { return p - Qx3DPoint(100, 0, 0); }
    Qx3DPoint ucsToWorld(const Qx3DPoint& p) const override {
        // Counts a conversion only while the view manager's lock is held, so the total shows how
        // many points were written back under the lock.
        lockedWrites += view.lockDepth > 0 ? 1 : 0;
        return p + Qx3DPoint(100, 0, 0);
    }
    const CoreTestViewManager& view;
    // Mutable because the counting happens inside a const conversion.
    mutable int lockedWrites = 0;
};

TEST(PointFigure, EditingOnlyYMovesEveryPointToTheNewYAndKeepsXAndZ) {
    CoreTestDocument doc;
    ShiftedUcs ucs(doc.viewManager);
    QxMaterial red(u"red");
    red.setDiffuse(packRgb(255, 0, 0));
    QxPointFigure a(Qx3DPoint(101, 2, 3), &red);
    QxPointFigure b(Qx3DPoint(104, 5, 6), &red);
    QxPointFigure c(Qx3DPoint(107.5, 8, 9), &red);
    a.setRadius(0.25f);
    ScriptedPointDialog dialog([](QxPointAttributeValues& v) {
        v.y = -1.0f;
        // A value is applied only if its flag is cleared. The other flags stay set, so x, z,
        // radius and material are left as they are.
        v.yUnchanged = false;
        return true;
    });
    QxCompoundUndoRecord compound;
    ASSERT_TRUE(editPointAttributes(compound, {&a, &b, &c}, &doc, dialog, ucs));

    // Shown from the first point, in user coordinates, with the average text.
    EXPECT_EQ(dialog.shown.x, 1.0f);
    // World (101, 2, 3) minus the shift of 100 in x is shown as x = 1, y = 2.
    EXPECT_EQ(dialog.shown.y, 2.0f);
    EXPECT_EQ(dialog.shown.radius, 0.25f);
    EXPECT_EQ(dialog.shown.material, &red);
    EXPECT_EQ(dialog.shown.materialColor, packRgb(255, 0, 0));
    EXPECT_EQ(dialog.shown.information.substr(0, 2), u"3点");

    // The shift has no y part, so -1 in user coordinates is -1 in the world. Each point keeps its
    // own x and z instead of taking those of the first.
    expectSamePoint(a.getPoint(), {101, -1, 3});
    expectSamePoint(b.getPoint(), {104, -1, 6});
    expectSamePoint(c.getPoint(), {107.5, -1, 9});
    EXPECT_EQ(a.getRadius(), 0.25f);
    EXPECT_EQ(b.getMaterial(), &red);
    // One record for each edited figure.
    EXPECT_EQ(compound.getRecordCount(), 3u);
    EXPECT_EQ(ucs.lockedWrites, 3);
    // The lock taken for the writes has been released again by the time the edit returns.
    EXPECT_EQ(doc.viewManager.lockDepth, 0);
}

TEST(PointFigure, CancelChangesNothingAndAddsNoRecord) {
    CoreTestDocument doc;
    QxPointFigure a(Qx3DPoint(1, 2, 3));
    ScriptedPointDialog dialog([](QxPointAttributeValues& v) {
        // The values are changed before cancelling, to show that the answer alone decides and the
        // edited values are dropped.
        v.x = 9.0f;
        v.xUnchanged = false;
        return false;
    });
    QxCompoundUndoRecord compound;
    EXPECT_FALSE(editPointAttributes(compound, {&a}, &doc, dialog));
    EXPECT_EQ(dialog.shown.information, u"");
    expectSamePoint(a.getPoint(), {1, 2, 3});
    EXPECT_EQ(compound.getRecordCount(), 0u);
}

TEST(PointFigure, AttributeUndoRestoresMaterialRadiusPositionAndSelection) {
    CoreTestDocument doc;
    QxMaterial before(u"before");
    QxMaterial after(u"after");
    QxPointFigure f(Qx3DPoint(1, 2, 3), &before);
    f.setRadius(1.0f);
    ScriptedPointDialog dialog([&](QxPointAttributeValues& v) {
        v.material = &after;
        v.materialUnchanged = false;
        v.radius = 4.0f;
        v.radiusUnchanged = false;
        // No user coordinates are passed to this edit, and 7 arrives unchanged as the world x.
        v.x = 7.0f;
        v.xUnchanged = false;
        return true;
    });
    QxCompoundUndoRecord compound;
    ASSERT_TRUE(editPointAttributes(compound, {&f}, &doc, dialog));
    ASSERT_EQ(compound.getRecordCount(), 1u);
    std::u16string name;
    compound.getRecord(0)->getName(name);
    EXPECT_EQ(name, u"点の属性の変更");
    f.select(true); // a later selection change the record swaps back

    ASSERT_TRUE(compound.undo());
    EXPECT_EQ(f.getMaterial(), &before);
    EXPECT_EQ(f.getRadius(), 1.0f);
    expectSamePoint(f.getPoint(), {1, 2, 3});
    // The figure was not selected when the edit ran, so undo clears the later selection and keeps
    // it for redo.
    EXPECT_FALSE(f.isSelected());

    ASSERT_TRUE(compound.redo());
    EXPECT_EQ(f.getMaterial(), &after);
    EXPECT_EQ(f.getRadius(), 4.0f);
    expectSamePoint(f.getPoint(), {7, 2, 3});
    // Redo brings back the state that undo replaced. A record with a fixed after-state from the
    // time of the edit would leave the figure unselected here.
    EXPECT_TRUE(f.isSelected());
}

} // namespace
