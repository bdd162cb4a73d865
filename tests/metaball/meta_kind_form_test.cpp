// What every metaball kind's attribute edit does the same way, run over the
// box, pyramid, segment, torus and ellipsoid: undo and redo of an edit, an edit
// of the weight alone, a posed-joint member, several figures keeping their
// warps, cancel, and the shared softness bar and material rules.

#include "figures/groups/QxGroupNode.h"
#include "geometry/Qx3DSegment.h"
#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaBoxPropertyForm.h"
#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaEllipsoidFigure.h"
#include "metaball/QxMetaEllipsoidPropertyForm.h"
#include "metaball/QxMetaLineElement.h"
#include "metaball/QxMetaLineFigure.h"
#include "metaball/QxMetaLinePropertyForm.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaPyramidFigure.h"
#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaTorusFigure.h"
#include "metaball/QxMetaTorusPropertyForm.h"
#include "tests/metaball/meta_kind_form_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Each kind: how to make a figure (i varies its geometry), its geometry as
// numbers, an edit of every geometric value and the kind's edit function.
template <class KindFigure, class KindForm> struct EditedKind {
    using Figure = KindFigure;
    using Form = KindForm;
    using EditFunction = bool (*)(const std::vector<Figure*>&, QxCompoundUndoRecord&,
                                  QxDocumentServices&, QxMetaKindDialog<Form>&,
                                  const QxUserCoordinates&);

    // A figure of the kind with the element as its shape.
    static std::unique_ptr<Figure> adopt(Qx3DFigure* element) {
        // Taking the base class pointer lets one function serve the element types of all five
        // kinds.
        auto f = std::make_unique<Figure>();
        f->setShape(element);
        return f;
    }
};

struct BoxKind : EditedKind<QxMetaBoxFigure, QxMetaBoxPropertyForm> {
    static constexpr EditFunction edit = &editMetaBoxAttributes;
    // Index i moves the centre's x, the x angle, the first width and the corner: figure 0 has
    // width 4 and corner 1, figure 1 has width 5 and corner 1.5. The rest is equal, so a form
    // filled from two figures meets both varying and common values.
    static std::unique_ptr<Figure> make(int i) {
        return adopt(new QxMetaBoxElement(
            QxMetaBlockShape{{Qx3DPoint(1.0 + i, 2, 3), {10.0 * i, 0.0, 0.0}, 1.0, 0.7},
                             {4.0 + i, 6.0, 8.0},
                             1.0 + 0.5 * i},
            {255, 255, 255}, nullptr));
    }
    // Reads the figure's values and some of its element's, so a change that reaches only one of
    // the two shows up in a comparison.
    static std::vector<double> geometry(const Figure& f) {
        const auto& e = *f.getElement();
        return {f.getCentre().x, f.getCentre().y, f.getCentre().z,     f.getAngleX(), f.getAngleY(),
                f.getAngleZ(),   f.getWidthX(),   f.getWidthY(),       f.getWidthZ(), f.getCorner(),
                e.getWidthX(),   e.getCorner(),   e.getCentrePoint().x};
    }
    // Each flag cleared here marks a value as typed over a varying one. In the turned user system
    // y comes from the world's x, which make varies, hence centreVaries[1]. A typed y of 7 is a
    // world x of -(7 + 2) = -9.
    static void editGeometry(Form& form) {
        form.centre[1] = 7.0f;
        form.centreVaries[1] = false;
        form.angles[2] = 30.0f;
        form.width[0] = 5.0f;
        form.widthVaries[0] = false;
        form.corner = 0.25f;
        form.cornerVaries = false;
    }
};

// The pyramid shares the box's form type but has its own edit function, so the two differ here in
// the figures they make and the values they read back.
struct PyramidKind : EditedKind<QxMetaPyramidFigure, QxMetaBoxPropertyForm> {
    static constexpr EditFunction edit = &editMetaPyramidAttributes;
    static std::unique_ptr<Figure> make(int i) {
        return adopt(new QxMetaPyramidElement(
            QxMetaBlockShape{{Qx3DPoint(0, 1.0 + i, 0), {0.0, 5.0 * i, 0.0}, 1.0, 0.7},
                             {4.0 + i, 2.0, 6.0},
                             0.5 + 0.25 * i},
            {255, 255, 255}, nullptr));
    }
    static std::vector<double> geometry(const Figure& f) {
        return {f.getCentre().x,
                f.getCentre().y,
                f.getCentre().z,
                f.getAngleX(),
                f.getAngleY(),
                f.getAngleZ(),
                f.getBottomWidth(),
                f.getBottomHeight(),
                f.getHeight(),
                f.getCorner(),
                f.getElement()->getCorner()};
    }
    // Possible because both kinds name the same Form type; a separate pyramid form would need its
    // own edit here.
    static void editGeometry(Form& form) { BoxKind::editGeometry(form); }
};

