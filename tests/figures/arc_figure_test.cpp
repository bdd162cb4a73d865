#include "figures/basic/QxArcAttributeUndoRecord.h"
#include "figures/core/QxActiveViewCamera.h"
#include "figures/basic/QxArcDrawer.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "geometry/QxArc.h"
#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"
#include "tests/figures/figure_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

// The arc is built with a zero sweep and gets its angle from setAngle, so that setter is exercised
// by the tests too. The start argument is relative to the centre.
QxArc makeArc(const Qx3DPoint& centre, const Qx3DPoint& normal, const Qx3DPoint& start,
              double angle) {
    QxArc arc(centre, normal, start, 0.0);
    arc.setAngle(angle);
    return arc;
}

void expectPoint(const Qx3DPoint& p, double x, double y, double z, double eps = 1e-9) {
    EXPECT_NEAR(p.x, x, eps);
    EXPECT_NEAR(p.y, y, eps);
    EXPECT_NEAR(p.z, z, eps);
}

// Takes a figure out of the list and puts it back on undo, as the document's
// replacement record does.
class ArcRemovalRecord : public QxCompoundUndoRecord {
public:
    // The figure leaves the list at once, in the constructor. From then on this record owns it,
    // until an undo hands it back.
    ArcRemovalRecord(std::vector<QxModelFigure*>& list, int index) : list(list), index(index) {
        held.reset(list[static_cast<std::size_t>(index)]);
        list.erase(list.begin() + index);
    }

protected:
    bool doUndo() override {
        // Releasing the pointer as it goes back into the list keeps the figure from having two
        // owners, so destroying the record after an undo does not delete it.
        list.insert(list.begin() + index, held.release());
        return true;
    }
    bool doRedo() override {
        // Takes whatever stands at the index, so the list must be in the same order as when the
        // record was made.
        held.reset(list[static_cast<std::size_t>(index)]);
        list.erase(list.begin() + index);
        return true;
    }

private:
    // A reference to the document's own list, which therefore has to outlive the record.
    std::vector<QxModelFigure*>& list;
    int index;
    std::unique_ptr<QxModelFigure> held;
};

class ArcCutDocument : public CoreTestDocument {
public:
    // Stores the requested indices for the test to inspect and removes just the first of them. An
    // empty request throws from at(0).
    QxCompoundUndoRecord* replaceFiguresWithUndo(const std::vector<int>& indices) override {
        replaced = indices;
        return new ArcRemovalRecord(figures, indices.at(0));
    }
    std::vector<int> replaced;
};

// Answers the dialog with scripted edits.
class ScriptedArcDialog : public QxArcAttributeDialog {
public:
    explicit ScriptedArcDialog(std::function<void(QxArcAttributeValues&)> edit, bool ok = true)
        : edit(std::move(edit)), ok(ok) {}
    bool run(QxArcAttributeValues& values) override {
        // Copied before the script runs, so tests can see what the dialog was filled with and not
        // the edited values.
        shown = values;
        edit(values);
        return ok;
    }
    std::function<void(QxArcAttributeValues&)> edit;
    bool ok;
    QxArcAttributeValues shown;
};

} // namespace

TEST(ArcFigureDrawer, SegmentCountFollowsDivAngle) {
    struct Case {
        double angle;
        unsigned divAngle;
        int segments;
    };
    // The count is the whole number of steps in the unsigned sweep plus one: 90 degrees in steps
    // of 7 gives 12 + 1 = 13, and 360 in steps of 1 gives 361. A zero sweep still gets one
    // segment.
    const Case cases[] = {
        {pi / 2, 7, 13}, {3 * pi / 2, 100, 3}, {-pi / 2, 7, 13}, {0.0, 10, 1}, {2 * pi, 1, 361},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(QxArcDrawer::getSegmentCount(c.angle, c.divAngle), c.segments);
        std::vector<float> xy;
        QxArc arc = makeArc({0, 0, 0}, {0, 0, 1}, {2, 0, 0}, c.angle);
        QxArcDrawer::getFramePoints(arc, c.divAngle, xy);
        // A run of n segments has n + 1 points with two floats each, so 13 segments need 28
        // floats.
        ASSERT_EQ(xy.size(), static_cast<std::size_t>(2 * (c.segments + 1)));
        // The points are in the arc's own frame, where the sweep starts on the x axis at the
        // radius.
        EXPECT_FLOAT_EQ(xy[0], 2.0f);
        EXPECT_FLOAT_EQ(xy[1], 0.0f);
        // The last point is the end of the sweep.
        EXPECT_NEAR(xy[xy.size() - 2], 2.0 * std::cos(c.angle), 1e-5);
        EXPECT_NEAR(xy[xy.size() - 1], 2.0 * std::sin(c.angle), 1e-5);
    }
}

