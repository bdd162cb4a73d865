// The ball metaball figure: the registration bracket with the document's
// field, the deferred drag, the radius rules of the transforms, the attribute
// undo record, reverse, lock/unlock, clone and warp ownership.

#include "metaball/QxMetaBallFigure.h"

#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxFigureServices.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/metafield/QxMetaSurface.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaBallDrawer.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallUndoRecord.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaballDocument.h"

#include "tests/metaball/meta_figure_test_document.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using BallTestDocument = MetaFigureTestDocument;

// Sets the global option for the length of a test and puts the earlier value back on every exit,
// including the early return of a failed ASSERT. Without that, one test's setting would leak into
// the next.
class SettingScope {
public:
    explicit SettingScope(bool on) : old_(isDrawFigureUpdateAfterMoving()) {
        setDrawFigureUpdateAfterMoving(on);
    }
    ~SettingScope() { setDrawFigureUpdateAfterMoving(old_); }

private:
    bool old_;
};

// Builds a ball that belongs to no field yet; a test has to call addToMetaSurface itself. The
// material is set after the shape because its diffuse colour goes into the element, which starts
// out white.
std::unique_ptr<QxMetaBallFigure> makeBallFigure(double radius, const Qx3DPoint& centre,
                                                 QxMaterial* material = nullptr) {
    auto figure = std::make_unique<QxMetaBallFigure>();
    figure->setShape(new QxMetaBallElement({centre, radius}, {255, 255, 255}, nullptr));
    figure->setMaterial(material);
    return figure;
}

// Twist and taper give this warp something to do, so it survives a resize; a warp without a stage
// is dropped by one.
std::unique_ptr<QxMetaWarp> makeTwistWarp(float size) {
    auto warp = std::make_unique<QxMetaWarp>();
    warp->twist = {0.0f, 0.0f, 30.0f};
    warp->taper = {0.0f, 0.2f, 0.0f};
    warp->setSize(size, size, size);
    return warp;
}

// Scales about the origin, so a ball away from the origin has its centre moved as well as its size
// changed.
Qx3DTMatrix scale(double sx, double sy, double sz) {
    Qx3DTMatrix m;
    makeScaleMatrix(m, sx, sy, sz);
    return m;
}

// Everything an attribute change or a transform may touch.
struct BallState {
    Qx3DPoint figureCentre;
    double figureRadius;
    Qx3DPoint elementCentre;
    double elementRadius;
    double weight;
    double softness;
    bool hasWarp;
    std::array<float, 3> warpSize{};
    std::array<float, 3> twist{};
    std::array<float, 3> taper{};
    std::array<float, 3> move{};
    QxMaterial* material;
    bool selected;
    std::array<float, 6> box{};
    bool elementWarpIsFigureWarp;

    // Centre, radius and warp are held by both the figure and its element, and during a deferred
    // drag the two may differ. Both sides are therefore recorded separately.
    explicit BallState(const QxMetaBallFigure& f) {
        const QxMetaBallElement& e = *f.getElement();
        figureCentre = f.getCentre();
        figureRadius = f.getRadius();
        elementCentre = e.getCentrePoint();
        elementRadius = e.getRadius();
        weight = e.getWeight();
        softness = e.getSoftness();
        hasWarp = f.getWarp() != nullptr;
        // Without a warp the arrays keep their zeros, so two states without one compare equal.
        if (hasWarp) {
            warpSize = f.getWarp()->size;
            twist = f.getWarp()->twist;
            taper = f.getWarp()->taper;
            move = f.getWarp()->move;
        }
        material = f.getMaterial();
        selected = f.isSelected();
        for (int k = 0; k < 6; ++k)
            box[k] = e.getBox()[k];
        // Only the agreement of the two pointers is kept, not an address, so a state still matches
        // if an undo brings back equal contents in another warp object. It is also true when both
        // are null.
        elementWarpIsFigureWarp = e.getWarp() == f.getWarp();
    }
    // The comparison is exact on purpose: an undo that multiplied by an inverse matrix would leave
    // rounding differences and fail, while one that puts back saved values passes. Materials are
    // compared by address.
    bool operator==(const BallState& o) const {
        return figureCentre.x == o.figureCentre.x && figureCentre.y == o.figureCentre.y &&
               figureCentre.z == o.figureCentre.z && figureRadius == o.figureRadius &&
               elementCentre.x == o.elementCentre.x && elementCentre.y == o.elementCentre.y &&
               elementCentre.z == o.elementCentre.z && elementRadius == o.elementRadius &&
               weight == o.weight && softness == o.softness && hasWarp == o.hasWarp &&
               warpSize == o.warpSize && twist == o.twist && taper == o.taper && move == o.move &&
               material == o.material && selected == o.selected && box == o.box &&
               elementWarpIsFigureWarp == o.elementWarpIsFigureWarp;
    }
};

