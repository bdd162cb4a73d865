// The cone and cylinder attribute edits without controls, through a scripted
// dialog: the rows every kind shares (exact undo/redo, weight-only edits over
// several figures, posed joints, several figures and the warp, cancel, the
// drawing lock) run for both kinds; then each kind's own OK limit.

#include "metaball/QxMetaConePropertyForm.h"
#include "metaball/QxMetaCylinderPropertyForm.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaConeFigure.h"
#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaCylinderFigure.h"
#include "tests/figures/figure_test_support.h"
#include "tests/metaball/meta_test_constants.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using meta_test::ratio;

// Logs the field calls and whether the drawing lock was held at each.
class MetaConeCylinderFormFieldLogDocument : public CoreTestDocument {
public:
    void changeMetaSurface(const QxMetaElement*, int mode, const double*, const double*) override {
        (mode == 0 ? withdrawn : added) += 1;
        // One unlocked call turns the flag false until resetLog. It also stays true when no call
        // arrives at all, so it means something only together with the two counts.
        lockedAtEveryCall = lockedAtEveryCall && viewManager.lockDepth > 0;
    }
    void resetLog() {
        withdrawn = 0;
        added = 0;
        lockedAtEveryCall = true;
    }
    int withdrawn = 0;
    int added = 0;
    bool lockedAtEveryCall = true;
};

// Stands in for the user: the script edits the form, then OK is pressed, or cancel when confirm is
// false.
template <class Form> class MetaConeCylinderFormScriptedDialog : public QxMetaKindDialog<Form> {
public:
    bool run(Form& form, QxDocumentServices&) override {
        ++runs;
        if (edit)
            edit(form);
        // accept returns a text that is empty on success. With confirm false the && stops before
        // it, so a cancelled form is neither checked nor limited.
        return confirm && form.accept().empty();
    }
    std::function<void(Form&)> edit;
    bool confirm = true;
    int runs = 0;
};

struct ConeKind {
    using Figure = QxMetaConeFigure;
    using Form = QxMetaConePropertyForm;
    // The angles 10, 20, 30 and softness 0.7 are fixed, so two figures made here differ only in
    // what the caller passes. The three angles are nonzero and distinct, which makes a lost or
    // swapped one visible.
    static Figure* make(double radius, double height, double corner, double weight,
                        const Qx3DPoint& centre) {
        auto* f = new Figure();
        f->setShape(new QxMetaConeElement(
            QxMetaAxialShape{{centre, {10.0, 20.0, 30.0}, weight, 0.7}, radius, height, corner},
            {255, 255, 255}, nullptr));
        return f;
    }
    static bool edit(const std::vector<Figure*>& figures, QxCompoundUndoRecord& record,
                     QxDocumentServices& document, MetaConeCylinderFormScriptedDialog<Form>& dialog) {
        return editMetaConeAttributes(figures, record, document, dialog, identity());
    }
    // Built on first use and kept until the program ends, so the returned reference stays valid;
    // CylinderKind uses the same object.
    static const QxUserCoordinates& identity() {
        static const QxUserCoordinates ucs;
        return ucs;
    }
};

struct CylinderKind {
    using Figure = QxMetaCylinderFigure;
    using Form = QxMetaCylinderPropertyForm;
    static Figure* make(double radius, double height, double corner, double weight,
                        const Qx3DPoint& centre) {
        auto* f = new Figure();
        f->setShape(new QxMetaCylinderElement(
            QxMetaAxialShape{{centre, {10.0, 20.0, 30.0}, weight, 0.7}, radius, height, corner},
            true, false, {255, 255, 255}, nullptr));
        return f;
    }
    static bool edit(const std::vector<Figure*>& figures, QxCompoundUndoRecord& record,
                     QxDocumentServices& document, MetaConeCylinderFormScriptedDialog<Form>& dialog) {
        return editMetaCylinderAttributes(figures, record, document, dialog, ConeKind::identity());
    }
};