struct LineKind : EditedKind<QxMetaLineFigure, QxMetaLinePropertyForm> {
    static constexpr EditFunction edit = &editMetaLineAttributes;
    // Index i shifts both ends along x and widens the start, so the segment keeps its length and
    // direction from figure to figure.
    static std::unique_ptr<Figure> make(int i) {
        return adopt(
            new QxMetaLineElement({Qx3DPoint(i, 0, 0), Qx3DPoint(i, 5, 1), 2.0 + i, 1.0, 1.0, 0.7},
                                  {255, 255, 255}, nullptr));
    }
    static std::vector<double> geometry(const Figure& f) {
        const auto& e = *f.getElement();
        return {f.getStart().x,     f.getStart().y,     f.getEnd().y,
                f.getEnd().z,       f.getStartRadius(), f.getEndRadius(),
                e.getRadiusStart(), e.getRadiusEnd(),   e.getEnd().y};
    }
    // The form has no separate start field in use here: the segment is edited through centre, end
    // and the two radii. In the turned system a typed end z of 4 is a world z of 7.
    static void editGeometry(Form& form) {
        form.centre[0] = -1.0f;
        form.centreVaries[0] = false;
        form.end[2] = 4.0f;
        form.radius[1] = 0.75f;
    }
};

struct TorusKind : EditedKind<QxMetaTorusFigure, QxMetaTorusPropertyForm> {
    static constexpr EditFunction edit = &editMetaTorusAttributes;
    // Index i varies the centre's z, the y angle and the outer radius; the inner radius is 1 for
    // all of them, so the form has one value to show for it.
    static std::unique_ptr<Figure> make(int i) {
        return adopt(new QxMetaTorusElement(
            QxMetaTorusShape{{Qx3DPoint(0, 0, i), {0.0, 20.0 * i, 0.0}, 1.0, 0.7}, 3.0 + i, 1.0},
            {255, 255, 255}, nullptr));
    }
    static std::vector<double> geometry(const Figure& f) {
        const auto& e = *f.getElement();
        return {f.getCentre().x,    f.getCentre().z,    f.getAngleY(),      f.getAngleZ(),
                f.getOuterRadius(), f.getInnerRadius(), e.getOuterRadius(), e.getInnerRadius()};
    }
    static void editGeometry(Form& form) {
        form.centre[0] = 2.0f;
        form.angles[0] = 45.0f;
        form.angleVaries[0] = false;
        form.inner = 1.25f;
        form.innerVaries = false;
    }
};

struct EllipsoidKind : EditedKind<QxMetaEllipsoidFigure, QxMetaEllipsoidPropertyForm> {
    static constexpr EditFunction edit = &editMetaEllipsoidAttributes;
    // The second exponent is 2 for figure 0 and 4 for figure 1, while the first and third stay at
    // 2 and 4, so exponents too come both varying and common.
    static std::unique_ptr<Figure> make(int i) {
        return adopt(new QxMetaEllipsoidElement(
            QxMetaEllipsoidShape{{Qx3DPoint(i, 0, 1), {0.0, 0.0, 15.0 * i}, 1.0, 0.7},
                                 {2.0 + i, 1.5, 1.0},
                                 {2, std::uint32_t(2 + 2 * i), 4}},
            {255, 255, 255}, nullptr));
    }
    static std::vector<double> geometry(const Figure& f) {
        const auto& e = *f.getElement();
        return {f.getCentre().x, f.getCentre().z,          f.getAngleZ(),
                f.getRadius(0),  f.getRadius(1),           e.getRadius(0),
                e.getRadius(2),  double(e.getExponent(1)), double(e.getExponent(2))};
    }
    // Radii and exponents are typed as the form shows them, not as the element stores them: the
    // form shows a visible radius, and a stored exponent of 2 as 0.
    static void editGeometry(Form& form) {
        form.centre[2] = 2.0f;
        form.angles[2] = 45.0f;
        form.angleVaries[2] = false;
        form.radius[0] = 1.0f;
        form.radiusVaries[0] = false;
        form.exponent[1] = 6.0f;
        form.exponentVaries[1] = false;
    }
};

