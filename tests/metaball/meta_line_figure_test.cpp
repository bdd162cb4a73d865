// The segment metaball figure: control points per end, transforms that keep
// the radii, the warp following the end spheres, the deferred drag, the
// attribute undo record and clone/reverse, against a document whose field
// logs every withdraw and add.

#include "metaball/QxMetaLineFigure.h"

#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxFigureServices.h"
#include "figures/materials/QxMaterial.h"
#include "figures/metafield/QxMetaSurface.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLineElement.h"
#include "metaball/QxMetaLineUndoRecord.h"
#include "metaball/QxMetaballDocument.h"

#include "tests/metaball/meta_figure_test_document.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using LineTestDocument = MetaFigureTestDocument;

// The element is handed over as a raw pointer and belongs to the figure from then on, so callers
// hold just the figure. Without a material argument the figure gets a null material.
std::unique_ptr<QxMetaLineFigure> makeLine(const Qx3DPoint& a, const Qx3DPoint& b, double ra,
                                           double rb, QxMaterial* material = nullptr) {
    auto figure = std::make_unique<QxMetaLineFigure>();
    figure->setShape(new QxMetaLineElement({a, b, ra, rb}, {255, 255, 255}, nullptr));
    figure->setMaterial(material);
    return figure;
}

std::unique_ptr<QxMetaWarp> makeWarp() {
    auto warp = std::make_unique<QxMetaWarp>();
    warp->twist = {20.0f, 0.0f, 0.0f};
    warp->taper = {0.0f, 0.2f, 0.0f};
    warp->setSize(4, 4, 4);
    return warp;
}

Qx3DTMatrix metaLineFigureScale(double sx, double sy, double sz) {
    Qx3DTMatrix m;
    makeScaleMatrix(m, sx, sy, sz);
    return m;
}

// The tolerance absorbs trigonometric rounding: a quarter turn built from acos(-1.0) leaves
// remainders near 1e-16 where the exact result is zero.
void expectPoint(const Qx3DPoint& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
    EXPECT_NEAR(p.z, z, 1e-12);
}

// Everything an attribute change or a transform may touch.
struct LineState {
    // Point k starts at index 3 * k: figure start at 0, figure end at 3, element start at 6,
    // element end at 9. Keeping both copies exposes a state in which the element lags behind the
    // figure.
    std::array<double, 12> points{}; // figure start, end, element start, end
    std::array<double, 6> numbers{}; // figure radii, element radii, weight, softness
    // The warp is recorded by its contents, not its address, so two states still compare equal if
    // an undo puts back another warp object with the same numbers. With no warp the three arrays
    // below stay zero.
    bool hasWarp = false;
    std::array<float, 3> warpSize{};
    std::array<float, 3> twist{};
    std::array<float, 3> taper{};
    QxMaterial* material = nullptr;
    bool selected = false;
    std::array<float, 6> box{};
    // Compares addresses, and is also true when both are null, so a figure without a warp counts
    // as consistent.
    bool elementWarpIsFigureWarp = false;

    // The element is dereferenced unchecked, so the figure must have a shape when its state is
    // taken.
    explicit LineState(const QxMetaLineFigure& f) {
        const QxMetaLineElement& e = *f.getElement();
        const Qx3DPoint p[4] = {f.getStart(), f.getEnd(), e.getStart(), e.getEnd()};
        for (int k = 0; k < 4; ++k) {
            points[3 * k] = p[k].x;
            points[3 * k + 1] = p[k].y;
            points[3 * k + 2] = p[k].z;
        }
        numbers = {f.getStartRadius(), f.getEndRadius(), e.getRadiusStart(),
                   e.getRadiusEnd(),   e.getWeight(),    e.getSoftness()};
        hasWarp = f.getWarp() != nullptr;
        if (hasWarp) {
            warpSize = f.getWarp()->size;
            twist = f.getWarp()->twist;
            taper = f.getWarp()->taper;
        }
        material = f.getMaterial();
        selected = f.isSelected();
        for (int k = 0; k < 6; ++k)
            box[k] = e.getBox()[k];
        elementWarpIsFigureWarp = e.getWarp() == f.getWarp();
    }
    // The memberwise comparison is exact, without tolerance. Undo and redo therefore have to bring
    // back the very same doubles, and a NaN in any number would make a state unequal even to
    // itself.
    bool operator==(const LineState&) const = default;
};