// The materials are fixture members because figures keep plain pointers to them: the figures are
// locals of the test body and are gone before the fixture is destroyed.
class MetaBallFigureTest : public MetaDocumentTest<BallTestDocument> {
protected:
    QxMaterial red{u"red"};
    QxMaterial blue{u"blue"};
};

TEST_F(MetaBallFigureTest, FirstRegistrationCreatesTheFieldAroundTheBall) {
    // The voxel size has to be set before the first registration, since that is when the field is
    // created and takes the value over.
    doc.meta.setVoxelSizeValue(2.5f);
    red.setDiffuse(packRgb(200, 100, 50));
    auto figure = makeBallFigure(8.0, Qx3DPoint(1.0, -2.0, 3.0), &red);
    EXPECT_TRUE(doc.calls.empty()) << "a new figure is detached";
    EXPECT_EQ(doc.meta.getMetaSurface(), nullptr);
    const QxMetaBallElement& e = *figure->getElement();
    EXPECT_EQ(e.owner, figure.get());
    EXPECT_EQ(e.red, 200.0f);
    EXPECT_EQ(e.green, 100.0f);
    EXPECT_EQ(e.blue, 50.0f);

    figure->addToMetaSurface(&doc);
    EXPECT_TRUE(figure->isInField());
    // The document logs each call with a mode, 1 for adding an element and 0 for withdrawing it.
    ASSERT_EQ(doc.calls.size(), 1u);
    EXPECT_EQ(doc.calls[0].mode, 1);
    QxMetaSurface* field = doc.meta.getMetaSurface();
    ASSERT_NE(field, nullptr);
    const std::array<double, 6>& construction = field->getConstructionBox();
    // The maxima come first in the box, so the margin of 1000.2 is added to entries 0 to 2 and
    // subtracted from entries 3 to 5. For x, the ball spans -7 to 9 and the field -1007.2 to
    // 1009.2.
    for (int a = 0; a < 3; ++a) {
        EXPECT_DOUBLE_EQ(construction[a], e.getBox()[a] + 1000.2);
        EXPECT_DOUBLE_EQ(construction[a + 3], e.getBox()[a + 3] - 1000.2);
        EXPECT_DOUBLE_EQ(field->getVoxelSize()[a], 2.5);
    }
    EXPECT_EQ(doc.elementsInField(), 1);
    EXPECT_GT(field->getPolygonTotal(), 0);

    figure->removeFromMetaSurface(&doc);
    EXPECT_FALSE(figure->isInField());
    EXPECT_EQ(doc.elementsInField(), 0);
}

