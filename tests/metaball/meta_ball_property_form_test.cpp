// The ball attribute dialog without controls: values and varies flags over
// the selected figures, the softness bar, the warp button, the OK rule and the
// apply with undo through a scripted dialog.

#include "metaball/QxMetaBallPropertyForm.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "tests/figures/figure_test_support.h"
#include "tests/metaball/meta_test_constants.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using meta_test::ratio;

// Logs the field calls and whether the drawing lock was held at each.
class FieldLogDocument : public CoreTestDocument {
public:
    // Mode 0 counts as a withdrawal and every other mode as an addition, so replacing one element
    // in the field raises both counters by one.
    void changeMetaSurface(const QxMetaElement*, int mode, const double*, const double*) override {
        (mode == 0 ? withdrawn : added) += 1;
        // The flag latches: one call made without the lock keeps it false until a test sets it to
        // true again.
        lockedAtEveryCall = lockedAtEveryCall && viewManager.lockDepth > 0;
    }
    int withdrawn = 0;
    int added = 0;
    bool lockedAtEveryCall = true;
};

// A user system turned 90 degrees about z and moved: (x, y, z) in the world
// is (y, -x, z) - (1, 2, 3) for the user. Exact on small integers.
class TurnedUcs : public QxUserCoordinates {
public:
    // For example, world (4, 5, 6) becomes (5 - 1, -4 - 2, 6 - 3) = (4, -6, 3).
    Qx3DPoint worldToUcs(const Qx3DPoint& p) const override {
        return Qx3DPoint(p.y - 1.0, -p.x - 2.0, p.z - 3.0);
    }
    // The exact inverse of worldToUcs: (4, -6, 3) gives (-(-6 + 2), 4 + 1, 3 + 3) = (4, 5, 6). The
    // two must be changed together, or an apply would move coordinates nobody edited.
    Qx3DPoint ucsToWorld(const Qx3DPoint& p) const override {
        return Qx3DPoint(-(p.y + 2.0), p.x + 1.0, p.z + 3.0);
    }
};

// Plays the user: run lets the test's edit change the filled form, then presses OK or Cancel. Only
// a confirmed form that accept takes without a message counts as OK.
class ScriptedPropertyDialog : public QxMetaBallPropertyDialog {
public:
    bool run(QxMetaBallPropertyForm& form, QxDocumentServices&) override {
        ++runs;
        // Read before edit runs, because the script may clear the flag itself.
        shownRadiusVaries = form.radiusVaries;
        if (edit)
            edit(form);
        // With confirm false accept is not called at all. A message from accept ends the run as a
        // cancel; there is no second try.
        return confirm && form.accept().empty();
    }
    std::function<void(QxMetaBallPropertyForm&)> edit;
    bool confirm = true;
    int runs = 0;
    bool shownRadiusVaries = false;
};

// Makes document_ the active document for the length of a test and owns the balls, which point to
// the fixture's two materials.
class MetaBallPropertyFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = QxMaterial::getActiveDocument();
        QxMaterial::setActiveDocument(&document_);
        red_.setDiffuse(packRgbForTest(255, 0, 0));
        blue_.setDiffuse(packRgbForTest(0, 0, 255));
        // The document lists the addresses of fixture members, so the materials have to outlive
        // its use of them.
        document_.materials = {&red_, &blue_};
    }
    void TearDown() override {
        // The balls are destroyed while the document they were registered with is still the active
        // one; only then is the previous document put back.
        figures_.clear();
        QxMaterial::setActiveDocument(previous_);
    }

    // Red goes into the lowest byte: (255, 0, 0) packs to 0x0000FF and (0, 0, 255) to 0xFF0000.
    // Nothing is masked, so each part must lie in 0 to 255.
    static std::uint32_t packRgbForTest(int r, int g, int b) {
        return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
    }

    // A registered ball of influence radius r.
    QxMetaBallFigure* addBall(double r, const Qx3DPoint& centre, double weight = 1.0,
                              double softness = 1.0, QxMaterial* material = nullptr) {
        auto figure = std::make_unique<QxMetaBallFigure>();
        figure->setShape(
            new QxMetaBallElement({centre, r, weight, softness}, {255, 255, 255}, nullptr));
        figure->setMaterial(material ? material : &red_);
        // Registration comes last, so the document is handed an element that already has its shape
        // and material.
        figure->addToMetaSurface(&document_);
        figures_.push_back(std::move(figure));
        // The pointer does not own the ball. It survives later addBall calls, since a growing
        // vector moves only the unique_ptrs, and it ends with figures_.clear().
        return figures_.back().get();
    }

    // Keeps the order of the addBall calls, which matters because the form shows the values of the
    // first figure.
    std::vector<QxMetaBallFigure*> all() const {
        std::vector<QxMetaBallFigure*> out;
        for (const auto& f : figures_)
            out.push_back(f.get());
        return out;
    }

    FieldLogDocument document_;
    QxMaterial red_{u"red"};
    QxMaterial blue_{u"blue"};
    std::vector<std::unique_ptr<QxMetaBallFigure>> figures_;
    QxUserCoordinates world_;