// Sets the process-wide deferred drag option for one scope. The destructor puts the old value back
// even when a failed ASSERT leaves the test early, so later tests do not inherit the option.
class MetaLineFigureSettingScope {
public:
    // The old value is read in the initializer list, before the body overwrites it.
    explicit MetaLineFigureSettingScope(bool on) : old_(isDrawFigureUpdateAfterMoving()) {
        setDrawFigureUpdateAfterMoving(on);
    }
    ~MetaLineFigureSettingScope() { setDrawFigureUpdateAfterMoving(old_); }

private:
    bool old_;
};

// The materials live in the fixture while the figures are locals of the test bodies, so a figure
// is gone before the material it points to.
class MetaLineFigureTest : public MetaDocumentTest<LineTestDocument> {
protected:
    QxMaterial red{u"red"};
    QxMaterial blue{u"blue"};
};

TEST_F(MetaLineFigureTest, AdoptsTheElementAndReportsItsEnds) {
    auto figure = makeLine(Qx3DPoint(1, 2, 3), Qx3DPoint(4, 5, 6), 2.0, 1.0);
    EXPECT_EQ(figure->getType(), 8);
    // The back pointer is set by setShape, since makeLine builds the element without naming an
    // owner.
    EXPECT_EQ(figure->getElement()->owner, figure.get());
    std::vector<Qx3DPoint> vertices;
    figure->getVertices(vertices);
    ASSERT_EQ(vertices.size(), 2u);
    expectPoint(vertices[0], 1, 2, 3);
    expectPoint(vertices[1], 4, 5, 6);
    EXPECT_EQ(figure->getStartRadius(), 2.0);
    EXPECT_EQ(figure->getEndRadius(), 1.0);

    // Anything but a segment element is deleted and leaves the figure without shape.
    figure->setShape(new Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0)));
    EXPECT_EQ(figure->getElement(), nullptr);
    EXPECT_EQ(figure->newShapeCopy(), nullptr);
}

// The new element is built with a null warp. The warp belongs to the figure and outlives the
// exchange of the shape, so setShape has to pass its pointer on to the new element, and it also
// ends a suspension left from before.
TEST_F(MetaLineFigureTest, SetShapeClearsTheFlagsAndHandsOverTheWarp) {
    auto figure = makeLine(Qx3DPoint(0, 0, 0), Qx3DPoint(4, 0, 0), 1.0, 1.0);
    figure->setWarp(makeWarp());
    figure->setSuspended(true);
    figure->setShape(new QxMetaLineElement({Qx3DPoint(1, 1, 1), Qx3DPoint(2, 2, 2), 3.0, 2.0},
                                           {0, 0, 0}, nullptr));
    EXPECT_FALSE(figure->isSuspended());
    EXPECT_FALSE(figure->isInChange());
    EXPECT_EQ(figure->getElement()->getWarp(), figure->getWarp());
    EXPECT_EQ(figure->getStartRadius(), 3.0);
    expectPoint(figure->getEnd(), 2, 2, 2);
}

// The indices to pass in, and where both ends must lie after the move. The starting segment runs
// from (0, 0, 0) to (10, 0, 0).
struct ControlCase {
    std::vector<int> indices;
    Qx3DPoint start;
    Qx3DPoint end;
};

class MetaLineControlPoints : public MetaLineFigureTest,
                              public ::testing::WithParamInterface<ControlCase> {};

