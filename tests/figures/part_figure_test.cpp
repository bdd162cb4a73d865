/*
 * Exercises part definitions, the references that place them and the figures that carry those
 * references, from measuring and transforming up to drawing, attribute edits and undo. A QxPart
 * owns its figures, while a reference merely points to a part, so the parts here live on the stack
 * and are declared before the figures that use them. A placement is an origin, three angles in
 * radians and three expansions, and most checks compare it or the box it produces. The later tests
 * close references into cycles, where measuring ends because a walk does not enter a definition it
 * is already inside.
 */
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartFigureAttributeUndoRecord.h"
#include "figures/groups/QxPartFigureDrawer.h"
#include "figures/groups/QxPartReference.h"
#include "figures/groups/QxPartVisit.h"
#include "geometry/QxTransforms.h"
#include "tests/figures/figure_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr double partFigurePi = std::numbers::pi;

// The eight corners of the unit cube with its minimum corner at `at`.
std::vector<Qx3DPoint> cubeCorners(const Qx3DPoint& at = {0, 0, 0}) {
    std::vector<Qx3DPoint> pts;
    // The bits of i choose the corner: bit 0 adds to x, bit 1 to y and bit 2 to z, so i = 5 gives
    // (1, 0, 1) relative to the minimum corner.
    for (int i = 0; i < 8; ++i)
        pts.emplace_back(at.x + (i & 1), at.y + ((i >> 1) & 1), at.z + ((i >> 2) & 1));
    return pts;
}

// Counts its destructions, to see who deletes a part's figures.
class PartCountedFigure : public CoreTestFigure {
public:
    // The counter is held by reference, so it must outlive the figure and whatever part owns it.
    PartCountedFigure(std::vector<Qx3DPoint> pts, int& deaths)
        : CoreTestFigure(std::move(pts)), deaths(deaths) {}
    ~PartCountedFigure() override { ++deaths; }
    int& deaths;
};

// Boxes list the maxima first and then the minima: max x, y, z, min x, y, z. A unit cube at (1, 2,
// 3) is therefore {2, 3, 4, 1, 2, 3}. The list must not hold more than six values.
void expectBox(const double b[6], std::initializer_list<double> expected, double eps = 1e-9) {
    int k = 0;
    for (double v : expected) {
        EXPECT_NEAR(b[k], v, eps) << "box value " << k;
        ++k;
    }
}

void partFigureBoxOf(const Qx3DFigure& f, double b[6]) {
    f.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
}

// A part holding a unit cube at the origin.
struct CubePart {
    // References keep a bare pointer to this member, so a CubePart has to outlive the figures
    // built on it.
    QxPart part;
    CubePart() { part.setFigures({new CoreTestFigure(cubeCorners())}, false); }
};

// Replaces the user in attribute edits: a callback changes the values, and ok decides between
// accepting and cancelling.
class ScriptedPartDialog : public QxPartFigureAttributeDialog {
public:
    explicit ScriptedPartDialog(std::function<void(QxPartFigureAttributeValues&)> edit,
                                bool ok = true)
        : edit(std::move(edit)), ok(ok) {}
    bool run(QxPartFigureAttributeValues& values, const std::vector<QxPart*>& parts) override {
        // The values are copied before the callback runs, so shown holds what the user would have
        // seen and not what was entered.
        shown = values;
        partCount = parts.size();
        edit(values);
        return ok;
    }
    std::function<void(QxPartFigureAttributeValues&)> edit;
    // False plays a cancelled dialog. The callback still runs, so the caller receives changed
    // values that it must ignore.
    bool ok;
    QxPartFigureAttributeValues shown;
    std::size_t partCount = 0;
};

// Expands the upper left 3 x 3 block along its first row. A negative result means the matrix
// mirrors, and the size is the volume scale.
double determinant3(const Qx3DTMatrix& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
           m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

} // namespace

