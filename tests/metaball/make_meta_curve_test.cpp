// The body of the command that turns arcs and curves into curve metaballs,
// and its dialog form.

#include "metaball/QxMakeMetaCurve.h"

#include "figures/basic/QxArcFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "geometry/QxArc.h"
#include "metaball/QxMetaCurveElement.h"
#include "metaball/QxMetaCurveFigure.h"

#include "tests/metaball/meta_figure_test_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// Records the radius it was shown and answers with the scripted values.
class ScriptedDialog : public QxMakeMetaCurveDialog {
public:
    // The proposed radius is recorded before the script overwrites it. A scripted cancel returns
    // before accept(), so it changes no remembered value; otherwise accept() decides whether the
    // answer counts as OK.
    bool run(QxMakeMetaCurveForm& form) override {
        ++runs;
        shownRadius = form.radius;
        if (!ok)
            return false;
        if (radius > 0.0f)
            form.radius = radius;
        if (softness >= 0.0f)
            form.setSoftness(softness);
        return form.accept();
    }
    bool ok = true;
    // Zero leaves the proposed radius alone. Softness needs a negative value for the same purpose,
    // because 0 is a softness the tests set.
    float radius = 0.0f;
    float softness = -1.0f;
    float shownRadius = -1.0f;
    int runs = 0;
};

// Owns the document, the material and the dialog script. The figures point to the material and are
// deleted in TearDown, which runs before the members are destroyed.
class MakeMetaCurveTest : public ::testing::Test {
protected:
    void SetUp() override {
        QxMakeMetaCurveForm::resetRemembered();
        QxMaterial::setActiveDocument(&doc);
    }
    void TearDown() override {
        QxMaterial::setActiveDocument(nullptr);
        for (QxModelFigure* f : doc.figures)
            delete f;
    }

    // Adds a straight curve from (0, 0, 0) to (10, 0, 0) and returns its index in doc.figures, the
    // form in which makeMetaCurvesFromCurves takes its selection. Indices stay valid only while no
    // earlier figure is removed.
    int addCurve(float renderRadius) {
        auto* f = new QxNurbsCurveFigure(
            new QxNurbsCurve({0, 0, 1, 1}, 1, {{0, 0, 0, 1}, {10, 0, 0, 1}}, false), &material);
        f->radius = renderRadius;
        doc.figures.push_back(f);
        return static_cast<int>(doc.figures.size()) - 1;
    }
    int addArc(const QxArc& arc, float renderRadius) {
        auto* f = new QxArcFigure(arc, &material);
        f->renderRadius = renderRadius;
        doc.figures.push_back(f);
        return static_cast<int>(doc.figures.size()) - 1;
    }

    MetaFigureTestDocument doc;
    QxMaterial material{u"blue"};
    ScriptedDialog dialog;
};

TEST_F(MakeMetaCurveTest, CommonRenderingRadiusIsProposedOtherwiseTheLastConfirmed) {
    const int a = addCurve(0.5f);
    const int b = addCurve(0.5f);
    // Every run in this test is cancelled, so no figures are added and the remembered radius
    // changes only through the form accepted further down.
    dialog.ok = false;
    auto result = makeMetaCurvesFromCurves(doc, {a, b}, dialog);
    EXPECT_EQ(result.outcome, QxMakeMetaCurveResult::Outcome::Cancelled);
    EXPECT_FLOAT_EQ(dialog.shownRadius, 0.5f);
    EXPECT_EQ(doc.figures.size(), 2u);

    // 0.5 and 0.6 disagree, so the proposal falls back to the remembered radius, which is still
    // the initial 10.
    const int c = addCurve(0.6f);
    makeMetaCurvesFromCurves(doc, {a, c}, dialog);
    EXPECT_FLOAT_EQ(dialog.shownRadius, 10.0f);
    // A rendering radius of 0 is no proposal either.
    const int d = addCurve(0.0f);
    makeMetaCurvesFromCurves(doc, {d}, dialog);
    EXPECT_FLOAT_EQ(dialog.shownRadius, 10.0f);

    // A confirmation is remembered for the next run.
    QxMakeMetaCurveForm form;
    form.radius = 3.0f;
    ASSERT_TRUE(form.accept());
    makeMetaCurvesFromCurves(doc, {a, c}, dialog);
    EXPECT_FLOAT_EQ(dialog.shownRadius, 3.0f);
}