// offsets[c] goes to the end named by indices[c]; other indices are ignored.
TEST_P(MetaLineControlPoints, EachIndexMovesItsOwnEnd) {
    const ControlCase& c = GetParam();
    auto figure = makeLine(Qx3DPoint(0, 0, 0), Qx3DPoint(10, 0, 0), 2.0, 1.0, &red);
    figure->addToMetaSurface(&doc);
    // Adding the figure has already been logged, so the log is emptied to leave only what the move
    // causes.
    doc.clearLog();
    // Offsets pair with indices by position, not by end. For indices {1, 0} the end gets (0, 1, 0)
    // and becomes (10, 1, 0), while the start gets (0, 0, 2). For {7, 1} the first offset is
    // dropped with index 7 and the end becomes (10, 0, 2).
    const std::vector<Qx3DPoint> offsets = {{0, 1, 0}, {0, 0, 2}};
    figure->offsetControlPoints(offsets, c.indices, true);
    expectPoint(figure->getStart(), c.start.x, c.start.y, c.start.z);
    expectPoint(figure->getEnd(), c.end.x, c.end.y, c.end.z);
    expectPoint(figure->getElement()->getStart(), c.start.x, c.start.y, c.start.z);
    expectPoint(figure->getElement()->getEnd(), c.end.x, c.end.y, c.end.z);
    // In the log 0 is a withdraw and 1 is an add. The pair appears once even when both ends move,
    // so the ends change together inside a single bracket.
    EXPECT_EQ(doc.modes, (std::vector<int>{0, 1}));
    EXPECT_EQ(figure->getStartRadius(), 2.0);

    // The inverse takes the same offsets and indices as the move. Passing the offsets in another
    // order would subtract them from the wrong ends.
    figure->unmoveControlPoints(offsets, c.indices);
    expectPoint(figure->getStart(), 0, 0, 0);
    expectPoint(figure->getEnd(), 10, 0, 0);
    EXPECT_EQ(doc.elementsInField(), 1);
}

INSTANTIATE_TEST_SUITE_P(Indices, MetaLineControlPoints,
                         ::testing::Values(ControlCase{{0}, {0, 1, 0}, {10, 0, 0}},
                                           ControlCase{{1}, {0, 0, 0}, {10, 1, 0}},
                                           ControlCase{{1, 0}, {0, 0, 2}, {10, 1, 0}},
                                           ControlCase{{7, 1}, {0, 0, 0}, {10, 0, 2}}));

// The index of a control point is what offsetControlPoints expects: 0 for the start, 1 for the
// end. The collected points belong to the caller, who deletes them.
TEST_F(MetaLineFigureTest, ControlPointsSitOnTheEnds) {
    auto figure = makeLine(Qx3DPoint(1, 0, 0), Qx3DPoint(5, 0, 0), 1.0, 1.0);
    std::vector<QxControlPoint*> points;
    figure->collectControlPoints(points, false);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0]->getIndex(), 0);
    EXPECT_EQ(points[1]->getIndex(), 1);
    expectPoint(*points[0]->getPositionSource(), 1, 0, 0);
    expectPoint(*points[1]->getPositionSource(), 5, 0, 0);
    for (QxControlPoint* p : points)
        delete p;
}