// The base class depends on Kind, so the tests have to reach the members below through this->.
template <class Kind> class MetaKindFormTest : public ::testing::Test {
protected:
    using Figure = typename Kind::Figure;
    using Form = typename Kind::Form;

    void SetUp() override {
        QxMaterial::setActiveDocument(&doc);
        red.setDiffuse(packKindRgb(255, 0, 0));
        blue.setDiffuse(packKindRgb(0, 0, 255));
        doc.materials = {&red, &blue};
        // The document's destructor deletes each listed material that is not in owned. Red and
        // blue are members of the fixture and must be in it. By then they are already destroyed,
        // which is fine as the destructor only compares their addresses.
        doc.owned = doc.materials;
    }
    void TearDown() override {
        // The figures go while the document they were registered with is still the active one.
        figures.clear();
        QxMaterial::setActiveDocument(nullptr);
    }

    // Registered figures 0 .. n-1 (each of another geometry), red.
    std::vector<Figure*> add(int n) {
        // Numbering goes on from the figures already held, so the indices start at 0 only after
        // figures is empty. The result lists all figures, not just the new ones.
        for (int i = 0; i < n; ++i) {
            figures.push_back(Kind::make(int(figures.size())));
            figures.back()->setMaterial(&red);
            figures.back()->addToMetaSurface(&doc);
        }
        // Registration can reach the document's log too; the counts a test reads should hold the
        // edit alone.
        resetLog();
        return rawFigures(figures);
    }
    void resetLog() {
        // The lock flag is and-ed at each call and never rises by itself, so one unlocked call
        // during set-up would spoil it for the test.
        doc.withdrawn = doc.added = doc.modified = 0;
        doc.lockedAtEveryCall = true;
    }

    // Geometry plus the shared values.
    static std::vector<double> state(const Figure& f) {
        // A warp is reduced to its first move value, with -1 for none. The warps in these tests
        // move by 1 or 2, so no warp can be taken for a missing one.
        std::vector<double> s = Kind::geometry(f);
        const auto& e = *f.getElement();
        s.insert(s.end(), {e.getWeight(), e.getSoftness(), double(e.red), double(e.blue),
                           f.getWarp() ? double(f.getWarp()->move[0]) : -1.0});
        return s;
    }

    // Members are destroyed in reverse order, so the document and the materials outlive the
    // figures that point to them.
    KindFormDocument doc;
    QxMaterial red{u"red"};
    QxMaterial blue{u"blue"};
    std::vector<std::unique_ptr<Figure>> figures;
    TurnedKindUcs turned;
};

using MetaKindFormKinds =
    ::testing::Types<BoxKind, PyramidKind, LineKind, TorusKind, EllipsoidKind>;
// Each TYPED_TEST below runs once per kind, with the kind as TypeParam.
TYPED_TEST_SUITE(MetaKindFormTest, MetaKindFormKinds);

TYPED_TEST(MetaKindFormTest, UndoThenRedoIsAnExactRoundTrip) {
    using Form = typename TypeParam::Form;
    auto all = this->add(1);
    auto& f = *all.front();
    auto warp = std::make_unique<QxMetaWarp>();
    warp->move = {1.0f, 0.0f, 0.0f};
    warp->setSize(2.0f, 2.0f, 2.0f);
    // Set before the first snapshot, so that undo has a warp to bring back after the edit removes
    // it.
    f.setWarp(std::move(warp));
    const std::vector<double> before = this->state(f);

    ScriptedKindDialog<Form> dialog;
    dialog.edit = [&](Form& form, QxDocumentServices&) {
        TypeParam::editGeometry(form);
        form.weight = -2.0f;
        // A stored softness s is shown as (s - 0.4) / 0.6. The figure's 0.7 shows as 0.5, a page
        // left makes it 0.4, and that is stored as 0.4 + 0.6 * 0.4 = 0.64.
        form.scroll(QxScrollAction::PageLeft);
        form.setColourWithMaterial(this->blue.getDiffuse(), &this->blue);
        form.warp.reset(); // "変形..." removed the warp
        // A null warp counts as a removal only with keepWarp off; otherwise the figure's own warp
        // stays.
        form.keepWarp = false;
    };
    QxCompoundUndoRecord record;
    ASSERT_TRUE(TypeParam::edit(all, record, this->doc, dialog, this->turned));
    const std::vector<double> after = this->state(f);
    // Without a visible change the undo and redo checks below would pass on an edit that did
    // nothing.
    EXPECT_NE(after, before);
    EXPECT_EQ(f.getWarp(), nullptr);
    EXPECT_EQ(f.getMaterial(), &this->blue);
    EXPECT_DOUBLE_EQ(f.getElement()->getWeight(), -2.0);
    EXPECT_NEAR(f.getElement()->getSoftness(), 0.4 + 0.6 * 0.4,
                1e-6); // shown 0.5, page left

    // Compared exactly, though the form works in floats: undo has to put back the stored doubles
    // rather than convert shown values back. The second undo shows that redo leaves the record
    // usable.
    record.undo();
    EXPECT_EQ(this->state(f), before);
    EXPECT_EQ(f.getMaterial(), &this->red);
    record.redo();
    EXPECT_EQ(this->state(f), after);
    record.undo();
    EXPECT_EQ(this->state(f), before);
}