private:
    QxDocumentServices* previous_ = nullptr;
};

TEST_F(MetaBallPropertyFormTest, FillShowsVisibleValuesOfTheFirstFigure) {
    // The stored softness 0.7 must show as 0.5. Together with the bar position 0 that is stored as
    // 0.4 in the edit test below, this fits shown = (stored - 0.4) / 0.6.
    QxMetaBallFigure* ball = addBall(2.0, Qx3DPoint(4, 5, 6), -1.5, 0.7, &blue_);
    auto warp = std::make_unique<QxMetaWarp>();
    warp->move = {1.0f, 0.0f, 0.0f};
    warp->setSize(2.0f, 2.0f, 2.0f);
    ball->setWarp(std::move(warp));

    QxMetaBallPropertyForm form;
    form.fill(all(), TurnedUcs());
    EXPECT_FLOAT_EQ(form.centre[0], 4.0f);  // world y - 1
    EXPECT_FLOAT_EQ(form.centre[1], -6.0f); // -world x - 2
    EXPECT_FLOAT_EQ(form.centre[2], 3.0f);
    // The form shows the visible radius, which is the influence radius 2.0 times ratio.
    EXPECT_FLOAT_EQ(form.radius, float(2.0 * ratio));
    EXPECT_FLOAT_EQ(form.weight, -1.5f);
    EXPECT_FLOAT_EQ(form.softness, 0.5f);
    EXPECT_EQ(form.scrollPosition(), 50);
    EXPECT_EQ(form.material, &blue_);
    EXPECT_EQ(form.colour, blue_.getDiffuse());
    ASSERT_NE(form.warp, nullptr);
    EXPECT_NE(form.warp.get(), ball->getWarp()); // a copy
    // A single figure has nothing to differ from, so no flag is set, and keepWarp stays false so
    // that applying hands over the form's warp.
    EXPECT_FALSE(form.radiusVaries || form.weightVaries || form.softnessVaries ||
                 form.materialVaries || form.keepWarp || form.centreLocked);
    EXPECT_TRUE(form.canEditWarp());
}

TEST_F(MetaBallPropertyFormTest, ThreeRadiiShowEmptyKeepEachOrTakeATypedValue) {
    addBall(1.0, Qx3DPoint(0, 0, 0));
    addBall(2.0, Qx3DPoint(0, 0, 0));
    addBall(3.0, Qx3DPoint(0, 0, 0));
    const std::vector<QxMetaBallFigure*> balls = all();

    QxMetaBallPropertyForm kept;
    kept.fill(balls, world_);
    EXPECT_TRUE(kept.radiusVaries);
    EXPECT_FALSE(kept.centreVaries[0] || kept.weightVaries || kept.softnessVaries);
    EXPECT_TRUE(kept.accept().empty()); // the empty radius is not checked
    // While radiusVaries is set, applyTo leaves each ball its own radius, although the form's
    // radius field holds just one number.
    for (QxMetaBallFigure* f : balls)
        kept.applyTo(*f, world_);
    EXPECT_DOUBLE_EQ(balls[0]->getElement()->getRadius(), 1.0);
    EXPECT_DOUBLE_EQ(balls[1]->getElement()->getRadius(), 2.0);
    EXPECT_DOUBLE_EQ(balls[2]->getElement()->getRadius(), 3.0);

    QxMetaBallPropertyForm typed;
    typed.fill(balls, world_);
    // Writing the value is not enough: the flag decides whether the field is applied, so whoever
    // edits a varying field must clear it as well.
    typed.radiusVaries = false; // the user typed into the field
    typed.radius = 0.5f;
    EXPECT_TRUE(typed.accept().empty());
    for (QxMetaBallFigure* f : balls) {
        typed.applyTo(*f, world_);
        // The typed 0.5 is a visible radius, so every ball gets the influence radius 0.5 / ratio.
        EXPECT_NEAR(f->getElement()->getRadius(), 0.5 / ratio, 1e-6);
    }
}