TEST_F(MetaBallFigureTest, EveryChangeOfARegisteredBallWithdrawsAndAddsOnce) {
    auto figure = makeBallFigure(4.0, Qx3DPoint(0, 0, 0), &red);
    figure->addToMetaSurface(&doc);
    QxGroupNode node;
    QxGroupNode* group = &node;
    figure->setGroup(group);

    struct Step {
        const char* name;
        std::function<void()> run;
    };
    // The steps run in order on one figure, and each starts from the position the last one left.
    // Reordering or adding steps changes the final centre and radius checked below.
    const Step steps[] = {
        {"move", [&] { figure->move(Qx3DPoint(5, 0, 0)); }},
        {"moveInverse", [&] { figure->moveInverse(Qx3DPoint(5, 0, 0)); }},
        {"rotate", [&] { figure->rotate(0, 0, std::acos(-1.0) / 2, Qx3DPoint(-1, 0, 0)); }},
        {"transform", [&] { figure->transform(scale(2, 2, 2)); }},
        {"setMaterial", [&] { figure->setMaterial(&blue); }},
        {"setGroup", [&] { figure->setGroup(group); }},
        {"reverse", [&] { figure->reverse(); }},
        {"offsetControlPoints",
         [&] { figure->offsetControlPoints({Qx3DPoint(0, 1, 0)}, {0}, false); }},
        {"unmoveControlPoints", [&] { figure->unmoveControlPoints({Qx3DPoint(0, 1, 0)}, {0}); }},
    };
    for (const Step& step : steps) {
        // Clearing the log first makes the two calls belong to this step alone.
        doc.clearLog();
        step.run();
        // An ASSERT is needed because the next lines index both entries.
        ASSERT_EQ(doc.calls.size(), 2u) << step.name;
        EXPECT_EQ(doc.calls[0].mode, 0) << step.name;
        EXPECT_EQ(doc.calls[1].mode, 1) << step.name;
        EXPECT_EQ(doc.calls[1].group, group) << step.name << ": the group is refreshed";
        EXPECT_EQ(doc.elementsInField(), 1) << step.name;
        // No change bracket is open here, so the element must have caught up with the figure as
        // soon as the step returns.
        BallState state(*figure);
        EXPECT_EQ(state.elementCentre.x, state.figureCentre.x) << step.name;
        EXPECT_EQ(state.elementCentre.y, state.figureCentre.y) << step.name;
    }
    // rotate: (0,0,0) turned 90 degrees about z around (-1,0,0) is (-1,1,0).
    // The later steps moved it by (0,1,0) and back.
    EXPECT_NEAR(figure->getCentre().x, -2.0, 1e-12);
    EXPECT_NEAR(figure->getCentre().y, 2.0, 1e-12);
    // The transform step doubles the radius from 4 to 8 and takes the rotated centre (-1, 1, 0) to
    // (-2, 2, 0); no later step changes the size.
    EXPECT_DOUBLE_EQ(figure->getRadius(), 8.0);
}