TEST(ArcFigureDrawer, FrameHasStartDirectionNormalAndTheirCross) {
    QxArc arc = makeArc({1, 2, 3}, {1, 0, 0}, {0, 0, 2}, pi);
    // The matrix is stored row by row, with the centre (1, 2, 3) in entries 3, 7 and 11. The axes
    // have unit length, so the start vector (0, 0, 2) appears as (0, 0, 1) and the radius is not
    // part of the matrix.
    double m[16];
    QxArcDrawer::getFrameMatrix(arc, m);
    // Columns: x = (0,0,1), y = z x x = (1,0,0) x (0,0,1) = (0,-1,0), z = (1,0,0).
    const double expected[16] = {0, 0, 1, 1, 0, -1, 0, 2, 1, 0, 0, 3, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-12) << i;
}

TEST(ArcFigure, RenderRadiusWidensEveryBox) {
    QxArcFigure figure(makeArc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, pi / 2), nullptr);
    double plain[6];
    figure.getBoundingBox(plain[0], plain[1], plain[2], plain[3], plain[4], plain[5]);
    figure.renderRadius = 0.5f;
    double wide[6];
    figure.getBoundingBox(wide[0], wide[1], wide[2], wide[3], wide[4], wide[5]);
    // The first three entries are the upper bounds and the last three the lower ones, so the
    // render radius is added to the former and subtracted from the latter.
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(wide[k], plain[k] + 0.5);
        EXPECT_DOUBLE_EQ(wide[k + 3], plain[k + 3] - 0.5);
    }
    Qx3DTMatrix shift;
    makeTranslationMatrix(shift, 10, 0, 0);
    double moved[6];
    figure.getTransformedBoundingBox(moved[0], moved[1], moved[2], moved[3], moved[4], moved[5],
                                     shift);
    // The shift of 10 and the render radius of 0.5 combine to +10.5 on the upper bound and 10 -
    // 0.5 = +9.5 on the lower one.
    EXPECT_NEAR(moved[0], plain[0] + 10.5, 1e-9);
    EXPECT_NEAR(moved[3], plain[3] + 9.5, 1e-9);
    float fmax[3];
    float fmin[3];
    figure.getWorldBoundingBox(fmax, fmin);
    EXPECT_FLOAT_EQ(fmax[2], static_cast<float>(wide[2]));
    EXPECT_FLOAT_EQ(fmin[2], static_cast<float>(wide[5]));
    // The drawer reports the figure's box.
    double drawn[6];
    figure.getDrawer()->getBoundingBox(drawn[0], drawn[1], drawn[2], drawn[3], drawn[4], drawn[5]);
    EXPECT_DOUBLE_EQ(drawn[0], wide[0]);
}

TEST(ArcFigure, VerticesControlPointAndReverse) {
    QxArcFigure figure(makeArc({1, 0, 0}, {0, 0, 1}, {2, 0, 0}, pi / 2), nullptr);
    std::vector<Qx3DPoint> v;
    figure.getVertices(v);
    // The vertices come as centre, start and end. Later tests rely on this order when they compute
    // the end vector.
    ASSERT_EQ(v.size(), 3u);
    expectPoint(v[0], 1, 0, 0);
    expectPoint(v[1], 3, 0, 0);
    expectPoint(v[2], 1, 2, 0);

    std::vector<Qx3DPoint> handles;
    figure.getControlPointPositions(handles);
    ASSERT_EQ(handles.size(), 1u);
    expectPoint(handles[0], 1, 0, 0);
    // There is one control point, the centre, so the second offset must have no effect.
    figure.offsetControlPoints({{0, 0, 5}, {9, 9, 9}}, {}, false);
    expectPoint(figure.getArc()->getCentre(), 1, 0, 5);
    figure.unmoveControlPoints({{0, 0, 5}}, {});
    // An empty offset list is accepted and leaves the centre where it is.
    figure.offsetControlPoints({}, {}, false);
    expectPoint(figure.getArc()->getCentre(), 1, 0, 0);

    // Same points, run the other way: starts at the old end.
    figure.reverse();
    EXPECT_DOUBLE_EQ(figure.getArc()->getAngle(), -pi / 2);
    v.clear();
    figure.getVertices(v);
    expectPoint(v[1], 1, 2, 0);
    expectPoint(v[2], 3, 0, 0);
    figure.reverse();
    expectPoint(figure.getArc()->getStartVector(), 2, 0, 0);
    EXPECT_DOUBLE_EQ(figure.getArc()->getAngle(), pi / 2);
}

