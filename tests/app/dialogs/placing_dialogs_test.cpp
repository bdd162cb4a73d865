// The option dialogs of the placing operations over their forms, driven as a
// user would: typed fields and buttons reach the forms, the dialogs open at
// the views' corner, collapse, change colour and end the operation.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxPlacingWindows.h"
#include "app/dialogs/QxTriangleMeshPropertyDlg.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/materials/QxMaterial.h"
#include "interaction/QxAddPointForm.h"
#include "interaction/QxAddPolylineForm.h"
#include "interaction/QxAddSegmentForm.h"
#include "interaction/QxAddTriangleForm.h"
#include "interaction/QxAddTriangleMeshForm.h"
#include "interaction/QxOptionWindow.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/app/dialog_test_support.h"
#include "tests/document/document_test_support.h"
#include "tests/support/gui_focus.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

using dialogTest::child;

// Follows typed values from a placing dialog through its form to the document's figures, and from
// the buttons to the calls counted by the views. Each test builds a form over the shared views,
// opens its window with open, works the controls and ends with close. The fixture owns the window
// while the form holds a plain pointer to it, so both must be released together and in order.
// Ending the operation is just recorded by the views here, so a dialog stays open after OK until
// close is called.
class PlacingDialogs : public DocumentFixture {
protected:
    PlacingDialogs() {
        // Forms are given the views alone, so the views must know the document before a form adds
        // a figure.
        views.documentForViews = document.get();
        document->resetMaterials();
        // Has to come before open, which passes nothing but the form and relies on the installed
        // windows to find its dialog.
        installPlacingWindows();
    }
    // The colour picker is a process-wide hook that a test may replace. Its value was saved when
    // the fixture was built and goes back here even after a failed test.
    ~PlacingDialogs() override { propertyDialogColourPicker() = savedPicker_; }

    // Opens the form's window as an operation does; the dialog it shows.
    template <class Form>
    QWidget* open(Form& form, const char* id) {
        window_ = openOptionWindow(form);
        form.window = window_.get();
        QWidget* dialog = nullptr;
        // The dialog is a top-level window found by object name. Visibility matters because a
        // closed one stays hidden in the list until it is deleted.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(id) && w->isVisible())
                dialog = w;
        EXPECT_NE(dialog, nullptr) << id;
        return dialog;
    }
    // The operation ends: the window goes (the dialog is deleted later).
    void close(QxPlacingForm& form) {
        // The form's pointer is cleared before the window is destroyed, so the form never holds a
        // dangling one.
        form.window = nullptr;
        window_.reset();
    }

    static void type(QWidget* dialog, const char* id, const char* text) {
        auto* edit = child<Qx3DViewInputEdit>(dialog, id);
        edit->setText(QString::fromLatin1(text));
    }
    static void press(QWidget* dialog, const char* id) {
        child<QPushButton>(dialog, id)->click();
    }

    std::unique_ptr<QxOptionWindow> window_;

private:
    QxColourPicker savedPicker_ = propertyDialogColourPicker();
};

// The form is on the heap so that it can be destroyed before the last check, which must find the
// collapsed state outside it.
TEST_F(PlacingDialogs, PointDialogAddsTypedPointsCollapsesAndEnds) {
    auto form = std::make_unique<QxAddPointForm>(views);
    // Set before opening, since a form may start from a remembered state and the test needs the
    // full part visible.
    form->collapsed = false;
    QWidget* dialog = open(*form, "157");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("点の追加"));
    int left = 0;
    int top = 0;
    views.optionWindowOrigin(left, top);
    EXPECT_EQ(dialog->pos(), QPoint(left, top));

    type(dialog, "1020", "1");
    type(dialog, "1022", "2.5");
    type(dialog, "1024", "-3");
    type(dialog, "1669", "abc");
    // This button adds the figure from the fields and keeps the dialog open for more.
    press(dialog, "1704");
    ASSERT_EQ(document->getFigureList().size(), 1u);
    auto& point = dynamic_cast<QxPointFigure&>(*document->getFigureList()[0]);
    EXPECT_EQ(point.getPoint(), Qx3DPoint(1, 2.5, -3));
    EXPECT_EQ(point.getRadius(), 0.0f) << "a radius that is no number is stored as 0";

    // ">>" hides the full part and is remembered for the next run.
    QWidget* full = dialog->findChild<QWidget*>(QStringLiteral("1065"));
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->isVisible());
    press(dialog, "1061");
    EXPECT_TRUE(form->collapsed);
    EXPECT_FALSE(full->isVisible());

    // "変更..." makes the document's material of the chosen colour.
    propertyDialogColourPicker() = [](QWidget*, QColor& colour) {
        colour = QColor(10, 20, 30);
        return true;
    };
    press(dialog, "1031");
    // The material name is built from the red, green and blue parts, here 10, 20 and 30.
    EXPECT_EQ(form->material->name, u"赤10緑20青30");

    press(dialog, "1");
    EXPECT_EQ(views.count("resetToDefaultInteraction"), 1);
    close(*form);
    EXPECT_FALSE(dialog->isVisible());
    form.reset();
    EXPECT_TRUE(QxAddPointForm::remembered().collapsed);
}