TYPED_TEST(MetaKindFormTest, WeightOnlyEditKeepsEachFiguresGeometryUnderTheLock) {
    using Form = typename TypeParam::Form;
    // Two figures of different geometry, and a copy of the first whose
    // values are all shown (nothing varies between it and the first).
    for (bool sameGeometry : {false, true}) {
        SCOPED_TRACE(sameGeometry);
        this->figures.clear();
        auto all = this->add(2);
        if (sameGeometry) {
            // The second figure is replaced by one made with index 0, the same geometry as the
            // first. Assigning destroys the old figure, so the pointers in all are stale until
            // they are gathered again below.
            this->figures[1] = TypeParam::make(0);
            this->figures[1]->setMaterial(&this->red);
            this->figures[1]->addToMetaSurface(&this->doc);
            all = rawFigures(this->figures);
        }
        // Replacing and registering the second figure may have been logged, so the log is cleared
        // once more just before the edit.
        this->resetLog();
        std::vector<std::vector<double>> geometry;
        for (auto* f : all)
            geometry.push_back(TypeParam::geometry(*f));

        ScriptedKindDialog<Form> dialog;
        dialog.edit = [](Form& form, QxDocumentServices&) { form.weight = 3.0f; };
        QxCompoundUndoRecord record;
        ASSERT_TRUE(TypeParam::edit(all, record, this->doc, dialog, this->turned));
        EXPECT_EQ(record.getRecordCount(), 2u);
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Exact equality, in a turned user system and with float fields: a value the user did
            // not touch must keep its own double and not the rounded one on show.
            EXPECT_EQ(TypeParam::geometry(*all[i]), geometry[i]);
            EXPECT_DOUBLE_EQ(all[i]->getElement()->getWeight(), 3.0);
            EXPECT_FALSE(all[i]->isSuspended());
        }
        EXPECT_TRUE(this->doc.lockedAtEveryCall);
        // One withdrawal and one addition per figure, but a single modified mark for the whole
        // edit. The lock depth must be back at zero by then.
        EXPECT_EQ(this->doc.withdrawn, 2);
        EXPECT_EQ(this->doc.added, 2);
        EXPECT_EQ(this->doc.viewManager.lockDepth, 0);
        EXPECT_EQ(this->doc.modified, 1);
    }
}