TEST_F(MakeMetaCurveTest, NewElementsTakeRadiusSoftnessMaterialAndGroup) {
    material.setDiffuse(0x00ff0000); // blue in the high byte
    QxGroupNode group(u"g", 0);
    const int a = addCurve(0.0f);
    doc.figures[a]->setGroup(&group);
    const int b = addArc(QxArc({0, 0, 0}, {0, 0, 1}, {5, 0, 0}, 2.0 * std::numbers::pi), 0.0f);
    // Both ends of the softness scale are run on the same two sources. Softness 0 becomes 0.4 in
    // the element and 1 stays 1, while the element radius is 22.0166 for a dialog radius of 10 in
    // both rounds.
    for (float s : {0.0f, 1.0f}) {
        dialog.radius = 10.0f;
        dialog.softness = s;
        auto result = makeMetaCurvesFromCurves(doc, {a, b}, dialog);
        ASSERT_EQ(result.outcome, QxMakeMetaCurveResult::Outcome::Done);
        ASSERT_EQ(result.created.size(), 2u);
        // The call reports which sources are to go; the second round converts the same a and b
        // again.
        EXPECT_EQ(result.sourcesToRemove, (std::vector<int>{a, b}));
        std::u16string name;
        result.record->getName(name);
        EXPECT_EQ(name, u"曲線から曲線メタボール作成");
        // Both new figures share one record, so a single undo takes them back together.
        EXPECT_EQ(result.record->getRecordCount(), 1u);
        for (QxMetaCurveFigure* f : result.created) {
            const QxMetaCurveElement& e = *f->getElement();
            EXPECT_NEAR(e.getRadius(), 22.0166, 1e-4);
            EXPECT_NEAR(e.getSoftness(), s == 0.0f ? 0.4 : 1.0, 1e-12);
            EXPECT_EQ(e.getWeight(), 1.0);
            EXPECT_EQ(f->getMaterial(), &material);
            // The element takes its colour from the material: the byte 0xff of the diffuse value
            // arrives as 255.
            EXPECT_EQ(e.blue, 255.0f);
            EXPECT_TRUE(f->isSelected());
            EXPECT_TRUE(f->isDrawCurve());
            EXPECT_FALSE(f->isDrawControlPolygon());
            EXPECT_TRUE(f->isInField());
        }
        EXPECT_EQ(result.created[0]->getGroup(), &group);
        // The arc spans a full turn of 2 pi and so becomes a closed element; the arc of angle 1 in
        // the next test stays open.
        EXPECT_TRUE(result.created[1]->getElement()->isClosed());
        // Registered: the approximation is built and the field sees the tube,
        // on the circle as strong as on the straight curve.
        const double onCurve = result.created[0]->getElement()->evaluate(5, 0, 0);
        EXPECT_GT(onCurve, 0.1);
        EXPECT_NEAR(result.created[1]->getElement()->evaluate(5, 0, 0), onCurve, 1e-4);
        // Undoing the additions takes the new figures out again.
        const std::size_t count = doc.figures.size();
        // Also restores the document for the next round, so that the second pair is not added on
        // top of the first.
        result.record->undo();
        EXPECT_EQ(doc.figures.size(), count - 2);
    }
    // The group is local to this test and is gone before TearDown deletes the curve, so the curve
    // must let go of it here.
    doc.figures[a]->setGroup(nullptr);
}

TEST_F(MakeMetaCurveTest, PosedJointMembersAreSkippedAndAloneGiveTheMessage) {
    QxGroupNode joint(u"bone", 1);
    joint.isBone = true;
    const int curve = addCurve(0.0f);
    doc.figures[curve]->setGroup(&joint);
    const int arc = addArc(QxArc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0), 0.0f);
    // A mixed selection still succeeds: the curve in the bone group is left out without a message,
    // and only the arc is converted and listed for removal.
    auto result = makeMetaCurvesFromCurves(doc, {curve, arc}, dialog);
    ASSERT_EQ(result.outcome, QxMakeMetaCurveResult::Outcome::Done);
    EXPECT_TRUE(result.message.empty());
    EXPECT_EQ(result.sourcesToRemove, (std::vector<int>{arc}));
    ASSERT_EQ(result.created.size(), 1u);
    EXPECT_FALSE(result.created[0]->getElement()->isClosed());

    const int runs = dialog.runs;
    result = makeMetaCurvesFromCurves(doc, {curve}, dialog);
    EXPECT_EQ(result.outcome, QxMakeMetaCurveResult::Outcome::OnlyPosedJoints);
    EXPECT_EQ(result.message, u"ボーンに属している図形の頂点は編集できません。");
    // With nothing left to convert, the message comes back without the dialog being shown, so the
    // run count stays the same.
    EXPECT_EQ(dialog.runs, runs);
    doc.figures[curve]->setGroup(nullptr);
}