// Everything an edit may change, exactly.
template <class Figure> std::vector<double> metaConeCylinderFormStateOf(const Figure& f) {
    // Sizes, one angle and one centre coordinate are read from the figure and again from its
    // element, so a restore that reaches only one of the two shows up. The values -1 and 7 stand
    // for no warp and no material, which keeps the vector at one length and comparable with ==.
    const auto& e = *f.getElement();
    return {f.getCentre().x,
            f.getCentre().y,
            f.getCentre().z,
            f.getAngleX(),
            f.getAngleY(),
            f.getAngleZ(),
            f.getRadius(),
            f.getHeight(),
            f.getCorner(),
            e.getRadius(),
            e.getHeight(),
            e.getCorner(),
            e.getAngleY(),
            e.getCentrePoint().z,
            e.getWeight(),
            e.getSoftness(),
            double(e.red),
            double(f.isSelected()),
            f.getWarp() ? double(f.getWarp()->move[0]) : -1.0,
            double(f.getMaterial() != nullptr ? f.getMaterial()->getDiffuse() : 7u)};
}

template <class Kind> class MetaKindDialogConeCylinder : public ::testing::Test {
protected:
    using Figure = typename Kind::Figure;
    using Form = typename Kind::Form;

    void SetUp() override {
        previous_ = QxMaterial::getActiveDocument();
        QxMaterial::setActiveDocument(&document_);
        red_.setDiffuse(0x0000ffu);
        blue_.setDiffuse(0xff0000u);
        document_.materials = {&red_, &blue_};
    }
    void TearDown() override {
        // Each element leaves the field while its figure still exists; then the figures are
        // deleted, and only after that is the active document switched back.
        for (auto& f : figures_)
            f->removeFromMetaSurface(&document_);
        figures_.clear();
        QxMaterial::setActiveDocument(previous_);
    }

    // figures_ owns the figure. The returned pointer stays valid while more are added, since the
    // vector moves only the unique_ptrs, and it ends with figures_.clear().
    Figure* add(double radius, double height, double corner, double weight = 1.0,
                const Qx3DPoint& centre = Qx3DPoint(1, 2, 3)) {
        figures_.emplace_back(Kind::make(radius, height, corner, weight, centre));
        Figure* f = figures_.back().get();
        f->setMaterial(&red_);
        f->addToMetaSurface(&document_);
        return f;
    }
    std::vector<Figure*> all() const {
        std::vector<Figure*> out;
        for (const auto& f : figures_)
            out.push_back(f.get());
        return out;
    }

    // Members are destroyed in reverse order, so figures_, declared last, goes before the
    // materials and the document its figures point to.
    MetaConeCylinderFormFieldLogDocument document_;
    QxMaterial red_{u"red"};
    QxMaterial blue_{u"blue"};
    QxDocumentServices* previous_ = nullptr;
    std::vector<std::unique_ptr<Figure>> figures_;
};

using Kinds = ::testing::Types<ConeKind, CylinderKind>;
TYPED_TEST_SUITE(MetaKindDialogConeCylinder, Kinds);

TYPED_TEST(MetaKindDialogConeCylinder, AttributeUndoThenRedoIsExact) {
    auto* f = this->add(3.0, 8.0, 1.0, 1.5);
    auto warp = std::make_unique<QxMetaWarp>();
    warp->move = {0.5f, 0.0f, 0.0f};
    f->setWarp(std::move(warp));
    const std::vector<double> before = metaConeCylinderFormStateOf(*f);
    MetaConeCylinderFormScriptedDialog<typename TypeParam::Form> dialog;
    dialog.edit = [&](auto& form) {
        form.centre[0] = 7.0f;
        form.angles[1] = -15.0f;
        form.visibleRadius = 2.0f;
        form.visibleHeight = 5.0f;
        form.roundingRadius = 0.5f;
        form.weight = -2.0f;
        // The figure starts at softness 0.7 = 0.4 + 0.6 * 0.5. One page to the left is expected to
        // give 0.4 + 0.6 * 0.4 = 0.64, that is 0.1 less in the factor.
        form.scroll(QxScrollAction::PageLeft);
        form.setMaterial(&this->blue_);
        form.warp.reset();
    };
    QxCompoundUndoRecord record;
    this->document_.resetLog();
    ASSERT_TRUE(TypeParam::edit(this->all(), record, this->document_, dialog));
    ASSERT_EQ(record.getRecordCount(), 1u);
    // Size, place, weight, material and warp all change, yet the element leaves and rejoins the
    // field just once.
    EXPECT_EQ(this->document_.withdrawn, 1);
    EXPECT_EQ(this->document_.added, 1);
    EXPECT_TRUE(this->document_.lockedAtEveryCall);
    EXPECT_EQ(this->document_.viewManager.lockDepth, 0);
    EXPECT_NEAR(f->getCentre().x, 7.0, 1e-6);
    // The form holds the shown rounding radius while the figure stores the corner, with rounding
    // radius = ratio * corner; a rounding radius of 0.5 is therefore stored as 0.5 / ratio.
    EXPECT_NEAR(f->getCorner(), 0.5 / ratio, 1e-6);
    EXPECT_NEAR(f->getVisibleRadius(), 2.0, 1e-6);
    EXPECT_NEAR(f->getVisibleHeight(), 5.0, 1e-6);
    EXPECT_EQ(f->getElement()->getWeight(), -2.0);
    EXPECT_NEAR(f->getElement()->getSoftness(), 0.4 + 0.6 * 0.4, 1e-6);
    EXPECT_EQ(f->getMaterial(), &this->blue_);
    EXPECT_EQ(f->getWarp(), nullptr);
    const std::vector<double> after = metaConeCylinderFormStateOf(*f);
    // The second round shows that the record can be used again after a full undo and redo. The
    // vectors are compared with ==, so a value recomputed with a rounding error would fail.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(record.undo());
        EXPECT_EQ(metaConeCylinderFormStateOf(*f), before) << round;
        ASSERT_TRUE(record.redo());
        EXPECT_EQ(metaConeCylinderFormStateOf(*f), after) << round;
    }
}