// Two presses of 1067 add the vertices (1, 0, 0) and (2, 0, 0). One segment is drawn, since the
// first vertex has nothing to join.
TEST_F(PlacingDialogs, PolylineDialogStepsThroughVerticesAndReadsTheClosedSwitchOnOk) {
    QxAddPolylineForm form(views);
    QWidget* dialog = open(form, "186");
    ASSERT_NE(dialog, nullptr);
    // There is no vertex to take back yet, so stepping back is disabled.
    EXPECT_FALSE(child<QPushButton>(dialog, "1068")->isEnabled());
    type(dialog, "1020", "1");
    press(dialog, "1067");
    type(dialog, "1020", "2");
    press(dialog, "1067");
    ASSERT_EQ(form.vertices.size(), 2u);
    EXPECT_EQ(form.vertices[1], Qx3DPoint(2, 0, 0));
    EXPECT_EQ(views.count("addTemporarySegment"), 1);
    EXPECT_TRUE(child<QPushButton>(dialog, "1068")->isEnabled());

    // Stepping back removes the last vertex and puts its coordinates back into the fields, so x
    // shows 2 again and one vertex is left.
    press(dialog, "1068");
    EXPECT_EQ(child<Qx3DViewInputEdit>(dialog, "1020")->text(), QStringLiteral("2"));
    EXPECT_EQ(form.vertices.size(), 1u);

    child<QCheckBox>(dialog, "1139")->setChecked(true);
    press(dialog, "1");
    EXPECT_TRUE(form.closed);
    // OK marks the polyline for committing, and a later Cancel must clear the mark again.
    EXPECT_TRUE(form.commitPending);
    EXPECT_EQ(views.count("resetToDefaultInteraction"), 1);
    press(dialog, "2");
    EXPECT_FALSE(form.commitPending);
    close(form);
}

// The checkbox changes how the end is shown, not where it is: with start x 1 and end x 4 the
// vector shows 4 - 1 = 3, and switching back shows 4.
TEST_F(PlacingDialogs, SegmentDialogShowsTheEndAsAVectorAndAddsTypedSegments) {
    QxAddSegmentForm form(views);
    QWidget* dialog = open(form, "158");
    ASSERT_NE(dialog, nullptr);
    auto* group = child<QGroupBox>(dialog, "2221");
    EXPECT_EQ(group->title(), QStringLiteral("終点"));
    type(dialog, "1035", "1");
    type(dialog, "1025", "4");
    type(dialog, "1026", "5");
    child<QCheckBox>(dialog, "2220")->click();
    EXPECT_EQ(group->title(), QStringLiteral("始点からのベクトル"));
    EXPECT_EQ(child<Qx3DViewInputEdit>(dialog, "1025")->text(), QStringLiteral("3"));
    // Adds the segment while the end is still shown as a vector.
    press(dialog, "1704");
    ASSERT_EQ(document->getFigureList().size(), 1u);
    child<QCheckBox>(dialog, "2220")->click();
    EXPECT_EQ(child<Qx3DViewInputEdit>(dialog, "1025")->text(), QStringLiteral("4"));
    close(form);
}