TEST(ArcFigure, MoveRotateAndTransformWithUndo) {
    QxArcFigure figure(makeArc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, pi), nullptr);
    figure.move({1, 2, 3});
    expectPoint(figure.getArc()->getCentre(), 1, 2, 3);
    figure.moveInverse({1, 2, 3});
    // A quarter turn about (1, 0, 0): the centre lies at (-1, 0, 0) from the pivot, turns to (0,
    // -1, 0) and lands on (1, -1, 0). The start vector is a direction, so it turns without regard
    // to the pivot.
    figure.rotate(0, 0, pi / 2, {1, 0, 0});
    expectPoint(figure.getArc()->getCentre(), 1, -1, 0);
    expectPoint(figure.getArc()->getStartVector(), 0, 1, 0);
    figure.rotateInverse(0, 0, pi / 2, {1, 0, 0});
    expectPoint(figure.getArc()->getCentre(), 0, 0, 0);

    // A non-uniform scale changes the radius; the angle stays.
    Qx3DTMatrix scale;
    makeScaleMatrix(scale, 3, 1, 1);
    // The transform is applied straight away, and the caller owns the record that is returned.
    std::unique_ptr<QxUndoRecord> record(figure.transformWithUndo(scale));
    ASSERT_NE(record, nullptr);
    expectPoint(figure.getArc()->getStartVector(), 3, 0, 0);
    EXPECT_DOUBLE_EQ(figure.getArc()->getAngle(), pi);
    record->undo();
    expectPoint(figure.getArc()->getStartVector(), 1, 0, 0);
    record->redo();
    expectPoint(figure.getArc()->getStartVector(), 3, 0, 0);
}

TEST(ArcFigure, CloneDropsExtraDataButFigureBackupKeepsIt) {
    QxMaterial material;
    QxArcFigure figure(makeArc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, pi), &material);
    figure.renderRadius = 0.25f;
    const char bytes[3] = {'a', 'b', 'c'};
    ASSERT_TRUE(figure.setExtraData(u"tag", bytes, 3));

    // The copy points to the same material object as the original, while the extra data is left
    // behind.
    std::unique_ptr<QxModelFigure> copy(figure.clone());
    EXPECT_EQ(copy->getType(), kFigureArc);
    EXPECT_EQ(copy->getMaterial(), &material);
    EXPECT_FLOAT_EQ(static_cast<QxArcFigure&>(*copy).renderRadius, 0.25f);
    EXPECT_EQ(copy->getExtraData(), nullptr);

    // Undoing a figure backup restores the extra data along with the rest.
    QxFigureBackupRecord backup(&figure);
    figure.renderRadius = 2.0f;
    // Null data of size 0 removes the tag. It was the only one, so the figure then reports no
    // extra data at all.
    figure.setExtraData(u"tag", nullptr, 0);
    figure.getArc()->setAngle(1.0);
    ASSERT_EQ(figure.getExtraData(), nullptr);
    backup.undo();
    EXPECT_EQ(figure.getExtraDataSize(u"tag"), 3);
    EXPECT_FLOAT_EQ(figure.renderRadius, 0.25f);
    EXPECT_DOUBLE_EQ(figure.getArc()->getAngle(), pi);
    // The angle 1.0 was set after the backup was taken, so redo can bring it back just because
    // undo saved the state it replaced.
    backup.redo();
    EXPECT_EQ(figure.getExtraData(), nullptr);
    EXPECT_DOUBLE_EQ(figure.getArc()->getAngle(), 1.0);
}