TEST_F(MetaBallFigureTest, DeferredDragUpdatesTheElementOnceAtEndChange) {
    SettingScope setting(true);
    auto figure = makeBallFigure(4.0, Qx3DPoint(0, 0, 0), &red);
    figure->addToMetaSurface(&doc);
    doc.clearLog();

    // The field is marked out of date before the drag, so the test can show further down that
    // endChange alone does not bring it up to date.
    doc.invalidateMetaSurface();
    figure->beginChange();
    EXPECT_TRUE(figure->isInChange());
    Qx3DPoint drawn[QxMetaBallDrawer::circleSegments * 3];
    for (int step = 1; step <= 20; ++step) {
        figure->move(Qx3DPoint(0.5, 0, 0));
        // While the change is open, a move alters only the figure. The element keeps its old
        // centre, so what the field holds for this ball stays consistent with where it was
        // registered.
        EXPECT_EQ(figure->getElement()->getCentrePoint().x, 0.0) << "the element waits";
        QxMetaBallDrawer::circlePoints(*figure, drawn);
        // The guide circles are drawn 5 percent outside the visible surface, and the first point
        // lies on the +x side: after 20 steps it is at 10 + 4 * 0.4542 * 1.05, about 11.91.
        const double r = 4.0 * metaSurfaceRatio * 1.05;
        EXPECT_NEAR(drawn[0].x, 0.5 * step + r, 1e-12) << "the circles follow every step";
    }
    // Twenty moves must not have reached the field at all; the one withdraw and add pair comes
    // from endChange.
    EXPECT_TRUE(doc.calls.empty());
    figure->endChange();
    EXPECT_FALSE(figure->isInChange());
    ASSERT_EQ(doc.calls.size(), 2u);
    EXPECT_EQ(doc.calls[0].mode, 0);
    EXPECT_EQ(doc.calls[1].mode, 1);
    EXPECT_EQ(figure->getElement()->getCentrePoint().x, 10.0);
    // The new element is in the field, but its polygons are only rebuilt by the explicit update on
    // the next line.
    EXPECT_FALSE(doc.meta.isFieldCurrent());
    EXPECT_TRUE(doc.updateMetaSurface());
    EXPECT_GT(doc.meta.getMetaSurface()->getPolygonTotal(), 0);

    // A second endChange does nothing; without the setting moves go through.
    figure->endChange();
    EXPECT_EQ(doc.calls.size(), 2u);
    setDrawFigureUpdateAfterMoving(false);
    // With the option off, beginChange opens nothing, so the move goes straight to the field and
    // adds its own pair: 2 + 2 = 4 log entries.
    figure->beginChange();
    EXPECT_FALSE(figure->isInChange());
    figure->move(Qx3DPoint(1, 0, 0));
    EXPECT_EQ(doc.calls.size(), 4u);
    EXPECT_EQ(figure->getElement()->getCentrePoint().x, 11.0);
}

// Expected radius factors for one scale. The two transform calls follow different rules, so the
// same matrix may give two different radii.
struct RadiusCase {
    std::array<double, 3> scale;
    double transformFactor; // transform: min(Lx, max(Ly, Lz))
    double withUndoFactor;  // transformWithUndo: the axis that changed most
};

class MetaBallTransformRadius : public MetaBallFigureTest,
                                public ::testing::WithParamInterface<RadiusCase> {};

TEST_P(MetaBallTransformRadius, FollowsTheRadiusRules) {
    const RadiusCase& c = GetParam();
    const double r = 3.0;
    const Qx3DTMatrix m = scale(c.scale[0], c.scale[1], c.scale[2]);
    // Each pass builds its own figure, as the first transform would otherwise change the input of
    // the second. The figure is withdrawn at the end because both passes share one document.
    for (bool withUndo : {false, true}) {
        auto figure = makeBallFigure(r, Qx3DPoint(1, 1, 1), &red);
        // The warp is sized to the diameter of the visible surface, 2 * 0.4542 * 3 or about 2.73,
        // which is the size the transformed warp is compared with too.
        figure->setWarp(makeTwistWarp(static_cast<float>(2 * metaSurfaceRatio * r)));
        figure->addToMetaSurface(&doc);
        const std::unique_ptr<QxUndoRecord> record = transformMetaFigure(*figure, m, withUndo);
        const double expected = r * (withUndo ? c.withUndoFactor : c.transformFactor);
        EXPECT_NEAR(figure->getRadius(), expected, 1e-12) << withUndo;
        // The figure may hold a radius of 0, as in the row with scale (2, 0, 1) under undo, but
        // its element never goes below 5e-05.
        EXPECT_NEAR(figure->getElement()->getRadius(), std::max(expected, 5e-05), 1e-12);
        EXPECT_NEAR(figure->getCentre().x, c.scale[0], 1e-12);
        EXPECT_NEAR(figure->getCentre().z, c.scale[2], 1e-12);
        // The size is only checked if the figure still has a warp; the pointer comparison after it
        // holds for null as well.
        if (figure->getWarp() != nullptr) {
            EXPECT_FLOAT_EQ(figure->getWarp()->size[0],
                            static_cast<float>(2 * metaSurfaceRatio * expected));
        }
        EXPECT_EQ(figure->getElement()->getWarp(), figure->getWarp());
        figure->removeFromMetaSurface(&doc);
    }
}