TEST_F(MetaLineFigureTest, TransformsMoveTheEndsAndKeepTheRadii) {
    // The plain transform and the one that returns an undo record must give the same geometry,
    // radii, warp and field log, so one body checks both.
    for (bool withUndo : {false, true}) {
        auto figure = makeLine(Qx3DPoint(1, 0, 0), Qx3DPoint(3, 2, 0), 2.0, 1.0, &red);
        figure->setWarp(makeWarp());
        figure->addToMetaSurface(&doc);
        doc.clearLog();
        const std::unique_ptr<QxUndoRecord> record =
            transformMetaFigure(*figure, metaLineFigureScale(2, 2, 2), withUndo);
        EXPECT_EQ(withUndo, record != nullptr);
        // The scale is about the origin: (1, 0, 0) goes to (2, 0, 0) and (3, 2, 0) to (6, 4, 0),
        // while the radii stay 2 and 1.
        expectPoint(figure->getElement()->getStart(), 2, 0, 0);
        expectPoint(figure->getElement()->getEnd(), 6, 4, 0);
        EXPECT_EQ(figure->getElement()->getRadiusStart(), 2.0);
        EXPECT_EQ(figure->getElement()->getRadiusEnd(), 1.0);
        EXPECT_EQ(doc.modes, (std::vector<int>{0, 1}));
        // The warp spans the box of the visible end spheres.
        const double rs = metaSurfaceRatio * 2.0;
        const double re = metaSurfaceRatio * 1.0;
        // The visible radii are about 0.908 and 0.454. In x the spheres reach from 2 - 0.908 =
        // 1.092 to 6 + 0.454 = 6.454, which gives about 5.362. The larger sphere need not set both
        // limits, hence the max and min over both ends.
        const double sx = std::max(2 + rs, 6 + re) - std::min(2 - rs, 6 - re);
        const double sy = std::max(rs, 4 + re) - std::min(-rs, 4 - re);
        ASSERT_NE(figure->getWarp(), nullptr);
        EXPECT_FLOAT_EQ(figure->getWarp()->size[0], static_cast<float>(sx));
        EXPECT_FLOAT_EQ(figure->getWarp()->size[1], static_cast<float>(sy));
        EXPECT_FLOAT_EQ(figure->getWarp()->size[2], static_cast<float>(2 * rs));
        EXPECT_EQ(figure->getElement()->getWarp(), figure->getWarp());
        // Both passes share one document, so this figure leaves the field before the next one is
        // added.
        figure->removeFromMetaSurface(&doc);
    }
}

TEST_F(MetaLineFigureTest, MoveAndRotateGoThroughTransform) {
    auto figure = makeLine(Qx3DPoint(1, 0, 0), Qx3DPoint(3, 0, 0), 1.0, 1.0);
    figure->move(Qx3DPoint(0, 0, 5));
    expectPoint(figure->getElement()->getEnd(), 3, 0, 5);
    figure->moveInverse(Qx3DPoint(0, 0, 5));
    // The angle is in radians. About the pivot (1, 0, 0), the end's offset (2, 0, 0) turns into
    // (0, 2, 0), so the end lands on (1, 2, 0). The move was taken back first, otherwise z would
    // still be 5.
    figure->rotate(0, 0, std::acos(-1.0) / 2, Qx3DPoint(1, 0, 0));
    expectPoint(figure->getEnd(), 1, 2, 0);
    figure->rotateInverse(0, 0, std::acos(-1.0) / 2, Qx3DPoint(1, 0, 0));
    expectPoint(figure->getElement()->getEnd(), 3, 0, 0);
}

TEST_F(MetaLineFigureTest, TransformWithUndoRestartsFromTheElementAndUndoes) {
    // With this option on, moves between beginChange and endChange alter just the figure's copies,
    // and the element catches up at endChange. The rest of the test depends on that gap.
    MetaLineFigureSettingScope setting(true);
    auto figure = makeLine(Qx3DPoint(0, 0, 0), Qx3DPoint(4, 0, 0), 1.0, 2.0, &red);
    figure->setWarp(makeWarp());
    figure->addToMetaSurface(&doc);
    // Taken before either drag, with both ends at y = 0. It is not the state that undo returns to.
    const LineState before(*figure);

    // A drag left the figure ahead of the element; the record and the
    // transform start from the element's points.
    figure->beginChange();
    figure->move(Qx3DPoint(0, 3, 0));
    EXPECT_EQ(figure->getElement()->getEnd().y, 0.0) << "the element waits";
    figure->endChange();
    figure->beginChange();
    // The figure is now at y = 12 while the element still holds y = 3 from the first drag.
    figure->move(Qx3DPoint(0, 9, 0));
    Qx3DTMatrix shift;
    makeTranslationMatrix(shift, 1, 0, 0);
    // Working from the element's end (4, 3, 0), the shift gives (5, 3, 0). The pending 9 in y is
    // dropped; starting from the figure's copy would have given (5, 12, 0).
    std::unique_ptr<QxUndoRecord> record(figure->transformWithUndo(shift));
    figure->endChange();
    expectPoint(figure->getElement()->getEnd(), 5, 3, 0);
    std::u16string name;
    record->getName(name);
    EXPECT_EQ(name, u"線分メタボールの属性の変更");
    const LineState after(*figure);

    doc.clearLog();
    EXPECT_TRUE(record->undo());
    // Undo returns to the element's points at the time of the transform, so y stays 3 and only the
    // shift in x is taken back.
    expectPoint(figure->getElement()->getEnd(), 4, 3, 0);
    EXPECT_EQ(doc.count(0), 1);
    EXPECT_EQ(doc.count(1), 1);
    EXPECT_TRUE(record->redo());
    EXPECT_TRUE(LineState(*figure) == after);
    EXPECT_FALSE(LineState(*figure) == before);
}