TYPED_TEST(MetaKindFormTest, PosedJointMemberLocksTheCentre) {
    using Form = typename TypeParam::Form;
    struct Case {
        int kind;
        bool posed;
        bool locked;
    };
    // Of these only kind 2 with isBone set locks the centre. Kinds 0 and 5 leave it free even with
    // isBone set, and kind 1 is tried without it.
    const Case cases[] = {{0, true, false}, {5, true, false}, {1, false, false}, {2, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        this->figures.clear();
        auto all = this->add(2);
        QxGroupNode node(u"joint", c.kind);
        node.isBone = c.posed;
        // Only the second figure joins the group, so one such member is enough to lock the centre
        // for the whole selection.
        all[1]->setGroup(&node);
        Form form;
        form.fill(all, this->turned);
        EXPECT_EQ(form.centreLocked, c.locked);
        // The node is local to this pass of the loop, so the figure has to let go of it before the
        // node is destroyed.
        all[1]->setGroup(nullptr);
    }
}

TYPED_TEST(MetaKindFormTest, SeveralFiguresKeepTheirWarps) {
    using Form = typename TypeParam::Form;
    auto all = this->add(2);
    for (int i = 0; i < 2; ++i) {
        auto warp = std::make_unique<QxMetaWarp>();
        warp->move = {float(i + 1), 0.0f, 0.0f};
        warp->setSize(2.0f, 2.0f, 2.0f);
        all[i]->setWarp(std::move(warp));
    }
    // The segment's end setters refit its warp to the ends: compare values.
    const QxMetaWarp warps[2] = {*all[0]->getWarp(), *all[1]->getWarp()};

    ScriptedKindDialog<Form> dialog;
    // Starts as true, so the check after the edit also fails if the dialog's callback never ran.
    bool warpEnabled = true;
    dialog.edit = [&](Form& form, QxDocumentServices&) {
        warpEnabled = form.canEditWarp();
        // A disabled "変形..." runs nothing.
        form.editWarp([](QxMetaWarpDialogValues&) { return true; });
        form.weight = 2.0f;
    };
    QxCompoundUndoRecord record;
    ASSERT_TRUE(TypeParam::edit(all, record, this->doc, dialog, this->turned));
    EXPECT_FALSE(warpEnabled);
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(all[i]->getWarp(), nullptr);
        EXPECT_EQ(all[i]->getWarp()->move, warps[i].move);
        EXPECT_FLOAT_EQ(all[i]->getWarp()->move[0], float(i + 1));
    }
}

TYPED_TEST(MetaKindFormTest, CancelKeepsFiguresAndAMaterialMadeByTheColourButton) {
    using Form = typename TypeParam::Form;
    auto all = this->add(2);
    const auto before = this->state(*all[0]);
    ScriptedKindDialog<Form> dialog;
    dialog.confirm = false;
    dialog.edit = [&](Form& form, QxDocumentServices& document) {
        TypeParam::editGeometry(form);
        const std::uint32_t green = packKindRgb(0, 255, 0);
        // No green material is listed yet, so this adds one to the document's list after red and
        // blue.
        form.setColourWithMaterial(green, findOrCreateMaterialByColor(document, green));
        // A preview showed the new material on the first figure.
        all[0]->setMaterial(form.material);
    };
    QxCompoundUndoRecord record;
    EXPECT_FALSE(TypeParam::edit(all, record, this->doc, dialog, this->turned));
    EXPECT_EQ(record.getRecordCount(), 0u);
    EXPECT_EQ(all[0]->getMaterial(), &this->red);
    EXPECT_EQ(this->state(*all[0]), before);
    // The new material outlives the cancel, yet the document is not marked modified. It is not in
    // owned, so the document's destructor frees it.
    ASSERT_EQ(this->doc.materials.size(), 3u); // the green material stays
    EXPECT_EQ(this->doc.materials[2]->getDiffuse(), packKindRgb(0, 255, 0));
    EXPECT_EQ(this->doc.modified, 0);
}

} // namespace

// The shared form rules, on the box form.
TEST(MetaKindForm, SoftnessBarSteps) {
    QxMetaBoxPropertyForm form;
    form.setSoftness(0.456f);
    // The position is cut, not rounded: 45.6 gives 45.
    EXPECT_EQ(form.scrollPosition(), 45);
    struct Case {
        QxScrollAction action;
        int track;
        int expected;
    };
    // The steps run on from one another, so their order matters: 45, 44, 45, 55, then the thumb to
    // 99. A page right from 99 stops at 100, and a page left from 5 stops at 0. The track value
    // counts for ThumbTrack alone.
    const Case cases[] = {{QxScrollAction::LineLeft, 0, 44},   {QxScrollAction::LineRight, 0, 45},
                          {QxScrollAction::PageRight, 0, 55},  {QxScrollAction::ThumbTrack, 99, 99},
                          {QxScrollAction::PageRight, 0, 100}, {QxScrollAction::Other, 0, 100},
                          {QxScrollAction::ThumbTrack, 5, 5},  {QxScrollAction::PageLeft, 0, 0}};
    for (const Case& c : cases) {
        // Set again before each step to show that every action clears it, even Other, which leaves
        // the position as it was.
        form.softnessVaries = true;
        form.scroll(c.action, c.track);
        EXPECT_EQ(form.scrollPosition(), c.expected);
        EXPECT_FLOAT_EQ(form.softness, float(c.expected) * 0.01f);
        EXPECT_FALSE(form.softnessVaries);
    }
    form.setSoftness(-0.5f);
    EXPECT_EQ(form.scrollPosition(), 0);
    form.setSoftness(1.5f);
    EXPECT_EQ(form.scrollPosition(), 100);
}