// Each typed number goes to a different corner and a different axis, so a mixed-up field would
// change the expected corners. Fields left alone count as 0.
TEST_F(PlacingDialogs, TriangleDialogAddsTheTypedTriangle) {
    QxAddTriangleForm form(views);
    QWidget* dialog = open(form, "159");
    ASSERT_NE(dialog, nullptr);
    type(dialog, "1048", "1");
    type(dialog, "1052", "2");
    type(dialog, "1041", "3");
    press(dialog, "1704");
    ASSERT_EQ(document->getFigureList().size(), 1u);
    const Qx3DTriangle& t =
        dynamic_cast<QxTriangleFigure&>(*document->getFigureList()[0]).getTriangle();
    EXPECT_EQ(t.getVertex0(), Qx3DPoint(0, 1, 0));
    EXPECT_EQ(t.getVertex1(), Qx3DPoint(2, 0, 0));
    EXPECT_EQ(t.getVertex2(), Qx3DPoint(0, 0, 3));
    close(form);
}

TEST_F(PlacingDialogs, MeshDialogReadsTheFanModeWhenItCloses) {
    QxAddTriangleMeshForm form(views);
    // Set before opening, because the dialog selects the matching button when it is built.
    form.fanMode = QxAddTriangleMeshForm::alternate;
    QWidget* dialog = open(form, "418");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(child<QRadioButton>(dialog, "1734")->isChecked());
    child<QRadioButton>(dialog, "1732")->click();
    type(dialog, "1022", "7");
    press(dialog, "1704");
    ASSERT_EQ(form.meshPoints.size(), 1u);
    EXPECT_EQ(form.meshPoints[0], Qx3DPoint(0, 7, 0));
    // Adding a point reads the mode as well, so it is already turnRight before the dialog ends.
    EXPECT_EQ(form.fanMode, QxAddTriangleMeshForm::turnRight);
    // Changed after the last added point, so OK alone can carry turnLeft into the form.
    child<QRadioButton>(dialog, "1733")->click();
    press(dialog, "1");
    EXPECT_EQ(form.fanMode, QxAddTriangleMeshForm::turnLeft);
    EXPECT_EQ(views.count("resetToDefaultInteraction"), 1);
    close(form);
}

// The same set-up under its own suite name, so that the test needing real keyboard focus can be
// selected or left out by a filter.
class PlacingDialogFocusExclusiveDisplayTest : public PlacingDialogs {};

// Focus and form steer each other: entering a field tells the form which point comes next, and a
// step in the form moves the focus to the matching field.
TEST_F(PlacingDialogFocusExclusiveDisplayTest, AFieldTakingTheFocusChoosesWhatTheNextClickSets) {
    {
        QxAddSegmentForm form(views);
        QWidget* dialog = open(form, "158");
        ASSERT_NE(dialog, nullptr);
        // Focus changes take effect in an active window, so the rest makes no sense if activation
        // fails.
        ASSERT_TRUE(activateWindowForTest(dialog));
        type(dialog, "1035", "4");
        child<Qx3DViewInputEdit>(dialog, "1026")->setFocus();
        // Lets pending focus work finish before the form is examined.
        QApplication::processEvents();
        EXPECT_EQ(form.expectingEnd, 1);
        EXPECT_EQ(form.startPoint, Qx3DPoint(4, 0, 0)) << "the fields were read";
        child<Qx3DViewInputEdit>(dialog, "1038")->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(form.expectingEnd, 0);
        // Puts the form in the end state directly; stepping back must return to the start and
        // focus its first field.
        form.expectingEnd = 1;
        form.stepBack();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(dialog, "1035"));
        close(form);
    }
    QxAddTriangleForm form(views);
    QWidget* dialog = open(form, "159");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(activateWindowForTest(dialog));
    // This field belongs to the third corner, numbered 2 from zero.
    child<Qx3DViewInputEdit>(dialog, "1029")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form.nextCorner, 2);
    // The click fills the third corner and completes the triangle, so the next corner returns to 0
    // and the focus to the first corner's field.
    form.addClickedPoint(Qx3DPoint(1, 1, 1));
    QApplication::processEvents();
    EXPECT_EQ(form.nextCorner, 0);
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(dialog, "1045"));
    close(form);
}

} // namespace