TYPED_TEST(MetaKindDialogConeCylinder, WeightOnlyEditOverTwoFiguresKeepsGeometry) {
    auto* a = this->add(3.0, 8.0, 1.0, 1.0, Qx3DPoint(1, 2, 3));
    auto* b = this->add(2.5, 6.0, 0.7, 1.0, Qx3DPoint(-4, 0.5, 2));
    a->setWarp(std::make_unique<QxMetaWarp>());
    std::vector<double> before[2] = {metaConeCylinderFormStateOf(*a), metaConeCylinderFormStateOf(*b)};
    MetaConeCylinderFormScriptedDialog<typename TypeParam::Form> dialog;
    // Both flags start false and are set inside the script, so the checks below also fail if the
    // dialog never ran.
    bool radiusVaries = false;
    bool centreVaries = false;
    dialog.edit = [&](auto& form) {
        radiusVaries = form.visibleRadiusVaries && form.roundingRadiusVaries;
        centreVaries = form.centreVaries[0];
        EXPECT_FALSE(form.canEditWarp());
        form.weight = 3.0f;
        form.weightVaries = false;
    };
    QxCompoundUndoRecord record;
    this->document_.resetLog();
    ASSERT_TRUE(TypeParam::edit(this->all(), record, this->document_, dialog));
    EXPECT_TRUE(this->document_.lockedAtEveryCall);
    EXPECT_TRUE(radiusVaries);
    EXPECT_TRUE(centreVaries);
    EXPECT_EQ(record.getRecordCount(), 2u);
    EXPECT_EQ(this->document_.withdrawn, this->document_.added);
    // With the weight set back to 1 by hand, the rest of the state must equal the old state
    // exactly. A corner of 0.7 that had passed through a float would already differ.
    for (auto* f : {a, b}) {
        EXPECT_EQ(f->getElement()->getWeight(), 3.0);
        f->getElement()->setWeight(1.0);
    }
    EXPECT_EQ(metaConeCylinderFormStateOf(*a), before[0]);
    EXPECT_EQ(metaConeCylinderFormStateOf(*b), before[1]);
    // Several figures: "変形..." disabled and every warp kept.
    EXPECT_NE(a->getWarp(), nullptr);
    EXPECT_EQ(b->getWarp(), nullptr);
}

// The centre is locked only for a member of a kind 1 group with isBone set. Either condition alone
// is not enough: {1, false} and {0, true} both leave it free.
TYPED_TEST(MetaKindDialogConeCylinder, PosedJointMemberLocksTheCentre) {
    const struct {
        int kind;
        bool posed;
        bool locked;
    } cases[] = {{1, true, true}, {1, false, false}, {0, true, false}, {5, true, false}};
    for (const auto& c : cases) {
        auto* f = this->add(3.0, 8.0, 1.0);
        QxGroupNode node(u"joint", c.kind);
        node.isBone = c.posed;
        f->setGroup(&node);
        typename TypeParam::Form form;
        // The lock is decided while the form is filled, so no dialog or edit is needed.
        form.fill(this->all(), ConeKind::identity());
        EXPECT_EQ(form.centreLocked, c.locked) << c.kind << " " << c.posed;
        // node lives only for this pass of the loop, so the figure lets go of it first. Clearing
        // figures_ below leaves the next case with a single figure.
        f->setGroup(nullptr);
        f->removeFromMetaSurface(&this->document_);
        this->figures_.clear();
    }
}