TEST(ArcFigure, AttributeRecordSwapsEverything) {
    QxMaterial first;
    QxMaterial second;
    QxArcFigure figure(makeArc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, pi), &first);
    figure.select(true);
    // The record captures the state at this point, selection included, so it has to be made before
    // the changes below.
    QxArcAttributeUndoRecord record(&figure);
    std::u16string name;
    record.getName(name);
    EXPECT_EQ(name, u"円弧図形の属性の変更");

    figure.setMaterial(&second);
    figure.renderRadius = 3.0f;
    figure.getArc()->setCentre({5, 5, 5});
    figure.select(false);

    ASSERT_TRUE(record.undo());
    EXPECT_EQ(figure.getMaterial(), &first);
    EXPECT_FLOAT_EQ(figure.renderRadius, 0.0f);
    expectPoint(figure.getArc()->getCentre(), 0, 0, 0);
    EXPECT_TRUE(figure.isSelected());
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(figure.getMaterial(), &second);
    EXPECT_FLOAT_EQ(figure.renderRadius, 3.0f);
    expectPoint(figure.getArc()->getCentre(), 5, 5, 5);
    EXPECT_FALSE(figure.isSelected());
}

TEST(ArcFigureAttributes, RadiusOnlyEditOfTwoArcs) {
    CoreTestDocument document;
    QxArcFigure a(makeArc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, pi), nullptr);
    QxArcFigure b(makeArc({5, 0, 0}, {0, 1, 0}, {0, 0, 2}, pi / 2), nullptr);
    // Fields take effect through their set flag. Only the radius is flagged here, so centre,
    // normal and angle must survive in both arcs.
    ScriptedArcDialog dialog([](QxArcAttributeValues& v) {
        v.radius = 4.0;
        v.radiusSet = true;
    });
    QxCompoundUndoRecord command;
    command.name = u"図形の属性変更";
    ASSERT_TRUE(editArcAttributes(command, {&a, &b}, document, dialog));
    // A depth of zero shows that the edit released every view lock it took.
    EXPECT_EQ(document.viewManager.lockDepth, 0);

    // The dialog showed the first arc; differing fields empty.
    EXPECT_FALSE(dialog.shown.radiusSet);
    EXPECT_FALSE(dialog.shown.centreSet[0]);
    EXPECT_TRUE(dialog.shown.centreSet[1]);
    EXPECT_NEAR(dialog.shown.angle, 180.0, 1e-9);
    EXPECT_FALSE(dialog.shown.angleSet);

    ASSERT_EQ(command.getRecordCount(), 2u);
    std::u16string name;
    command.getName(name);
    EXPECT_EQ(name, u"図形の属性変更");
    expectPoint(a.getArc()->getCentre(), 0, 0, 0);
    // The new radius rescales each start vector along its own direction: (1, 0, 0) becomes (4, 0,
    // 0) and the other arc's (0, 0, 2) becomes (0, 0, 4).
    expectPoint(a.getArc()->getStartVector(), 4, 0, 0);
    expectPoint(a.getArc()->getNormal(), 0, 0, 1);
    EXPECT_DOUBLE_EQ(a.getArc()->getAngle(), pi);
    expectPoint(b.getArc()->getCentre(), 5, 0, 0);
    expectPoint(b.getArc()->getStartVector(), 0, 0, 4);
    expectPoint(b.getArc()->getNormal(), 0, 1, 0);
    EXPECT_DOUBLE_EQ(b.getArc()->getAngle(), pi / 2);

    command.undo();
    expectPoint(a.getArc()->getStartVector(), 1, 0, 0);
    expectPoint(b.getArc()->getStartVector(), 0, 0, 2);
    command.redo();
    expectPoint(b.getArc()->getStartVector(), 0, 0, 4);
}