// For (3, 2, 1) the plain transform takes min(3, max(2, 1)) = 2, while the undo variant takes x,
// which changed by 2, and gives 3. For (1, 2, 3) the results are min(1, 3) = 1 and 3. Equal
// factors, as in the 1.5 row, make both rules agree.
INSTANTIATE_TEST_SUITE_P(
    Scales, MetaBallTransformRadius,
    ::testing::Values(RadiusCase{{2, 1, 1}, 1.0, 2.0}, RadiusCase{{1, 2, 3}, 1.0, 3.0},
                      RadiusCase{{3, 2, 1}, 2.0, 3.0}, RadiusCase{{1.5, 1.5, 1.5}, 1.5, 1.5},
                      // dx = dy: the tie goes to the later axis (y, length 0).
                      RadiusCase{{2, 0, 1}, 1.0, 0.0}, RadiusCase{{1, 1, 1}, 1.0, 1.0}));

TEST_F(MetaBallFigureTest, TransformWithUndoThenUndoRestoresEverything) {
    auto figure = makeBallFigure(3.0, Qx3DPoint(1, 2, 3), &red);
    figure->setWarp(makeTwistWarp(static_cast<float>(2 * metaSurfaceRatio * 3.0)));
    // Weight and softness are moved off 1 so that an undo which rebuilt the element with default
    // values would be noticed.
    figure->getElement()->setWeight(2.0);
    figure->getElement()->setSoftness(0.7);
    figure->select(true);
    figure->addToMetaSurface(&doc);
    const BallState before(*figure);

    // The matrix scales x by 2 and then shifts it by 5: the centre goes from 1 to 2 * 1 + 5 = 7. x
    // is also the axis that changed most, so the radius becomes 3 * 2 = 6.
    Qx3DTMatrix m = scale(2, 1, 1);
    m(0, 3) = 5.0;
    std::unique_ptr<QxUndoRecord> record(figure->transformWithUndo(m));
    ASSERT_NE(record, nullptr);
    std::u16string name;
    record->getName(name);
    // A transform is recorded under the name of an attribute change, not under one of its own.
    EXPECT_EQ(name, u"メタボールの属性の変更");
    EXPECT_DOUBLE_EQ(figure->getRadius(), 6.0);
    EXPECT_DOUBLE_EQ(figure->getCentre().x, 7.0);
    const BallState after(*figure);

    doc.clearLog();
    EXPECT_TRUE(record->undo());
    EXPECT_TRUE(BallState(*figure) == before);
    // Restoring position, radius, warp and colour together must still cost just one withdrawal and
    // one addition.
    EXPECT_EQ(doc.count(0), 1);
    EXPECT_EQ(doc.count(1), 1);
    EXPECT_EQ(doc.elementsInField(), 1);
    EXPECT_TRUE(record->redo());
    EXPECT_TRUE(BallState(*figure) == after);
    // The same record is undone a second time, which works only if redo has stored the earlier
    // state again.
    EXPECT_TRUE(record->undo());
    EXPECT_TRUE(BallState(*figure) == before);
}

// The attribute dialog's edit of a ball: centre (-4, 5, 6), radius 7.5 and a
// moving warp.
std::unique_ptr<QxMetaBallUndoRecord> editLikeTheDialog(QxMetaBallFigure& f, QxMaterial* material) {
    auto warp = std::make_unique<QxMetaWarp>();
    warp->move = {0.5f, 0.0f, 0.0f};
    warp->setSize(1, 1, 1);
    // Material and warp go in as arguments and the lambda covers centre and radius, so a single
    // record has to account for all four.
    return editLikeTheAttributeDialog<QxMetaBallUndoRecord>(
        f, material,
        [](QxMetaBallFigure& ball) {
            ball.setCentre(Qx3DPoint(-4, 5, 6));
            ball.setRadius(7.5);
        },
        std::move(warp));
}