TEST(MetaKindForm, ValuesVaryBeyondTheTolerance) {
    EXPECT_FALSE(metaValuesVary({}));
    // The tolerance lies between 4e-5 and 6e-5, and an empty list does not vary.
    EXPECT_FALSE(metaValuesVary({1.0, 1.0 + 4e-5, 1.0 - 1e-5}));
    EXPECT_TRUE(metaValuesVary({1.0, 1.0 + 6e-5}));
    // float(0.1) is not the double 0.1, but it is what the form would show for it, so the exact
    // own value comes back. 0.25 differs from what was shown and is taken as typed.
    EXPECT_EQ(metaShownOrOwn(float(0.1), 0.1), 0.1);
    EXPECT_EQ(metaShownOrOwn(0.25f, 0.1), 0.25);
}

TEST(MetaKindForm, WarpEditorRunsOnTheShownSizesAndAReplacedWarpIsApplied) {
    QxMetaBoxPropertyForm form;
    // The warp can be edited for a single figure only, and this form was never filled from one, so
    // the count is set by hand.
    form.figureCount = 1;
    // A negative width reaches the warp editor as its size without the sign, 3 here.
    form.width[0] = -3.0f;
    form.width[1] = 4.0f;
    form.width[2] = 5.0f;
    QxMetaWarpDialogValues shown;
    // The values are copied after the change to move, so shown holds the sizes the editor was
    // given. Returning true accepts the edit, which creates the form's warp and turns keepWarp
    // off.
    form.editWarp([&](QxMetaWarpDialogValues& values) {
        values.move = {1.0f, 0.0f, 0.0f};
        shown = values;
        return true;
    });
    ASSERT_NE(form.warp, nullptr);
    EXPECT_FALSE(form.keepWarp);
    EXPECT_FLOAT_EQ(shown.size[0], 3.0f);
    EXPECT_FLOAT_EQ(form.warp->size[0], 3.0f);
    EXPECT_FLOAT_EQ(form.warp->size[1], 4.0f);
    EXPECT_FLOAT_EQ(form.warp->size[2], 5.0f);
    // OK fits the warp to the widths shown then.
    form.width[0] = 6.0f;
    // accept refits the warp, so a width typed after the warp was edited still counts: the size
    // goes from 3 to 6.
    EXPECT_TRUE(form.accept().empty());
    EXPECT_FLOAT_EQ(form.warp->size[0], 6.0f);
}

TEST(MetaEllipsoidForm, ShowsVisibleRadiiAndTypedRadiusComesBackAsInfluence) {
    KindFormDocument doc;
    // This test has no fixture, so it sets the active document itself and has to clear it at the
    // end.
    QxMaterial::setActiveDocument(&doc);
    std::vector<std::unique_ptr<QxMetaEllipsoidFigure>> all;
    all.push_back(EllipsoidKind::make(0));
    QxMetaEllipsoidPropertyForm form;
    form.fill(rawFigures(all), QxUserCoordinates());
    // The visible radius is about 0.4542 of the stored one: 2 shows as 0.9084, and a typed 1 is
    // stored as 1 / 0.4542, about 2.2016.
    EXPECT_FLOAT_EQ(form.radius[0], 0.908404f); // radius 2 shown
    EXPECT_FLOAT_EQ(form.exponent[1], 0.0f);
    EXPECT_FLOAT_EQ(form.exponent[2], 2.0f);
    form.radius[0] = 1.0f;
    ASSERT_TRUE(form.accept().empty());
    form.applyTo(*all[0], QxUserCoordinates());
    EXPECT_NEAR(all[0]->getRadius(0), 2.2016, 1e-4);
    EXPECT_EQ(all[0]->getRadius(1), 1.5); // shown unchanged: kept exactly
    // The stored 4 was shown as 2, and applying the form must turn it back into 4.
    EXPECT_EQ(all[0]->getElement()->getExponent(2), 4u);
    // Destroys the figures before the active document is cleared, in the same order as the
    // fixture's TearDown.
    all.clear();
    QxMaterial::setActiveDocument(nullptr);
}
