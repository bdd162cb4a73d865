// The curve metaball's attribute edit without Qt: the form over several
// figures, the draw-flag rule, the radius floor, and the apply loop with its
// undo records, driven by a scripted dialog.

#include "metaball/QxMetaCurvePropertyForm.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "metaball/QxMetaCurveElement.h"
#include "metaball/QxMetaCurveFigure.h"

#include "tests/metaball/meta_figure_test_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Plays the user: act edits the form, ok chooses between OK and Cancel, and runs counts the calls.
class ScriptedCurveDialog : public QxMetaCurvePropertyDialog {
public:
    bool run(QxMetaCurvePropertyForm& form, QxDocumentServices&) override {
        ++runs;
        if (act)
            act(form);
        // Cancel skips accept through the short circuit. With OK, a result of accept that is not
        // empty counts as a refusal.
        return ok && form.accept().empty();
    }
    std::function<void(QxMetaCurvePropertyForm&)> act;
    bool ok = true;
    int runs = 0;
};

QxNurbsCurve line(double y) {
    return QxNurbsCurve({0, 0, 1, 1}, 1, {{0, y, 0, 1}, {10, y, 0, 1}}, false);
}

class MetaCurvePropertyFormTest : public ::testing::Test {
protected:
    void SetUp() override { QxMaterial::setActiveDocument(&doc); }
    // The figures are destroyed first, while doc is still the active document.
    void TearDown() override {
        figures.clear();
        QxMaterial::setActiveDocument(nullptr);
    }

    QxMetaCurveFigure* add(double radius, double y) {
        auto f = std::make_unique<QxMetaCurveFigure>();
        f->setShape(new QxMetaCurveElement({radius}, line(y), {255, 255, 255}));
        f->addToMetaSurface(&doc);
        figures.push_back(std::move(f));
        // f is empty after the move, so the pointer comes from the list. It stays valid as the
        // list grows, since the vector moves the owners and not the figures.
        return figures.back().get();
    }
    std::vector<QxMetaCurveFigure*> raw() const {
        std::vector<QxMetaCurveFigure*> out;
        for (const auto& f : figures)
            out.push_back(f.get());
        return out;
    }

    // Declared before figures, and so destroyed after them.
    MetaFigureTestDocument doc;
    std::vector<std::unique_ptr<QxMetaCurveFigure>> figures;
    ScriptedCurveDialog dialog;
};

TEST_F(MetaCurvePropertyFormTest, DifferentRadiiVaryAndOkKeepsEach) {
    add(2.0, 0.0);
    add(3.0, 20.0);
    figures[1]->setDrawControlPolygon(true);
    dialog.act = [](QxMetaCurvePropertyForm& form) {
        EXPECT_TRUE(form.radiusVaries);
        EXPECT_TRUE(form.drawFlagsVary);
        EXPECT_FALSE(form.weightVaries);
        // The form shows the visible radius of the first figure, 2 * 0.4542 = 0.9084, not the
        // stored field radius; the second figure's would be 1.3626.
        EXPECT_FLOAT_EQ(form.radius, float(2.0 * 0.454202018947407));
        form.editWeight(-1.5f);
    };
    QxCompoundUndoRecord record;
    ASSERT_TRUE(editMetaCurveAttributes(raw(), record, doc, dialog));
    ASSERT_EQ(record.getRecordCount(), 2u);
    // The radius varied and was not edited, so both figures keep their own; writing back the value
    // shown would have made the second one 2 as well.
    EXPECT_EQ(figures[0]->getElement()->getRadius(), 2.0);
    EXPECT_EQ(figures[1]->getElement()->getRadius(), 3.0);
    EXPECT_FALSE(figures[0]->isDrawControlPolygon());
    EXPECT_TRUE(figures[1]->isDrawControlPolygon());
    for (const auto& f : figures) {
        EXPECT_EQ(f->getElement()->getWeight(), -1.5);
        EXPECT_TRUE(f->isInField());
    }
    EXPECT_EQ(doc.elementsInField(), 2);
    // A depth of 0 means that view locks taken during the edit were released again.
    EXPECT_EQ(doc.viewManager.lockDepth, 0);
    // The geometry is untouched by a weight-only edit.
    EXPECT_NEAR(figures[1]->getElement()->evaluate(5, 20, 0), -1.5, 1e-9);

    // Undo then redo: an exact round trip.
    record.undo();
    EXPECT_EQ(figures[0]->getElement()->getWeight(), 1.0);
    EXPECT_EQ(figures[1]->getElement()->getRadius(), 3.0);
    EXPECT_TRUE(figures[1]->isDrawControlPolygon());
    record.redo();
    EXPECT_EQ(figures[1]->getElement()->getWeight(), -1.5);
    EXPECT_EQ(doc.elementsInField(), 2);
}