// The attribute dialog's edit of a line: ends (-4, 5, 6) and (2, 5, 6), radii
// 0.7 and 3.5 and a twisting warp.
std::unique_ptr<QxMetaLineUndoRecord> metaLineFigureEditLikeTheDialog(QxMetaLineFigure& f,
                                                                      QxMaterial* material) {
    auto warp = std::make_unique<QxMetaWarp>();
    warp->twist = {0.0f, 0.0f, 45.0f};
    warp->setSize(1, 1, 1);
    return editLikeTheAttributeDialog<QxMetaLineUndoRecord>(
        f, material,
        [](QxMetaLineFigure& line) {
            line.setStart(Qx3DPoint(-4, 5, 6));
            line.setEnd(Qx3DPoint(2, 5, 6));
            line.setStartRadius(0.7);
            line.setEndRadius(3.5);
        },
        std::move(warp));
}

TEST_F(MetaLineFigureTest, AttributeUndoAndRedoAlternateExactly) {
    auto figure = makeLine(Qx3DPoint(1, 2, 3), Qx3DPoint(7, 2, 3), 2.0, 1.0, &red);
    figure->setWarp(makeWarp());
    // The warp is refitted before the snapshot, so the original state already holds a size that
    // follows the spheres instead of the fixed one from makeWarp.
    figure->resizeWarp();
    figure->addToMetaSurface(&doc);
    const LineState original(*figure);
    // The edit changes both ends, both radii, the warp and the material together, so undo and redo
    // have to exchange all of these in one step.
    auto record = metaLineFigureEditLikeTheDialog(*figure, &blue);
    const LineState edited(*figure);
    ASSERT_FALSE(edited == original);

    // A second round shows that the record can be used again: each undo must keep what redo needs,
    // and the other way round, without drift.
    for (int round = 0; round < 2; ++round) {
        doc.clearLog();
        EXPECT_TRUE(record->undo());
        EXPECT_TRUE(LineState(*figure) == original) << round;
        EXPECT_EQ(doc.modes, (std::vector<int>{0, 1}));
        EXPECT_TRUE(record->redo());
        EXPECT_TRUE(LineState(*figure) == edited) << round;
        EXPECT_EQ(doc.elementsInField(), 1);
    }
    // A figure left suspended by the record would no longer be in its normal state for later
    // edits.
    EXPECT_FALSE(figure->isSuspended());
}

TEST_F(MetaLineFigureTest, SettersRefuseNonFiniteValuesAndAcceptAnyRadius) {
    auto figure = makeLine(Qx3DPoint(0, 0, 0), Qx3DPoint(2, 0, 0), 1.0, 1.0);
    const LineState before(*figure);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A refused value returns false and leaves figure and element untouched, so a caller can
    // report the error without restoring anything.
    EXPECT_FALSE(figure->setStart(Qx3DPoint(nan, 0, 0)));
    EXPECT_FALSE(figure->setEnd(Qx3DPoint(0, std::numeric_limits<double>::infinity(), 0)));
    EXPECT_FALSE(figure->setStartRadius(nan));
    EXPECT_FALSE(figure->setEndRadius(nan));
    EXPECT_TRUE(LineState(*figure) == before);

    // A contained end sphere: radii 5 and 1 on a segment of length 2.
    EXPECT_TRUE(figure->setStartRadius(5.0));
    // With length 2 and radii 5 and 1, the end sphere reaches x = 3, inside the start sphere's 5.
    // No cone touches both spheres, as 2 * 2 - 4 * 4 is negative, and the field must still be
    // finite.
    EXPECT_EQ(figure->getElement()->getRadiusStart(), 5.0);
    // The range passes both sides of the start sphere, which spans -5 to 5. Steps of 0.25 are
    // exact in binary, so x = 8 is reached.
    for (double x = -6.0; x <= 8.0; x += 0.25)
        EXPECT_TRUE(std::isfinite(figure->getElement()->evaluate(x, 0.3, 0.0))) << x;
    EXPECT_TRUE(figure->setEndRadius(0.0));
    EXPECT_EQ(figure->getEndRadius(), 0.0);
}