TEST(ArcFigureAttributes, NormalAndStartDirectionFallbacks) {
    CoreTestDocument document;
    QxArcFigure arc(makeArc({0, 0, 0}, {0, 1, 0}, {0, 0, 2}, pi), nullptr);
    // A zero normal becomes (0, 0, 1); the start direction is projected into
    // the arc's plane and keeps the radius.
    ScriptedArcDialog zeroNormal([](QxArcAttributeValues& v) {
        for (int k = 0; k < 3; ++k) {
            v.normal[k] = 0.0;
            v.normalSet[k] = true;
        }
    });
    QxCompoundUndoRecord command;
    ASSERT_TRUE(editArcAttributes(command, {&arc}, document, zeroNormal));
    expectPoint(arc.getArc()->getNormal(), 0, 0, 1);
    // The old start (0, 0, 2) is parallel to the new normal, so its projection has no length. The
    // checks ask only for a start of length 2 at right angles to the normal, not for a particular
    // direction.
    EXPECT_NEAR(arc.getArc()->getRadius(), 2.0, 1e-12);
    EXPECT_NEAR(Qx3DPoint::dot(arc.getArc()->getStartVector(), arc.getArc()->getNormal()), 0.0,
                1e-12);

    // A start direction along the normal gives (1, 0, 0) scaled to the radius.
    ScriptedArcDialog parallel([](QxArcAttributeValues& v) {
        v.startDirection[0] = 0;
        v.startDirection[1] = 0;
        v.startDirection[2] = 1;
        for (bool& set : v.startDirectionSet)
            set = true;
    });
    ASSERT_TRUE(editArcAttributes(command, {&arc}, document, parallel));
    expectPoint(arc.getArc()->getStartVector(), 2, 0, 0);

    // Angles in degrees, render radius, material.
    QxMaterial material;
    ScriptedArcDialog others([&](QxArcAttributeValues& v) {
        // The dialog works in degrees and the arc in radians, so 90 is stored as pi / 2.
        v.angle = 90.0;
        v.angleSet = true;
        v.renderRadius = 0.125;
        v.renderRadiusSet = true;
        v.material = &material;
        v.materialSet = true;
    });
    ASSERT_TRUE(editArcAttributes(command, {&arc}, document, others));
    EXPECT_NEAR(arc.getArc()->getAngle(), pi / 2, 1e-12);
    EXPECT_FLOAT_EQ(arc.renderRadius, 0.125f);
    EXPECT_EQ(arc.getMaterial(), &material);
    // Three accepted edits of one arc went into the same command, and each added one record.
    EXPECT_EQ(command.getRecordCount(), 3u);
}

TEST(ArcFigureAttributes, CancelChangesNothing) {
    CoreTestDocument document;
    QxArcFigure arc(makeArc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, pi), nullptr);
    ScriptedArcDialog dialog(
        [](QxArcAttributeValues& v) {
            // The script does write a new radius, but the dialog then answers with a cancel, so
            // the value must not reach the arc.
            v.radius = 9;
            v.radiusSet = true;
        },
        false);
    QxCompoundUndoRecord command;
    EXPECT_FALSE(editArcAttributes(command, {&arc}, document, dialog));
    EXPECT_EQ(command.getRecordCount(), 0u);
    EXPECT_DOUBLE_EQ(arc.getArc()->getRadius(), 1.0);
    // No installed dialog: cancelled.
    setArcAttributeDialog(nullptr);
    // Called without a dialog argument, the edit falls back on the installed one, which was just
    // cleared.
    EXPECT_FALSE(editArcAttributes(command, {&arc}, document));
}

namespace {

// Pick rays through world points of the x = 0 plane, which the default camera
// looks at straight on (along -x).
std::vector<Qx3DPoint> pickRays(const std::vector<Qx3DPoint>& drawn) {
    // Every drawn point becomes two consecutive entries, first the one on the camera's side and
    // then the one behind the plane: (0, 2, 0.5) gives (5, 2, 0.5) and (-5, 2, 0.5).
    std::vector<Qx3DPoint> rays;
    for (const Qx3DPoint& p : drawn) {
        rays.push_back(p + Qx3DPoint(5, 0, 0));
        rays.push_back(p - Qx3DPoint(5, 0, 0));
    }
    return rays;
}

// Installs its own camera as the active one for the length of a test. The source captures this
// object's address, so the rig must stay in place, and the destructor clears the source so that it
// cannot refer to a destroyed camera.
struct ArcCutRig {
    QxCamera camera;
    ArcCutDocument document;
    ArcCutRig() {
        camera.setViewportSize(400, 400);
        setActiveViewCameraSource([this] { return &camera; });
    }
    ~ArcCutRig() { setActiveViewCameraSource(nullptr); }
};

} // namespace