TEST_F(MetaBallFigureTest, AttributeUndoAndRedoAlternateExactly) {
    auto figure = makeBallFigure(3.0, Qx3DPoint(1, 2, 3), &red);
    figure->setWarp(makeTwistWarp(static_cast<float>(2 * metaSurfaceRatio * 3.0)));
    figure->addToMetaSurface(&doc);
    const BallState original(*figure);
    auto record = editLikeTheDialog(*figure, &blue);
    const BallState edited(*figure);
    // Guards the test itself: if the edit had changed nothing, the comparisons below would pass
    // without an undo doing any work.
    ASSERT_FALSE(edited == original);
    EXPECT_EQ(figure->getElement()->red, 0.0f) << "blue's diffuse colour reached the element";

    // The second round catches a record that uses up its saved state on the first undo and redo.
    for (int round = 0; round < 2; ++round) {
        doc.clearLog();
        EXPECT_TRUE(record->undo());
        EXPECT_TRUE(BallState(*figure) == original) << round;
        // Counted before the redo, so the pair of calls belongs to the undo alone.
        EXPECT_EQ(doc.count(0), 1);
        EXPECT_EQ(doc.count(1), 1);
        EXPECT_TRUE(record->redo());
        EXPECT_TRUE(BallState(*figure) == edited) << round;
        EXPECT_EQ(doc.elementsInField(), 1);
    }
    EXPECT_FALSE(figure->isSuspended());
}

TEST_F(MetaBallFigureTest, UndoSwapReaddsTheElementWhateverInFieldWas) {
    auto figure = makeBallFigure(3.0, Qx3DPoint(0, 0, 0), &red);
    figure->addToMetaSurface(&doc);
    auto record = editLikeTheDialog(*figure, &blue);
    // Takes the ball out of the field behind the record's back. The undo below still adds the
    // element but leaves the figure's flag alone, so a count of 1 together with isInField() being
    // false is the expected result here.
    figure->removeFromMetaSurface(&doc);
    EXPECT_EQ(doc.elementsInField(), 0);
    EXPECT_TRUE(record->undo());
    EXPECT_EQ(doc.elementsInField(), 1);
    EXPECT_FALSE(figure->isInField());
}

TEST_F(MetaBallFigureTest, ReverseTwiceRestoresTheWeight) {
    auto figure = makeBallFigure(4.0, Qx3DPoint(0, 0, 0), &red);
    figure->getElement()->setWeight(1.5);
    figure->reverse();
    EXPECT_EQ(figure->getElement()->getWeight(), -1.5);
    // The kernel is 1 at the centre, so the value there is the weight itself, now with its sign
    // flipped.
    EXPECT_DOUBLE_EQ(figure->getElement()->evaluate(0, 0, 0), -1.5)
        << "a reversed ball subtracts from its neighbours";
    figure->reverse();
    EXPECT_EQ(figure->getElement()->getWeight(), 1.5);
    EXPECT_TRUE(doc.calls.empty()) << "a detached figure leaves the field alone";
}