TEST_F(MetaLineFigureTest, ReverseNegatesTheWeightInsideTheBracket) {
    auto figure = makeLine(Qx3DPoint(0, 0, 0), Qx3DPoint(2, 0, 0), 1.0, 1.0, &red);
    figure->addToMetaSurface(&doc);
    doc.clearLog();
    figure->reverse();
    // Negation is exact, so the weight can be compared without tolerance here and after the second
    // reverse.
    EXPECT_EQ(figure->getElement()->getWeight(), -1.0);
    EXPECT_EQ(doc.modes, (std::vector<int>{0, 1}));
    figure->reverse();
    EXPECT_EQ(figure->getElement()->getWeight(), 1.0);
}

TEST_F(MetaLineFigureTest, CloneOwnsItsElementAndWarpAndIsNotInTheField) {
    auto figure = makeLine(Qx3DPoint(0, 0, 0), Qx3DPoint(2, 0, 0), 1.5, 1.0, &red);
    figure->setWarp(makeWarp());
    figure->addToMetaSurface(&doc);
    doc.clearLog();
    std::unique_ptr<QxModelFigure> copy(figure->clone());
    auto* line = dynamic_cast<QxMetaLineFigure*>(copy.get());
    ASSERT_NE(line, nullptr);
    // Cloning must not touch the document: the original is in the field, but the copy joins it
    // only when added itself.
    EXPECT_TRUE(doc.modes.empty());
    EXPECT_FALSE(line->isInField());
    EXPECT_NE(line->getElement(), figure->getElement());
    EXPECT_EQ(line->getElement()->owner, line);
    ASSERT_NE(line->getWarp(), nullptr);
    EXPECT_NE(line->getWarp(), figure->getWarp());
    EXPECT_EQ(line->getElement()->getWarp(), line->getWarp());
    EXPECT_EQ(line->getStartRadius(), 1.5);
    figure->removeFromMetaSurface(&doc);
    // The original is destroyed before the copy is read again, which holds only because the copy
    // shares neither element nor warp with it.
    figure.reset();
    expectPoint(line->getEnd(), 2, 0, 0);
}

TEST_F(MetaLineFigureTest, LockedFigureTakesEditsWithoutTheField) {
    auto figure = makeLine(Qx3DPoint(0, 0, 0), Qx3DPoint(2, 0, 0), 1.0, 1.0, &red);
    figure->addToMetaSurface(&doc);
    // Locking withdraws the element at once. Edits made meanwhile still reach the element but log
    // nothing, and unlocking adds it back a single time with its final values.
    EXPECT_TRUE(figure->lockSurfaceCalculation());
    EXPECT_EQ(doc.elementsInField(), 0);
    doc.clearLog();
    figure->setEnd(Qx3DPoint(0, 0, 4));
    figure->setEndRadius(2.0);
    EXPECT_TRUE(doc.modes.empty());
    EXPECT_TRUE(figure->unlockSurfaceCalculation());
    EXPECT_EQ(doc.modes, (std::vector<int>{1}));
    // Entry 2 is the upper z limit: end z 4 plus the full radius 2. The box uses the full radius,
    // not the smaller visible one.
    EXPECT_EQ(figure->getElement()->getBox()[2], 6.0f);
}

} // namespace