TEST_F(MetaCurvePropertyFormTest, BothDrawBoxesOffIsImpossible) {
    add(2.0, 0.0);
    QxMetaCurvePropertyForm form;
    form.fill(raw());
    ASSERT_TRUE(form.drawCurve);
    ASSERT_FALSE(form.drawControlPolygon);
    // Switching off the last box that is on switches the other one on, in both directions.
    form.clickCurve(false);
    EXPECT_FALSE(form.drawCurve);
    EXPECT_TRUE(form.drawControlPolygon);
    form.clickControlPolygon(false);
    EXPECT_TRUE(form.drawCurve);
    EXPECT_FALSE(form.drawControlPolygon);

    // A varying pair stops varying with the first click.
    add(2.0, 5.0);
    // Figure 0 draws the curve and figure 1 the control polygon; both states are allowed, but they
    // differ.
    figures[1]->setDrawCurve(false);
    figures[1]->setDrawControlPolygon(true);
    form.fill(raw());
    EXPECT_TRUE(form.drawFlagsVary);
    form.clickControlPolygon(true);
    EXPECT_FALSE(form.drawFlagsVary);
}

TEST_F(MetaCurvePropertyFormTest, VisibleRadiusZeroIsRaisedSilently) {
    add(2.0, 0.0);
    dialog.act = [](QxMetaCurvePropertyForm& form) {
        form.editRadius(0.0f);
        form.setSoftness(0.0f);
    };
    QxCompoundUndoRecord record;
    ASSERT_TRUE(editMetaCurveAttributes(raw(), record, doc, dialog));
    // The visible radius 0 is raised to 0.001 and stored as 0.001 / 0.4542, about 0.0022. The
    // expected value starts from 0.001f because the form takes floats; softness 0 arrives as 0.4.
    EXPECT_NEAR(figures[0]->getElement()->getRadius(), double(0.001f) / 0.454202018947407, 1e-12);
    EXPECT_NEAR(figures[0]->getElement()->getSoftness(), 0.4, 1e-7);
}

TEST_F(MetaCurvePropertyFormTest, CancelChangesNothingAndNoDialogRefuses) {
    add(2.0, 0.0);
    dialog.ok = false;
    dialog.act = [](QxMetaCurvePropertyForm& form) { form.editRadius(5.0f); };
    QxCompoundUndoRecord record;
    EXPECT_FALSE(editMetaCurveAttributes(raw(), record, doc, dialog));
    // Cancel leaves no record behind, so there is no empty undo step.
    EXPECT_EQ(record.getRecordCount(), 0u);
    EXPECT_EQ(figures[0]->getElement()->getRadius(), 2.0);

    // installedDialog returns a reference to a shared slot, and an empty slot makes the edit
    // refuse. The slot is emptied again at the end because the dialog dies with the fixture.
    installedDialog<QxMetaCurvePropertyDialog>() = nullptr;
    EXPECT_FALSE(QxMetaCurveFigure::editAttributes(raw(), record, doc));
    installedDialog<QxMetaCurvePropertyDialog>() = &dialog;
    dialog.ok = true;
    // Without act the dialog accepts the form just as it was filled, and the edit still reports
    // success.
    dialog.act = nullptr;
    EXPECT_TRUE(QxMetaCurveFigure::editAttributes(raw(), record, doc));
    installedDialog<QxMetaCurvePropertyDialog>() = nullptr;
}

} // namespace