TEST_F(MetaBallFigureTest, LockUnlockLockAgain) {
    auto figure = makeBallFigure(4.0, Qx3DPoint(0, 0, 0), &red);
    // Locking means taking the element out of the field, so it is refused, with false, when there
    // is nothing to take out.
    EXPECT_FALSE(figure->lockSurfaceCalculation()) << "a detached figure cannot be locked";
    figure->addToMetaSurface(&doc);
    doc.clearLog();

    EXPECT_TRUE(figure->lockSurfaceCalculation());
    EXPECT_EQ(doc.count(0), 1);
    EXPECT_EQ(doc.elementsInField(), 0);
    // A second lock is refused too and must not withdraw again: the log still holds the single
    // call.
    EXPECT_FALSE(figure->lockSurfaceCalculation());
    EXPECT_EQ(doc.calls.size(), 1u);

    // Edits made while locked reach the element at unlock.
    figure->setWarp(makeTwistWarp(2.0f));
    EXPECT_TRUE(figure->unlockSurfaceCalculation());
    EXPECT_EQ(doc.count(1), 1);
    EXPECT_EQ(doc.elementsInField(), 1);
    EXPECT_EQ(figure->getElement()->getWarp(), figure->getWarp());
    EXPECT_FALSE(figure->unlockSurfaceCalculation());
    EXPECT_TRUE(figure->lockSurfaceCalculation());
    // The log has not been cleared since the first lock, so 2 counts both successful locks.
    EXPECT_EQ(doc.count(0), 2);
}

TEST_F(MetaBallFigureTest, CloneIsNotInTheFieldUntilAdded) {
    auto figure = makeBallFigure(4.0, Qx3DPoint(1, 2, 3), &red);
    figure->setWarp(makeTwistWarp(3.0f));
    figure->getElement()->setWeight(-2.0);
    figure->select(true);
    figure->addToMetaSurface(&doc);
    doc.clearLog();

    // clone() hands over a raw pointer that the caller owns, and the base type has to be cast back
    // to reach the ball's own methods.
    std::unique_ptr<QxModelFigure> copy(figure->clone());
    auto* ball = dynamic_cast<QxMetaBallFigure*>(copy.get());
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(doc.calls.empty());
    EXPECT_FALSE(ball->isInField());
    // The original is registered, yet its clone is not: the count stays at 1 until the clone is
    // added explicitly.
    EXPECT_EQ(doc.elementsInField(), 1);
    EXPECT_NE(ball->getElement(), figure->getElement());
    EXPECT_EQ(ball->getElement()->owner, ball);
    ASSERT_NE(ball->getWarp(), nullptr);
    EXPECT_NE(ball->getWarp(), figure->getWarp()) << "the clone owns its own warp";
    // The clone's element must point to the clone's warp. Had it kept the original's, the
    // evaluation after the reset would read freed memory.
    EXPECT_EQ(ball->getElement()->getWarp(), ball->getWarp());
    EXPECT_EQ(ball->getWarp()->twist, figure->getWarp()->twist);
    EXPECT_EQ(ball->getElement()->getWeight(), -2.0);
    EXPECT_TRUE(ball->isSelected());
    // The material, unlike the element and the warp, is shared by both figures.
    EXPECT_EQ(ball->getMaterial(), &red);
    EXPECT_EQ(ball->getType(), kFigureMetaBall);
    EXPECT_TRUE(ball->isMetaball());

    ball->addToMetaSurface(&doc);
    EXPECT_EQ(doc.elementsInField(), 2);
    // Deleting the original leaves the clone's warp intact (ASan checks).
    figure->removeFromMetaSurface(&doc);
    // The original was withdrawn first, so the field no longer refers to its element when that
    // goes away.
    figure.reset();
    EXPECT_NE(ball->getElement()->evaluate(1, 2, 3), 0.0);
    ball->removeFromMetaSurface(&doc);
}