TEST(ArcFigureCut, HalfCircleCrossedTwiceGivesThreeArcs) {
    // About the normal (1, 0, 0) a positive sweep runs from +y through +z and a negative one
    // through -z, so the height of the cutting line changes sign with the angle.
    struct Case {
        double angle;
        double lineZ;
    };
    // Counter-clockwise and clockwise half circles in the x = 0 plane.
    for (const Case& c : {Case{pi, 0.5}, Case{-pi, -0.5}}) {
        SCOPED_TRACE(c.angle);
        ArcCutRig rig;
        QxMaterial material;
        // This figure puts the arc at index 1, so the test would notice a cut that assumes the arc
        // comes first.
        rig.document.figures.push_back(
            new CoreTestFigure(corePoints(1))); // another figure before the arc
        auto* arc = new QxArcFigure(makeArc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, c.angle), &material);
        arc->renderRadius = 0.3f;
        rig.document.figures.push_back(arc);

        // A line across the arc drawn with three points: two pairs, one cut each.
        std::vector<int> added;
        std::unique_ptr<QxCompoundUndoRecord> record(
            arc->cutByLine(added, 1, pickRays({{0, -2, c.lineZ}, {0, 0, c.lineZ}, {0, 2, c.lineZ}}),
                           false, nullptr, &rig.document));
        ASSERT_NE(record, nullptr);
        // The arc's own index is the one handed over for replacement. One of the two figures goes
        // and three pieces come, which makes 4, with the pieces at 1 to 3.
        EXPECT_EQ(rig.document.replaced, std::vector<int>{1});
        ASSERT_EQ(rig.document.figures.size(), 4u);
        EXPECT_EQ(added, (std::vector<int>{1, 2, 3}));

        double sum = 0.0;
        Qx3DPoint expectedStart(0, 1, 0);
        for (int i = 1; i <= 3; ++i) {
            auto* piece = dynamic_cast<QxArcFigure*>(rig.document.figures[std::size_t(i)]);
            ASSERT_NE(piece, nullptr);
            EXPECT_TRUE(piece->isSelected());
            EXPECT_EQ(piece->getMaterial(), &material);
            EXPECT_FLOAT_EQ(piece->renderRadius, 0.3f);
            // Each piece starts where the previous one ended.
            expectPoint(piece->getArc()->getStartVector(), expectedStart.x, expectedStart.y,
                        expectedStart.z, 1e-6);
            std::vector<Qx3DPoint> v;
            piece->getVertices(v);
            // End minus centre is the vector at which the next piece has to start, so a gap or an
            // overlap between pieces fails on the next pass.
            expectedStart = v[2] - v[0];
            sum += piece->getArc()->getAngle();
        }
        // The angles are added with their sign, so a piece running the wrong way would spoil the
        // sum.
        EXPECT_NEAR(sum, c.angle, 1e-9);
        // The crossings lie at 30 and 150 degrees along the sweep.
        auto* firstPiece = static_cast<QxArcFigure*>(rig.document.figures[1]);
        // The line at height 0.5 meets the unit circle where the sine is 0.5. The pieces thus
        // sweep 30, 120 and 30 degrees, and the absolute value covers the clockwise case.
        EXPECT_NEAR(std::fabs(firstPiece->getArc()->getAngle()), pi / 6, 1e-6);

        record->undo();
        ASSERT_EQ(rig.document.figures.size(), 2u);
        // Comparing pointers shows that undo puts back the original figure object and not a copy
        // of it.
        EXPECT_EQ(rig.document.figures[1], arc);
        record->redo();
        EXPECT_EQ(rig.document.figures.size(), 4u);
    }
}

TEST(ArcFigureCut, MissesAndMissingCameraReturnNull) {
    ArcCutRig rig;
    auto* arc = new QxArcFigure(makeArc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, pi), nullptr);
    rig.document.figures.push_back(arc);
    std::vector<int> added;
    // Below the half circle.
    EXPECT_EQ(arc->cutByLine(added, 0, pickRays({{0, -2, -0.5}, {0, 2, -0.5}}), false, nullptr,
                             &rig.document),
              nullptr);
    // One drawn point makes no segment.
    EXPECT_EQ(arc->cutByLine(added, 0, pickRays({{0, 0, 0.5}}), false, nullptr, &rig.document),
              nullptr);
    // A cut that finds nothing must leave both the index list and the document untouched.
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(rig.document.figures.size(), 1u);
    // The line used next would cross the arc, so the null result comes from the absent camera
    // alone.
    setActiveViewCameraSource(nullptr);
    EXPECT_EQ(arc->cutByLine(added, 0, pickRays({{0, -2, 0.5}, {0, 2, 0.5}}), false, nullptr,
                             &rig.document),
              nullptr);
}