TEST(PartFigureDefinition, BoxIsZeroWhenEmptyElseTheFiguresBox) {
    QxPart part;
    // A stale value is planted so that the zeros below must have been written by the update.
    part.box[0] = 7.0;
    part.updateBoundingBox();
    expectBox(part.box, {0, 0, 0, 0, 0, 0});
    part.setFigures({new CoreTestFigure(cubeCorners({1, 2, 3}))}, false);
    // The box is right without a call to updateBoundingBox, so setFigures measures the new figures
    // itself.
    expectBox(part.box, {2, 3, 4, 1, 2, 3});
    part.setFigures({}, true);
    expectBox(part.box, {0, 0, 0, 0, 0, 0});
}

TEST(PartFigureDefinition, SetFiguresWithAndWithoutDeleteOld) {
    // Declared outside the inner block, because the part's destructor still counts into it when
    // the block ends.
    int deaths = 0;
    auto* kept = new PartCountedFigure(cubeCorners(), deaths);
    auto* dropped = new PartCountedFigure(cubeCorners(), deaths);
    {
        QxPart part;
        part.setFigures({kept, dropped}, false);
        // Without deleteOld the previous figures go to their new owner.
        part.setFigures({}, false);
        // After the call without deleteOld the test owns both figures again, which is why it can
        // hand them over a second time.
        EXPECT_EQ(deaths, 0);
        part.setFigures({kept, dropped}, false);
        // With deleteOld they are deleted, except one passed again.
        part.setFigures({kept}, true);
        // Only the figure left out of the new list dies. Deleting the whole old list first would
        // leave kept dangling inside the part.
        EXPECT_EQ(deaths, 1);
        ASSERT_EQ(part.figures.size(), 1u);
        EXPECT_EQ(part.figures[0], kept);
    }
    // The part deletes its figures with itself.
    EXPECT_EQ(deaths, 2);
}

TEST(PartFigureReference, PlacedBoxAndTinyExpansions) {
    CubePart cube;
    QxPartReference reference(&cube.part);
    double b[6];
    partFigureBoxOf(reference, b);
    expectBox(b, {1, 1, 1, 0, 0, 0});
    // The arguments are origin, angles and expansion, three of each. The unit cube doubled and
    // moved by 10 spans x from 10 to 12.
    reference.setPlacement(10, 0, 0, 0, 0, 0, 2, 2, 2);
    partFigureBoxOf(reference, b);
    expectBox(b, {12, 2, 2, 10, 0, 0});

    reference.setPlacement(0, 0, 0, 0, 0, 0, 1e-12, -1e-12, 0.0);
    // Tiny expansions are raised to 1e-9, and the sign is lost: -1e-12 becomes +1e-9. An exact 0
    // is kept as it is.
    EXPECT_DOUBLE_EQ(reference.getExpansion().x, 1e-9);
    EXPECT_DOUBLE_EQ(reference.getExpansion().y, 1e-9);
    EXPECT_DOUBLE_EQ(reference.getExpansion().z, 0.0);

    // Without a part: no box, no transform, transformed box untouched.
    QxPartReference empty;
    // The fives are markers that show whether the call wrote to its outputs.
    double t[6] = {5, 5, 5, 5, 5, 5};
    Qx3DTMatrix id;
    setIdentityMatrix(id);
    empty.getTransformedBoundingBox(t[0], t[1], t[2], t[3], t[4], t[5], id);
    expectBox(t, {5, 5, 5, 5, 5, 5});
    EXPECT_FALSE(empty.transform(id));
    // A part without figures keeps the empty box.
    QxPart none;
    QxPartReference toNothing(&none);
    partFigureBoxOf(toNothing, b);
    // The maximum lies below the minimum, which marks an empty box. This differs from QxPart::box,
    // which is all zeros when the part has no figures.
    EXPECT_LT(b[0], b[3]);
}