TYPED_TEST(MetaKindDialogConeCylinder, CancelChangesNothingButTheShownMaterial) {
    auto* f = this->add(3.0, 8.0, 1.0);
    const std::vector<double> before = metaConeCylinderFormStateOf(*f);
    MetaConeCylinderFormScriptedDialog<typename TypeParam::Form> dialog;
    dialog.confirm = false;
    dialog.edit = [&](auto& form) {
        form.weight = 9.0f;
        f->setMaterial(&this->blue_); // a dialog showing another material
    };
    QxCompoundUndoRecord record;
    EXPECT_FALSE(TypeParam::edit(this->all(), record, this->document_, dialog));
    EXPECT_EQ(record.getRecordCount(), 0u);
    // The script changed the figure's own material, not just the form, so cancelling has to put
    // red back.
    EXPECT_EQ(f->getMaterial(), &this->red_);
    EXPECT_EQ(metaConeCylinderFormStateOf(*f), before);
}

} // namespace

TEST(MetaConePropertyForm, RoundingRadiusAboveTheVisibleRadiusIsLimited) {
    QxMetaConePropertyForm form;
    form.visibleRadius = 1.5f;
    form.visibleHeight = 8.0f;
    // The limit is the smaller of the visible radius and half the visible height: min(1.5, 8 / 2)
    // = 1.5 here, and min(1.5, 2 / 2) = 1 once the height is lowered.
    form.roundingRadius = 2.5f;
    EXPECT_TRUE(form.accept().empty());
    EXPECT_EQ(form.roundingRadius, 1.5f);
    form.visibleHeight = 2.0f;
    form.roundingRadius = 2.5f;
    form.accept();
    EXPECT_EQ(form.roundingRadius, 1.0f);
    // The warp is sized to the shown cone.
    form.warp = std::make_unique<QxMetaWarp>();
    form.warp->move = {1.0f, 0.0f, 0.0f};
    float x = 0, y = 0, z = 0;
    // x is the visible diameter, 2 * 1.5 = 3, and z is the visible height, lowered to 2 above.
    form.warpSize(x, y, z);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(z, 2.0f);
}

TEST(MetaCylinderPropertyForm, ShownCornerFiveRadiusThreeHeightFourAppliesTwo) {
    MetaConeCylinderFormFieldLogDocument document;
    QxMaterial::setActiveDocument(&document);
    QxMetaCylinderFigure figure;
    figure.setShape(new QxMetaCylinderElement(
        QxMetaAxialShape{{Qx3DPoint(0, 0, 0), {0, 0, 0}, 1.0, 1.0}, 4.0, 6.0, 1.0}, true, true,
        {255, 255, 255}, nullptr));
    MetaConeCylinderFormScriptedDialog<QxMetaCylinderPropertyForm> dialog;
    bool capsShown = false;
    dialog.edit = [&](QxMetaCylinderPropertyForm& form) {
        capsShown = form.capTop && form.capBottom;
        // Too large for the new size: min(3, 4 / 2) = 2 is what gets applied, while the visible
        // radius and height stay as entered.
        form.roundingRadius = 5.0f;
        form.visibleRadius = 3.0f;
        form.visibleHeight = 4.0f;
        form.capBottom = false;
    };
    QxCompoundUndoRecord record;
    ASSERT_TRUE(
        editMetaCylinderAttributes({&figure}, record, document, dialog, ConeKind::identity()));
    EXPECT_TRUE(capsShown);
    EXPECT_NEAR(figure.getRoundingRadius(), 2.0, 1e-6);
    EXPECT_NEAR(figure.getVisibleRadius(), 3.0, 1e-6);
    EXPECT_NEAR(figure.getVisibleHeight(), 4.0, 1e-6);
    EXPECT_TRUE(figure.getElement()->hasCapTop());
    EXPECT_FALSE(figure.getElement()->hasCapBottom());
    // The corner is checked without a tolerance: undo has to give back the stored 1, not a value
    // worked out from the shown rounding radius.
    ASSERT_TRUE(record.undo());
    EXPECT_TRUE(figure.getElement()->hasCapBottom());
    EXPECT_EQ(figure.getCorner(), 1.0);
    QxMaterial::setActiveDocument(nullptr);
}