TEST_F(MetaBallPropertyFormTest, VariesFlagsFollowTheTolerance) {
    struct Case {
        const char* name;
        // The radius, weight and softness of the second ball; the first is always 1, 1, 1 at the
        // origin with the red material.
        double r2, w2, s2;
        Qx3DPoint c2;
        QxMaterial* m2;
        // The flags expected for these values. There is none for z, which is the same in every
        // case.
        bool radius, weight, softness, x, y, material;
    };
    // The middle row differs by 4e-5 in four values and still counts as equal, while a radius
    // difference of 1e-4 already varies. The last row leaves x alone and moves y, which shows that
    // each axis has its own flag.
    const Case cases[] = {
        {"equal", 1.0, 1.0, 1.0, Qx3DPoint(0, 0, 0), nullptr, false, false, false, false, false,
         false},
        {"within tolerance", 1.00004, 1.00004, 0.99996, Qx3DPoint(4e-5, 0, 0), nullptr, false,
         false, false, false, false, false},
        {"beyond", 1.0001, 0.5, 0.6, Qx3DPoint(0, 1, 0), &blue_, true, true, true, false, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // all() passes on everything in figures_, so the pair of the previous case has to go
        // first.
        figures_.clear();
        addBall(1.0, Qx3DPoint(0, 0, 0), 1.0, 1.0, &red_);
        // A null m2 stands for the first ball's red material, so only the last case varies in
        // material.
        addBall(c.r2, c.c2, c.w2, c.s2, c.m2 ? c.m2 : &red_);
        QxMetaBallPropertyForm form;
        form.fill(all(), world_);
        EXPECT_EQ(form.radiusVaries, c.radius);
        EXPECT_EQ(form.weightVaries, c.weight);
        EXPECT_EQ(form.softnessVaries, c.softness);
        EXPECT_EQ(form.centreVaries[0], c.x);
        EXPECT_EQ(form.centreVaries[1], c.y);
        EXPECT_FALSE(form.centreVaries[2]);
        EXPECT_EQ(form.materialVaries, c.material);
        // Two figures are enough to keep the warps, even when all their values agree.
        EXPECT_TRUE(form.keepWarp);
    }
}

TEST_F(MetaBallPropertyFormTest, SeveralFiguresDisableTheWarpAndKeepEachWarp) {
    QxMetaBallFigure* a = addBall(1.0, Qx3DPoint(0, 0, 0));
    QxMetaBallFigure* b = addBall(1.0, Qx3DPoint(3, 0, 0));
    auto warp = std::make_unique<QxMetaWarp>();
    warp->twist = {0.0f, 0.0f, 20.0f};
    const float diameter = float(2.0 * ratio);
    warp->setSize(diameter, diameter, diameter); // as the figure keeps it
    a->setWarp(std::move(warp));

    QxMetaBallPropertyForm form;
    form.fill(all(), world_);
    EXPECT_FALSE(form.canEditWarp());
    int runs = 0;
    // The callback would count a run and confirm. It must not be reached, because editWarp has to
    // respect canEditWarp by itself and not rely on a disabled button.
    form.editWarp([&](QxMetaWarpDialogValues&) { return ++runs, true; });
    EXPECT_EQ(runs, 0);
    ASSERT_NE(form.warp, nullptr); // the first figure's, not handed to the others
    // A real change to the weight makes sure that both balls are written, so the warps below
    // survive an actual apply.
    form.weightVaries = false;
    form.weight = 0.5f;
    ASSERT_TRUE(form.accept().empty());
    form.applyTo(*a, world_);
    form.applyTo(*b, world_);
    ASSERT_NE(a->getWarp(), nullptr);
    EXPECT_FLOAT_EQ(a->getWarp()->twist[2], 20.0f);
    EXPECT_FLOAT_EQ(a->getWarp()->size[0], diameter);
    // The form still holds a copy of the first ball's warp, and keepWarp is what stops applyTo
    // from giving it to the second.
    EXPECT_EQ(b->getWarp(), nullptr);
    EXPECT_DOUBLE_EQ(b->getElement()->getWeight(), 0.5);
}

TEST_F(MetaBallPropertyFormTest, WarpButtonCreatesOrDropsTheWarpOfOneFigure) {
    QxMetaBallFigure* ball = addBall(2.0, Qx3DPoint(0, 0, 0));
    QxMetaBallPropertyForm form;
    form.fill(all(), world_);
    ASSERT_TRUE(form.canEditWarp());

    QxMetaWarpDialogValues shown;
    form.editWarp([&](QxMetaWarpDialogValues& v) {
        // Copied before the edit, so shown holds what the dialog was offered for a ball that had
        // no warp yet.
        shown = v;
        v.move = {0.5f, 0.0f, 0.0f};
        // True means the warp dialog was confirmed.
        return true;
    });
    ASSERT_NE(form.warp, nullptr);
    // Influence radius 2.0 times ratio is the visible radius, and twice that is the diameter.
    const float diameter = float(2.0 * 2.0 * ratio);
    EXPECT_FLOAT_EQ(shown.size[0], diameter); // sized to the visible diameter
    EXPECT_FALSE(form.keepWarp);

    // OK with a new visible radius resizes the warp to its diameter.
    form.radius = 1.0f;
    // Besides checking, accept writes the size into the form's warp: visible radius 1.0 gives 2.0.
    // It therefore has to run before applyTo.
    ASSERT_TRUE(form.accept().empty());
    EXPECT_FLOAT_EQ(form.warp->size[0], 2.0f);
    form.applyTo(*ball, world_);
    ASSERT_NE(ball->getWarp(), nullptr);
    // The ball receives its own copy, so the later change to the form's warp does not reach it
    // before the next applyTo.
    EXPECT_NE(ball->getWarp(), form.warp.get());
    EXPECT_FLOAT_EQ(ball->getWarp()->move[0], 0.5f);
    // Figure and element must refer to the same warp object after every change.
    EXPECT_EQ(ball->getElement()->getWarp(), ball->getWarp());

    // Setting it back to neutral drops it, and the figure loses its warp.
    form.editWarp([](QxMetaWarpDialogValues& v) {
        // Only the move is reset. The warp still has a size, so a size alone does not keep it from
        // being neutral.
        v.move = {0.0f, 0.0f, 0.0f};
        return true;
    });
    EXPECT_EQ(form.warp, nullptr);
    form.applyTo(*ball, world_);
    EXPECT_EQ(ball->getWarp(), nullptr);
    EXPECT_EQ(ball->getElement()->getWarp(), nullptr);
}

TEST_F(MetaBallPropertyFormTest, SoftnessBarSteps) {
    struct Case {
        float start;
        QxScrollAction action;
        int track;
        int position;
    };
    // A line step is 1 and a page step 10, held within 0 to 100: 95 + 10 stops at 100 and 5 - 10
    // at 0. ThumbTrack takes the track value as the position, with 130 limited to 100, and Other
    // leaves the bar at 50.
    const Case cases[] = {
        {0.95f, QxScrollAction::PageRight, 0, 100},   {0.0f, QxScrollAction::LineLeft, 0, 0},
        {0.05f, QxScrollAction::PageLeft, 0, 0},      {0.5f, QxScrollAction::LineRight, 0, 51},
        {0.5f, QxScrollAction::PageLeft, 0, 40},      {0.5f, QxScrollAction::ThumbTrack, 42, 42},
        {0.5f, QxScrollAction::ThumbTrack, 130, 100}, {0.5f, QxScrollAction::Other, 0, 50},
    };
    for (const Case& c : cases) {
        QxMetaBallPropertyForm form;
        form.setSoftness(c.start);
        // Set beforehand to show that every action clears it, even Other, which does not move the
        // bar.
        form.softnessVaries = true;
        form.scroll(c.action, c.track);
        SCOPED_TRACE(c.start);
        EXPECT_EQ(form.scrollPosition(), c.position);
        EXPECT_FLOAT_EQ(form.softness, float(c.position) * 0.01f);
        EXPECT_FALSE(form.softnessVaries);
    }
}

TEST_F(MetaBallPropertyFormTest, OkRefusesAZeroRadius) {
    const std::u16string message = u"半径は0より大きな値を入力してください。";
    // The limit lies slightly above zero: 4e-5 is refused like 0 and -1, while 6e-5 below passes.
    for (float r : {0.0f, 4e-5f, -1.0f}) {
        QxMetaBallPropertyForm form;
        form.radius = r;
        EXPECT_TRUE(form.accept() == message) << r;
    }
    QxMetaBallPropertyForm form;
    form.radius = 6e-5f;
    EXPECT_TRUE(form.accept().empty());
}

TEST_F(MetaBallPropertyFormTest, PosedJointMemberLocksTheCentre) {
    struct Case {
        int kind;
        bool posed;
        bool locked;
    };
    // Both conditions are needed: kinds 0 and 5 do not lock even when posed, and kind 1 locks only
    // when posed.
    const Case cases[] = {{0, true, false}, {5, true, false}, {1, false, false}, {1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        figures_.clear();
        QxGroupNode node(u"joint", c.kind);
        node.isBone = c.posed;
        addBall(1.0, Qx3DPoint(0, 0, 0));
        QxMetaBallFigure* member = addBall(1.0, Qx3DPoint(1, 0, 0));
        // Only the second ball joins the node, so a single such member locks the centre for the
        // whole selection.
        member->setGroup(&node);
        QxMetaBallPropertyForm form;
        form.fill(all(), world_);
        EXPECT_EQ(form.centreLocked, c.locked);
        // The node ends with this pass but the ball lives on in figures_, so it must be detached
        // first.
        member->setGroup(nullptr);
    }
}

TEST_F(MetaBallPropertyFormTest, ApplyKeepsVaryingCoordinatesInTheUserSystem) {
    QxMetaBallFigure* a = addBall(1.0, Qx3DPoint(1, 2, 3));
    QxMetaBallFigure* b = addBall(1.0, Qx3DPoint(5, 2, 7));
    const TurnedUcs ucs;
    QxMetaBallPropertyForm form;
    form.fill(all(), ucs);
    // World x differs: user y varies; world z differs: user z varies.
    EXPECT_FALSE(form.centreVaries[0]);
    EXPECT_TRUE(form.centreVaries[1]);
    EXPECT_TRUE(form.centreVaries[2]);
    // Ball a is (1, -3, 0) for the user. With x set to 10 and its own y and z kept, (10, -3, 0)
    // goes back to world (1, 11, 3); ball b likewise ends at (5, 11, 7).
    form.centre[0] = 10.0f; // user x = world y - 1
    form.applyTo(*a, ucs);
    form.applyTo(*b, ucs);
    for (const auto& [f, x, z] : {std::tuple{a, 1.0, 3.0}, std::tuple{b, 5.0, 7.0}}) {
        const Qx3DPoint& c = f->getElement()->getCentrePoint();
        EXPECT_DOUBLE_EQ(c.x, x);
        EXPECT_DOUBLE_EQ(c.y, 11.0);
        EXPECT_DOUBLE_EQ(c.z, z);
        // The figure holds a centre of its own, which must follow the element's.
        EXPECT_DOUBLE_EQ(f->getCentre().y, 11.0);
    }
}

TEST_F(MetaBallPropertyFormTest, EditAttributesRecordsEachFigureUnderTheLock) {
    QxMetaBallFigure* a = addBall(1.0, Qx3DPoint(0, 0, 0), 1.0, 1.0, &red_);
    QxMetaBallFigure* b = addBall(2.0, Qx3DPoint(5, 0, 0), 1.0, 1.0, &blue_);
    // Setting up the balls may already have called the document, so the log starts afresh and
    // holds just the edit.
    document_.withdrawn = document_.added = 0;
    document_.lockedAtEveryCall = true;

    ScriptedPropertyDialog dialog;
    dialog.edit = [&](QxMetaBallPropertyForm& form) {
        form.weightVaries = false;
        form.weight = 2.0f;
        // The balls start with different materials; choosing one here gives it to both.
        form.setColourWithMaterial(blue_.getDiffuse(), &blue_);
        // Bar position 0 is not a stored softness of 0: the elements receive 0.4.
        form.scroll(QxScrollAction::ThumbTrack, 0);
    };
    QxCompoundUndoRecord record;
    ASSERT_TRUE(editMetaBallAttributes(all(), record, document_, dialog, world_));
    EXPECT_TRUE(dialog.shownRadiusVaries);
    EXPECT_EQ(record.getRecordCount(), 2u);
    // One withdrawal and one addition for each of the two balls.
    EXPECT_EQ(document_.withdrawn, 2);
    EXPECT_EQ(document_.added, 2);
    EXPECT_TRUE(document_.lockedAtEveryCall);
    // Every lock taken during the edit has been released again.
    EXPECT_EQ(document_.viewManager.lockDepth, 0);
    for (QxMetaBallFigure* f : {a, b}) {
        EXPECT_DOUBLE_EQ(f->getElement()->getWeight(), 2.0);
        EXPECT_DOUBLE_EQ(f->getElement()->getSoftness(), 0.4);
        EXPECT_EQ(f->getMaterial(), &blue_);
        // The element carries the material's colour as separate parts on a scale of 0 to 255.
        EXPECT_FLOAT_EQ(f->getElement()->blue, 255.0f);
        EXPECT_FLOAT_EQ(f->getElement()->red, 0.0f);
        EXPECT_FALSE(f->isSuspended());
    }
    // Radius and centre x varied and were not typed, so each ball keeps its own.
    EXPECT_DOUBLE_EQ(a->getElement()->getRadius(), 1.0);
    EXPECT_DOUBLE_EQ(b->getElement()->getRadius(), 2.0);
    EXPECT_DOUBLE_EQ(b->getElement()->getCentrePoint().x, 5.0);

    // Undo puts both back.
    record.undo();
    EXPECT_DOUBLE_EQ(a->getElement()->getWeight(), 1.0);
    EXPECT_EQ(a->getMaterial(), &red_);
    EXPECT_DOUBLE_EQ(b->getElement()->getSoftness(), 1.0);
}

TEST_F(MetaBallPropertyFormTest, CancelOrRefusedRadiusChangesNothing) {
    QxMetaBallFigure* a = addBall(1.0, Qx3DPoint(0, 0, 0));
    document_.withdrawn = document_.added = 0;
    // The first pass cancels; the second presses OK and is refused because of the zero radius.
    // Both must end alike, with the typed weight 3 staying in the form.
    for (bool confirm : {false, true}) {
        ScriptedPropertyDialog dialog;
        dialog.confirm = confirm;
        dialog.edit = [](QxMetaBallPropertyForm& form) {
            form.radius = 0.0f; // refused: the scripted dialog then cancels
            form.weight = 3.0f;
        };
        QxCompoundUndoRecord record;
        EXPECT_FALSE(editMetaBallAttributes(all(), record, document_, dialog, world_));
        EXPECT_EQ(record.getRecordCount(), 0u);
    }
    EXPECT_DOUBLE_EQ(a->getElement()->getWeight(), 1.0);
    EXPECT_EQ(document_.withdrawn + document_.added, 0);

    // Without an installed dialog the figure's own entry point does nothing.
    installedDialog<QxMetaBallPropertyDialog>() = nullptr;
    QxCompoundUndoRecord record;
    EXPECT_FALSE(QxMetaBallFigure::editAttributes(all(), record, document_));
    ScriptedPropertyDialog installed;
    installedDialog<QxMetaBallPropertyDialog>() = &installed;
    // This dialog has no edit, so an OK on unchanged values still counts as an applied edit.
    EXPECT_TRUE(QxMetaBallFigure::editAttributes(all(), record, document_));
    EXPECT_EQ(installed.runs, 1);
    // The slot points to a local dialog and has to be emptied before that goes out of scope, or
    // later tests would find a dangling pointer.
    installedDialog<QxMetaBallPropertyDialog>() = nullptr;
}

} // namespace