TEST_F(MakeMetaCurveTest, ArcWithoutCurveGivesAnEmptyHarmlessMetaball) {
    // The arc's normal is the zero vector, so it defines no plane to turn in. The command still
    // reports Done and creates a figure, but its element is empty and adds nothing to the field.
    const int arc = addArc(QxArc({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 1.0), 0.0f);
    auto result = makeMetaCurvesFromCurves(doc, {arc}, dialog);
    ASSERT_EQ(result.outcome, QxMakeMetaCurveResult::Outcome::Done);
    const QxMetaCurveElement& e = *result.created[0]->getElement();
    EXPECT_TRUE(e.isEmpty());
    EXPECT_EQ(e.evaluate(0, 0, 0), 0.0);
    // Has no expectation of its own: building the surface must simply get through with an empty
    // element present.
    doc.polygonizeMetaSurface();
}

TEST_F(MakeMetaCurveTest, EnablingRuleAndOtherKinds) {
    EXPECT_FALSE(canMakeMetaCurveFromCurves(doc.figures));
    // The document is still empty, so both indices lie past the end. They must be ignored rather
    // than used to read the list.
    auto result = makeMetaCurvesFromCurves(doc, {0, 5}, dialog);
    EXPECT_EQ(result.outcome, QxMakeMetaCurveResult::Outcome::NothingSelected);
    addArc(QxArc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0), 0.0f);
    EXPECT_TRUE(canMakeMetaCurveFromCurves(doc.figures));
}

// Runs without the fixture and therefore resets the remembered values itself, at the start and
// again at the end.
TEST(MakeMetaCurveForm, RemembersOnOkAndScrollsInSteps) {
    QxMakeMetaCurveForm::resetRemembered();
    QxMakeMetaCurveForm form;
    EXPECT_EQ(form.radius, 10.0f);
    EXPECT_EQ(form.strength, 1.0f);
    EXPECT_EQ(form.softness, 1.0f);
    EXPECT_EQ(form.scrollPosition(), 100);
    struct Step {
        QxScrollAction action;
        int track;
        int position;
    };
    // The steps build on one another: a line moves by 1 and a page by 10. The second page to the
    // right stays at 100, and a track position of -5 ends at 0.
    const Step steps[] = {{QxScrollAction::LineLeft, 0, 99},   {QxScrollAction::PageLeft, 0, 89},
                          {QxScrollAction::LineRight, 0, 90},  {QxScrollAction::PageRight, 0, 100},
                          {QxScrollAction::PageRight, 0, 100}, {QxScrollAction::ThumbTrack, 30, 30},
                          {QxScrollAction::ThumbTrack, -5, 0}};
    for (const Step& s : steps) {
        form.scroll(s.action, s.track);
        EXPECT_EQ(form.scrollPosition(), s.position);
        // The position is the softness in hundredths, so scrolling to 30 sets 0.3.
        EXPECT_FLOAT_EQ(form.softness, s.position * 0.01f);
    }
    // Too small a radius is refused, while a negative strength is accepted below and remembered as
    // it is.
    form.radius = 0.00005f;
    EXPECT_FALSE(form.accept());
    form.radius = 2.0f;
    form.strength = -1.0f;
    ASSERT_TRUE(form.accept());
    const QxMakeMetaCurveForm next;
    EXPECT_EQ(next.radius, 2.0f);
    EXPECT_EQ(next.strength, -1.0f);
    // The last scroll step left the softness at 0, and that is what the accepted form passes on.
    EXPECT_EQ(next.softness, 0.0f);
    QxMakeMetaCurveForm::resetRemembered();
}

} // namespace