TEST_F(MetaBallFigureTest, SetRadiusResizesTheWarpBeforeTheBox) {
    auto figure = makeBallFigure(2.0, Qx3DPoint(0, 0, 0), &red);
    auto warp = std::make_unique<QxMetaWarp>();
    // The expand gives the warp a stage, so the resize in setRadius keeps it.
    warp->expand = {2.0f, 2.0f, 2.0f};
    warp->setSize(1, 1, 1);
    figure->setWarp(std::move(warp));
    // The warp is resized to 2 * 0.4542 * 5, about 4.54, before the box is worked out. A box taken
    // first would come from the old size of 1 and miss the expected 5 * 2 = 10.
    EXPECT_TRUE(figure->setRadius(5.0));
    EXPECT_FLOAT_EQ(figure->getWarp()->size[0], static_cast<float>(2 * metaSurfaceRatio * 5.0));
    // The box doubles about the centre with the expand.
    EXPECT_NEAR(figure->getElement()->getBox()[0], 10.0, 0.05);

    // Zero is accepted and kept by the figure, while the element is held at 5e-05. Non-finite
    // input is refused and leaves the radius at 0.
    EXPECT_TRUE(figure->setRadius(0.0));
    EXPECT_EQ(figure->getRadius(), 0.0);
    EXPECT_EQ(figure->getElement()->getRadius(), 5e-05);
    EXPECT_FALSE(figure->setRadius(std::nan("")));
    EXPECT_FALSE(figure->setCentre(Qx3DPoint(INFINITY, 0, 0)));
    EXPECT_EQ(figure->getRadius(), 0.0);
}

TEST_F(MetaBallFigureTest, AStagelessWarpDroppedDuringADragStaysReadableForTheElement) {
    SettingScope setting(true);
    auto figure = makeBallFigure(2.0, Qx3DPoint(0, 0, 0), &red);
    auto warp = std::make_unique<QxMetaWarp>();
    warp->setSize(1, 1, 1); // no stage: a resize drops it
    figure->setWarp(std::move(warp));
    figure->addToMetaSurface(&doc);
    figure->beginChange();
    // The resize drops the figure's warp at once, but the open change delays the element's update.
    // The element is still registered and still points to the old warp, so that object has to live
    // until endChange.
    figure->transform(scale(2, 2, 2));
    EXPECT_EQ(figure->getWarp(), nullptr);
    ASSERT_NE(figure->getElement()->getWarp(), nullptr) << "the registered element keeps its warp";
    EXPECT_GT(figure->getElement()->evaluate(0.1, 0, 0), 0.0); // reads the kept warp
    figure->endChange();
    // endChange brings the element in line: no warp, and the radius scaled from 2 to 4.
    EXPECT_EQ(figure->getElement()->getWarp(), nullptr);
    EXPECT_DOUBLE_EQ(figure->getElement()->getRadius(), 4.0);
    EXPECT_EQ(doc.elementsInField(), 1);
}

TEST_F(MetaBallFigureTest, ControlPointSitsAtTheCentre) {
    auto figure = makeBallFigure(2.0, Qx3DPoint(1, 2, 3), &red);
    std::vector<QxControlPoint*> points;
    figure->collectControlPoints(points, false);
    ASSERT_EQ(points.size(), 1u);
    Qx3DPoint p;
    points[0]->getPosition(p);
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(points[0]->getOwner(), figure.get());
    // Collected control points belong to the caller, so the test has to delete this one.
    delete points[0];
    std::vector<Qx3DPoint> vertices;
    figure->getVertices(vertices);
    ASSERT_EQ(vertices.size(), 1u);
    EXPECT_EQ(vertices[0].z, 3.0);

    // The drawer's box is the visible part of the element's box.
    QxDrawer* drawer = figure->getDrawer();
    // Asking for mode 4 returns the figure's one drawer switched to that mode, not a second
    // drawer.
    EXPECT_EQ(figure->getDrawerForMode(4, 0), drawer);
    EXPECT_EQ(drawer->getMode(), 4);
    double b[6];
    drawer->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    // The drawer reports the visible surface, not the full radius: 1 + 2 * 0.4542 is about 1.91
    // for the largest x, and 3 - 0.908 about 2.09 for the smallest z in entry 5.
    EXPECT_NEAR(b[0], 1.0 + 2.0 * metaSurfaceRatio, 1e-6);
    EXPECT_NEAR(b[5], 3.0 - 2.0 * metaSurfaceRatio, 1e-6);
}

} // namespace