TEST(PartFigureReference, InversePlacementIsTheInverse) {
    CubePart cube;
    QxPartReference reference(&cube.part);
    // The rows cover the identity, a general placement, and one that combines quarter and half
    // turns with a negative expansion and scales from 1e-3 to 10.
    const double placements[][9] = {
        {0, 0, 0, 0, 0, 0, 1, 1, 1},
        {1, -2, 3, 0.3, -1.1, 2.5, 2, 0.5, 3},
        {-4, 0, 7, partFigurePi / 2, partFigurePi / 3, -partFigurePi, -1, 1e-3, 10},
    };
    for (const auto& p : placements) {
        reference.setPlacement(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
        Qx3DTMatrix inverse;
        ASSERT_TRUE(reference.getInversePlacementMatrix(inverse));
        // Multiplying the two matrices must give the identity. That checks the inverse as a whole,
        // without fixing the order in which angles are applied.
        const Qx3DTMatrix product = inverse * reference.getPlacementMatrix();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(product(r, c), r == c ? 1.0 : 0.0, 1e-9) << r << "," << c;
    }
    // A zero expansion has no inverse: reported, the output left alone.
    reference.setPlacement(0, 0, 0, 0, 0, 0, 1, 0, 1);
    Qx3DTMatrix untouched;
    untouched(0, 0) = 42.0;
    EXPECT_FALSE(reference.getInversePlacementMatrix(untouched));
    EXPECT_DOUBLE_EQ(untouched(0, 0), 42.0);
}

TEST(PartFigureReference, TransformKeepsRotationScaleAndTranslation) {
    CubePart cube;
    QxPartReference reference(&cube.part);
    reference.setPlacement(1, 2, 3, 0.2, 0, 0, 1, 2, 1);

    Qx3DTMatrix shift;
    makeTranslationMatrix(shift, 1, 0, -1);
    // The translation is added to the origin: (1, 2, 3) becomes (2, 2, 2), while the angles and
    // expansion stay.
    ASSERT_TRUE(reference.transform(shift));
    EXPECT_NEAR(reference.getOrigin().x, 2, 1e-12);
    EXPECT_NEAR(reference.getOrigin().z, 2, 1e-12);
    EXPECT_NEAR(reference.getAngles().x, 0.2, 1e-12);
    EXPECT_NEAR(reference.getExpansion().y, 2, 1e-12);

    Qx3DTMatrix scale;
    makeScaleMatrix(scale, 3, 3, 3);
    // The origin is scaled along with the expansion, so x goes from 2 to 6 and expansion (1, 2, 1)
    // becomes (3, 6, 3).
    ASSERT_TRUE(reference.transform(scale));
    EXPECT_NEAR(reference.getExpansion().x, 3, 1e-9);
    EXPECT_NEAR(reference.getExpansion().y, 6, 1e-9);
    EXPECT_NEAR(reference.getExpansion().z, 3, 1e-9);
    EXPECT_NEAR(reference.getOrigin().x, 6, 1e-9);

    // A mirror is not mirrored: a rotation with positive expansion results.
    QxPartReference mirrored(&cube.part);
    Qx3DTMatrix mirror;
    makeScaleMatrix(mirror, -1, 1, 1);
    // The call succeeds although a rotation with positive expansion can't express a mirror.
    ASSERT_TRUE(mirrored.transform(mirror));
    EXPECT_NEAR(mirrored.getExpansion().x, 1, 1e-12);
    EXPECT_NEAR(mirrored.getExpansion().y, 1, 1e-12);
    EXPECT_NEAR(mirrored.getExpansion().z, 1, 1e-12);
    // A determinant of +1 shows that the handedness was kept. Since the x axis still maps to -x,
    // another axis must have turned over as well.
    EXPECT_NEAR(determinant3(mirrored.getPlacementMatrix()), 1.0, 1e-9);
    const Qx3DPoint x = Qx3DPoint(1, 0, 0).transformed(mirrored.getPlacementMatrix());
    EXPECT_NEAR(x.x, -1, 1e-9);

    // Two axes collapsed onto one line: angles and expansion become 0.
    QxPartReference collapsed(&cube.part);
    collapsed.setPlacement(0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1);
    Qx3DTMatrix squash;
    setIdentityMatrix(squash);
    // With y and z flattened, the images of the three axes lie on the x line, and no rotation can
    // be read from them.
    squash(1, 1) = 0.0;
    squash(2, 2) = 0.0;
    // A collapsed result still counts as a transform, so a true return does not promise that the
    // placement can be inverted.
    ASSERT_TRUE(collapsed.transform(squash));
    EXPECT_EQ(collapsed.getAngles(), Qx3DPoint(0, 0, 0));
    EXPECT_EQ(collapsed.getExpansion(), Qx3DPoint(0, 0, 0));
    Qx3DTMatrix inverse;
    EXPECT_FALSE(collapsed.getInversePlacementMatrix(inverse));
}

TEST(PartFigure, BasicsMoveCloneAssignAndControlPoint) {
    CubePart cube;
    QxPartFigure figure(new QxPartReference(&cube.part));
    EXPECT_EQ(figure.getType(), kFigurePart);
    EXPECT_FALSE(figure.canHaveMaterial());
    figure.getReference()->setPlacement(0, 0, 0, 0.1, 0.2, 0.3, 2, 2, 2);

    figure.move({1, 2, 3});
    // Moving shifts the origin alone; the angles and expansion must come through unchanged.
    EXPECT_EQ(figure.getReference()->getOrigin(), Qx3DPoint(1, 2, 3));
    EXPECT_EQ(figure.getReference()->getAngles(), Qx3DPoint(0.1, 0.2, 0.3));
    EXPECT_EQ(figure.getReference()->getExpansion(), Qx3DPoint(2, 2, 2));

    std::vector<Qx3DPoint> handles;
    figure.getControlPointPositions(handles);
    // The single handle is the reference's origin, so dragging it moves the whole part.
    ASSERT_EQ(handles.size(), 1u);
    EXPECT_EQ(handles[0], Qx3DPoint(1, 2, 3));
    figure.offsetControlPoints({{1, 0, 0}}, {0}, false);
    EXPECT_EQ(figure.getReference()->getOrigin(), Qx3DPoint(2, 2, 3));
    // Undoes the handle offset, which returns the origin to (1, 2, 3), and moveInverse then takes
    // it to zero.
    figure.unmoveControlPoints({{1, 0, 0}}, {0});
    figure.moveInverse({1, 2, 3});
    EXPECT_EQ(figure.getReference()->getOrigin(), Qx3DPoint(0, 0, 0));

    std::vector<Qx3DPoint> vertices;
    figure.getVertices(vertices);
    // The part's cube has corners, yet the figure offers no vertices of its own.
    EXPECT_TRUE(vertices.empty());

    figure.boxOnly = 1;
    figure.select(true);
    // The clone gets its own reference to the same part and copies the placement and boxOnly, but
    // it starts unselected.
    std::unique_ptr<QxModelFigure> copy(figure.clone());
    auto& clone = static_cast<QxPartFigure&>(*copy);
    EXPECT_EQ(clone.boxOnly, 1);
    EXPECT_FALSE(clone.isSelected());
    EXPECT_EQ(clone.getPart(), &cube.part);
    EXPECT_EQ(clone.getReference()->getExpansion(), Qx3DPoint(2, 2, 2));

    // Starts without a part, so the part found after assign must have come from the source figure.
    QxPartFigure other(new QxPartReference(nullptr));
    other.assign(figure);
    EXPECT_EQ(other.getPart(), &cube.part);
    EXPECT_EQ(other.boxOnly, 1);
    EXPECT_FALSE(other.isSelected()); // base fields are not assigned

    // A rotation about a pivot turns the origin and the frame.
    QxPartFigure turned(new QxPartReference(&cube.part));
    // The origin lies at (-1, 0, 0) from the pivot. A quarter turn about z takes that to (0, -1,
    // 0), and adding the pivot back gives (1, -1, 0).
    turned.rotate(0, 0, partFigurePi / 2, {1, 0, 0});
    EXPECT_EQ(turned.getReference()->getOrigin(), Qx3DPoint(1, -1, 0));
    EXPECT_NEAR(turned.getReference()->getAngles().z, partFigurePi / 2, 1e-9);
    turned.rotateInverse(0, 0, partFigurePi / 2, {1, 0, 0});
    EXPECT_EQ(turned.getReference()->getOrigin(), Qx3DPoint(0, 0, 0));

    Qx3DTMatrix scale;
    makeScaleMatrix(scale, 2, 2, 2);
    // The transform is applied at once and the returned record belongs to the caller, who can then
    // undo it.
    std::unique_ptr<QxUndoRecord> record(turned.transformWithUndo(scale));
    EXPECT_NEAR(turned.getReference()->getExpansion().x, 2, 1e-9);
    record->undo();
    EXPECT_NEAR(turned.getReference()->getExpansion().x, 1, 1e-9);
}

TEST(PartFigureDrawer, PartCountFollowsBoxOnlyAndPart) {
    QxPart part;
    part.setFigures({new CoreTestFigure(cubeCorners()), new CoreTestFigure(cubeCorners())}, false);
    QxPartFigure figure(new QxPartReference(&part));
    QxDrawer* drawer = figure.getDrawer();
    // One drawing part per figure in the definition. Box-only drawing needs a single part however
    // many figures there are, and a reference without a part needs none.
    EXPECT_EQ(drawer->getPartCount(), 2);
    figure.boxOnly = 1;
    EXPECT_EQ(drawer->getPartCount(), 1);
    figure.boxOnly = 0;
    figure.getReference()->setPart(nullptr);
    EXPECT_EQ(drawer->getPartCount(), 0);
    // No separate drawer is made for the mode: the same object comes back with the mode stored in
    // it, so a later request changes it for earlier holders too.
    EXPECT_EQ(figure.getDrawerForMode(7, 0), drawer);
    EXPECT_EQ(drawer->getMode(), 7);
}

TEST(PartFigureAttributes, RecordUndoesAndRedoesPartBoxOnlyPlacementAndSelection) {
    CubePart first;
    CubePart second;
    QxPartFigure figure(new QxPartReference(&first.part));
    figure.getReference()->setPlacement(1, 2, 3, 0.1, 0.2, 0.3, 1, 2, 3);
    figure.select(true);
    // The constructor takes the snapshot, so the record must be made before the figure is changed.
    QxPartFigureAttributeUndoRecord record(&figure);
    std::u16string name;
    record.getName(name);
    EXPECT_EQ(name, u"パーツ図形の属性の変更");

    figure.getReference()->setPart(&second.part);
    figure.getReference()->setPlacement(0, 0, 0, 0, 0, 0, 5, 5, 5);
    figure.boxOnly = 1;
    figure.select(false);

    // Besides restoring the old state, undo has to store the current one. The record has not seen
    // the edited values before, and redo needs them.
    ASSERT_TRUE(record.undo());
    EXPECT_EQ(figure.getPart(), &first.part);
    EXPECT_EQ(figure.boxOnly, 0);
    EXPECT_TRUE(figure.isSelected());
    EXPECT_EQ(figure.getReference()->getOrigin(), Qx3DPoint(1, 2, 3));
    EXPECT_EQ(figure.getReference()->getExpansion(), Qx3DPoint(1, 2, 3));
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(figure.getPart(), &second.part);
    EXPECT_EQ(figure.boxOnly, 1);
    EXPECT_FALSE(figure.isSelected());
    double b[6];
    partFigureBoxOf(*figure.getReference(), b);
    // Redo also brings the box up to date: the second cube at the origin, expanded five times.
    expectBox(b, {5, 5, 5, 0, 0, 0});
}

TEST(PartFigureAttributes, EditAppliesOnlySetValuesUnderTheLock) {
    CoreTestDocument document;
    CubePart first;
    CubePart second;
    document.parts = {&first.part, &second.part};
    QxPartFigure a(new QxPartReference(&first.part));
    QxPartFigure b(new QxPartReference(&first.part));
    // The two figures differ in the x of their origin and agree in the rest, which is what
    // separates shown values from empty ones below.
    a.getReference()->setPlacement(1, 0, 0, 0, 0, 0, 1, 1, 1);
    b.getReference()->setPlacement(2, 0, 0, 0, 0, 0, 1, 1, 1);

    ScriptedPartDialog dialog([&](QxPartFigureAttributeValues& v) {
        v.part = &second.part;
        v.boxOnly = true;
        v.boxOnlySet = true;
        // No flag is set here because both figures have y = 0, so the dialog already received this
        // value as set.
        v.origin[1] = 4.0;
        // The dialog works in degrees and the reference in radians, so 90 arrives as pi / 2.
        v.angles[2] = 90.0;
        v.anglesSet[2] = true;
        v.expansion[0] = 3.0;
        v.expansionSet[0] = true;
    });
    QxCompoundUndoRecord command;
    ASSERT_TRUE(editPartFigureAttributes(command, {&a, &b}, document, dialog));
    EXPECT_EQ(dialog.partCount, 2u);
    // The differing x of the origin was shown empty.
    EXPECT_FALSE(dialog.shown.originSet[0]);
    EXPECT_TRUE(dialog.shown.originSet[1]);
    EXPECT_TRUE(dialog.shown.partSet);
    // The lock taken for the edit has been released again.
    EXPECT_EQ(document.viewManager.lockDepth, 0);
    // Two figures were edited and two records were added, and the compound undoes them together.
    ASSERT_EQ(command.getRecordCount(), 2u);

    for (QxPartFigure* f : {&a, &b}) {
        EXPECT_EQ(f->getPart(), &second.part);
        EXPECT_EQ(f->boxOnly, 1);
        EXPECT_DOUBLE_EQ(f->getReference()->getOrigin().y, 4.0);
        EXPECT_DOUBLE_EQ(f->getReference()->getOrigin().z, 0.0);
        EXPECT_NEAR(f->getReference()->getAngles().z, partFigurePi / 2, 1e-12);
        EXPECT_DOUBLE_EQ(f->getReference()->getExpansion().x, 3.0);
        EXPECT_DOUBLE_EQ(f->getReference()->getExpansion().y, 1.0);
    }
    // The differing x, left empty, stays per figure.
    EXPECT_DOUBLE_EQ(a.getReference()->getOrigin().x, 1.0);
    EXPECT_DOUBLE_EQ(b.getReference()->getOrigin().x, 2.0);

    command.undo();
    EXPECT_EQ(a.getPart(), &first.part);
    EXPECT_EQ(b.boxOnly, 0);
    EXPECT_DOUBLE_EQ(b.getReference()->getExpansion().x, 1.0);
    command.redo();
    EXPECT_EQ(a.getPart(), &second.part);

    // The callback changes a flag and then cancels. Neither a change nor an undo record may
    // result.
    ScriptedPartDialog cancel([](QxPartFigureAttributeValues& v) { v.boxOnlySet = true; }, false);
    QxCompoundUndoRecord none;
    EXPECT_FALSE(editPartFigureAttributes(none, {&a}, document, cancel));
    EXPECT_EQ(none.getRecordCount(), 0u);
}

// Part definitions that hold themselves, directly or through another part:
// measuring a reference ends, and the cycle adds nothing to the box.

namespace {

// Two definitions, each holding a unit cube; `first` also refers to itself
// (moved by 5 along x) and to `second`, which refers back to `first`.
struct PartCycleFixture {
    // Closes both cycles by hand. The parts own the three figures, so the pointers kept in the
    // fixture must not be deleted.
    PartCycleFixture() {
        first.setFigures({new CoreTestFigure(cubeCorners())}, false);
        second.setFigures({new CoreTestFigure(cubeCorners())}, false);
        // Each reference is made before it joins the definition it closes.
        selfReference = new QxPartFigure(new QxPartReference(&first));
        selfReference->getReference()->setPlacement(5, 0, 0, 0, 0, 0, 1, 1, 1);
        // Pushing into the list directly skips the measuring that setFigures does, so boxes stored
        // so far still describe the state before the cycle.
        first.figures.push_back(selfReference);
        toSecond = new QxPartFigure(new QxPartReference(&second));
        first.figures.push_back(toSecond);
        backToFirst = new QxPartFigure(new QxPartReference(&first));
        second.figures.push_back(backToFirst);
    }
    QxPart first;
    QxPart second;
    QxPartFigure* selfReference = nullptr;
    QxPartFigure* toSecond = nullptr;
    QxPartFigure* backToFirst = nullptr;
};

void partCycleBox(const Qx3DFigure& f, double b[6]) {
    f.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
}

} // namespace

TEST(PartCycle, MeasuringAReferenceRoundACycleEnds) {
    PartCycleFixture fixture;
    // The cycles are closed now: every new measurement walks them.
    // A definition the walk is already inside adds nothing, so only the cubes
    // met before the walk comes back count.
    const struct {
        const char* name;
        QxPartFigure* figure;
        double minX;
        double maxX;
    } cases[] = {
        // At x + 5: the first cube and, through the second part, its cube.
        {"self reference", fixture.selfReference, 5, 6},
        // The second cube and, through the way back, the first cube.
        {"to the second part", fixture.toSecond, 0, 1},
        {"back to the first part", fixture.backToFirst, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QxPartReference& reference = *c.figure->getReference();
        // Forces a fresh measurement, since the box kept from construction dates from before the
        // cycles were closed.
        reference.updateBoundingBox();
        double b[6];
        partCycleBox(reference, b);
        // Entry 0 is the largest x and entry 3 the smallest. The self-reference gives 6 and 5, its
        // cubes at 0 to 1 moved by 5.
        EXPECT_DOUBLE_EQ(b[0], c.maxX);
        EXPECT_DOUBLE_EQ(b[3], c.minX);
        EXPECT_DOUBLE_EQ(b[1], 1);
        EXPECT_DOUBLE_EQ(b[2], 1);
        EXPECT_DOUBLE_EQ(b[4], 0);
        EXPECT_DOUBLE_EQ(b[5], 0);
    }
}

TEST(PartCycle, TransformedBoxAndTransformEndOnACycle) {
    PartCycleFixture fixture;
    // This reference is in neither definition, so the walk enters the cycle from outside.
    QxPartFigure outside(new QxPartReference(&fixture.first));
    Qx3DTMatrix identity;
    setIdentityMatrix(identity);
    double b[6] = {0, 0, 0, 0, 0, 0};
    outside.getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], identity);
    // The two cubes at 0..1; the self-reference is met inside its own part.
    EXPECT_DOUBLE_EQ(b[0], 1);
    EXPECT_DOUBLE_EQ(b[3], 0);
    Qx3DTMatrix shift;
    makeTranslationMatrix(shift, 0, 2, 0);
    // The shift by 2 in y turns the box 0 to 1 into 2 to 3, while x stays at 5 to 6. The transform
    // has to measure the cyclic part again and must still end.
    EXPECT_TRUE(fixture.selfReference->getReference()->transform(shift));
    partCycleBox(*fixture.selfReference->getReference(), b);
    EXPECT_DOUBLE_EQ(b[0], 6);
    EXPECT_DOUBLE_EQ(b[3], 5);
    EXPECT_DOUBLE_EQ(b[1], 3);
    EXPECT_DOUBLE_EQ(b[4], 2);
}

TEST(PartVisit, APartIsEnteredOncePerWalkAndAgainAfterIt) {
    QxPart a;
    QxPart b;
    {
        // The visit lasts as long as this object, so it needs a name: an unnamed temporary would
        // leave the part at the end of the statement.
        const QxPartVisit outer(&a);
        EXPECT_TRUE(outer.entered());
        const QxPartVisit inner(&b);
        EXPECT_TRUE(inner.entered());
        // The refusal holds although b was entered in between, so the walk remembers every part it
        // is inside and not just the latest. This is what stops a cycle that runs through another
        // part.
        const QxPartVisit again(&a);
        EXPECT_FALSE(again.entered());
    }
    // The earlier visits ended with the block, so the same part can be entered again. A part used
    // twice side by side is thus still measured both times.
    const QxPartVisit later(&a);
    EXPECT_TRUE(later.entered());
}
