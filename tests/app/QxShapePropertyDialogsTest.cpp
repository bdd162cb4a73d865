// The property dialogs of polylines, curves, surfaces and subdivision
// surfaces on the real main window: their box groups, spins and OK rules.

#include "app/dialogs/QxNurbsCurvePropertyDlg.h"
#include "app/dialogs/QxNurbsSurfacePropertyDlg.h"
#include "app/dialogs/QxPolylinePropertyDlg.h"
#include "app/dialogs/QxSDivSurfacePropertyDlg.h"
#include "tests/app/main_frame_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The dialogs' controls carry their decimal id as object name, so 1465 is found as "1465". EXPECT
// is used because ASSERT cannot return from a function with a result: a missing control is
// recorded as a failure and null is returned.
template <typename T> T* child(QWidget& dialog, int id) {
    T* found = dialog.findChild<T*>(QString::number(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

// Without a position the click would go to the centre of the widget, which can miss the part that
// reacts when the box is wider than its label. A point near the corner lands on the box itself.
void clickBox(QWidget& dialog, int id) {
    QTest::mouseClick(child<QCheckBox>(dialog, id), Qt::LeftButton, {}, QPoint(4, 4));
}

// The id names the widget that holds the arrows, not the edit field beside it; the arrow buttons
// inside it are found by the names "up" and "down". A failed ASSERT leaves only this helper, and
// the calling test goes on.
void clickArrow(QWidget& dialog, int spin, const char* arrow) {
    QWidget* arrows = child<QWidget>(dialog, spin);
    ASSERT_NE(arrows, nullptr);
    QTest::mouseClick(arrows->findChild<QToolButton*>(QString::fromLatin1(arrow)), Qt::LeftButton);
}

// The old text is selected first so that typing replaces it. Real key events also go through the
// field's input handling as a user's typing does, which QLineEdit::setText would bypass.
void setText(QWidget& dialog, int id, const QString& text) {
    QLineEdit* edit = child<QLineEdit>(dialog, id);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

class ShapePropertyDialogTest : public MainFrameFixture {
protected:
    // Each dialog is built on the document and the frame, so the frame has to exist before the
    // test body starts.
    void SetUp() override { createFrame(); }
};

TEST_F(ShapePropertyDialogTest, CurveKeepsOneDrawingBoxAndRaisesDegreeZero) {
    // The dialog writes its results back into this object on OK. It is declared before the dialog
    // so that it outlives it.
    QxNurbsCurveAttributeValues values;
    values.showCurve = 1;
    values.showControlPolygon = 0;
    values.degree = 3;
    values.drawPrecision = 10;
    QxNurbsCurvePropertyDlg dialog(values, document.get(), document.get(), nullptr, frame.get());
    dialog.show();
    // Clearing the curve box while the polygon box is clear checks the polygon box.
    clickBox(dialog, 1465);
    EXPECT_FALSE(child<QCheckBox>(dialog, 1465)->isChecked());
    EXPECT_TRUE(child<QCheckBox>(dialog, 1456)->isChecked());
    // The same rule the other way round: the polygon box is now the only one checked, so clearing
    // it checks the curve box. Both boxes are then back at their starting state, which is what the
    // values show after OK.
    clickBox(dialog, 1456);
    EXPECT_TRUE(child<QCheckBox>(dialog, 1465)->isChecked());

    // Both fields get 0, but only the degree (1429) has a lower limit of 1 that OK enforces. The
    // drawing fineness (1464) accepts the 0.
    setText(dialog, 1429, QStringLiteral("0"));
    setText(dialog, 1464, QStringLiteral("0"));
    QTest::mouseClick(child<QPushButton>(dialog, 1), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(values.degree, 1);
    EXPECT_EQ(values.drawPrecision, 0); // a fineness of 0 passes
    EXPECT_EQ(values.showCurve, 1);
    EXPECT_EQ(values.showControlPolygon, 0);
}

TEST_F(ShapePropertyDialogTest, CurveSpinsClampAndClearTheMixedFlag) {
    QxNurbsCurveAttributeValues values;
    values.drawPrecision = 30;
    values.degree = 1;
    values.degreeMixed = true;
    QxNurbsCurvePropertyDlg dialog(values, document.get(), document.get(), nullptr, frame.get());
    dialog.show();
    // A degree that differs between the selected curves is shown as an empty field, not as the
    // stored 1.
    EXPECT_EQ(child<QLineEdit>(dialog, 1429)->text(), QString());
    // 30 is the upper end of the curve's fineness spin, so another step up stays there.
    clickArrow(dialog, 1461, "up");
    EXPECT_EQ(child<QLineEdit>(dialog, 1464)->text(), QStringLiteral("30"));
    // Stepping down from the empty field puts in 1, the lowest degree. The field now holds a
    // number, so OK clears the mixed flag.
    clickArrow(dialog, 1466, "down");
    EXPECT_EQ(child<QLineEdit>(dialog, 1429)->text(), QStringLiteral("1"));
    QTest::mouseClick(child<QPushButton>(dialog, 1), Qt::LeftButton);
    EXPECT_FALSE(values.degreeMixed);
}

TEST_F(ShapePropertyDialogTest, SurfaceFinenessWrapsFromZeroAndShapeLockDisables) {
    QxNurbsSurfaceAttributeValues values;
    values.drawPrecision = 0;
    values.trimmed = true;
    QxNurbsSurfacePropertyDlg dialog(values, document.get(), document.get(), nullptr,
                                     frame.get());
    dialog.show();
    // Unlike the curve's spin, which stops at its end, the surface's fineness wraps round: one
    // step down from 0 gives 100.
    clickArrow(dialog, 1461, "down");
    EXPECT_EQ(child<QLineEdit>(dialog, 1464)->text(), QStringLiteral("100"));
    // A trimmed surface locks these six controls, while the fineness field stays usable because it
    // concerns only the drawing.
    for (int id : {1457, 1458, 1459, 1460, 1462, 1463})
        EXPECT_FALSE(child<QWidget>(dialog, id)->isEnabled()) << id;
    EXPECT_TRUE(child<QWidget>(dialog, 1464)->isEnabled());
}

TEST_F(ShapePropertyDialogTest, PosedJointsLockTheShapeFields) {
    QxNurbsCurveAttributeValues curve;
    curve.posedJoint = true;
    // This dialog is not shown: no click is sent, and the enabled state can be read from a hidden
    // widget.
    QxNurbsCurvePropertyDlg curveDialog(curve, document.get(), document.get(), nullptr,
                                        frame.get());
    EXPECT_FALSE(child<QWidget>(curveDialog, 1429)->isEnabled());
    EXPECT_TRUE(child<QWidget>(curveDialog, 1464)->isEnabled());

    QxNurbsSurfaceAttributeValues surface;
    surface.posedJoint = true;
    QxNurbsSurfacePropertyDlg surfaceDialog(surface, document.get(), document.get(), nullptr,
                                            frame.get());
    // A posed joint locks the same six controls as trimming does.
    for (int id : {1457, 1458, 1459, 1460, 1462, 1463})
        EXPECT_FALSE(child<QWidget>(surfaceDialog, id)->isEnabled()) << id;
}

TEST_F(ShapePropertyDialogTest, SurfaceDrawingBoxesCheckTheNextOne) {
    struct Case {
        int clicked;
        int checked;
    };
    // Clearing the last checked box passes the check on in a fixed ring: 1456 to 1455, 1455 to
    // 1454 and 1454 to 1456.
    const Case cases[] = {{1456, 1455}, {1454, 1456}, {1455, 1454}};
    for (const Case& c : cases) {
        QxNurbsSurfaceAttributeValues values;
        // Only the box about to be clicked starts checked, so the click would leave nothing to
        // draw if the dialog did not step in.
        values.showWireframe = c.clicked == 1454;
        values.showSurface = c.clicked == 1455;
        values.showControlPolygon = c.clicked == 1456;
        QxNurbsSurfacePropertyDlg dialog(values, document.get(), document.get(), nullptr,
                                         frame.get());
        dialog.show();
        clickBox(dialog, c.clicked);
        // Looks at all three boxes, so a second one left checked fails as well as a wrong one.
        for (int id : {1454, 1455, 1456})
            EXPECT_EQ(child<QCheckBox>(dialog, id)->isChecked(), id == c.checked)
                << c.clicked << " " << id;
    }
}

TEST_F(ShapePropertyDialogTest, SubdivisionMirrorControlsFollowTheirBox) {
    QxSDivSurfaceAttributeValues values;
    values.mirror = true;
    QxSDivSurfacePropertyDlg dialog(values, document.get(), document.get(), nullptr, frame.get());
    dialog.show();
    // These controls have a meaning only while the mirror box (2254) is checked, so they are
    // enabled and disabled together with it.
    const int mirrorControls[] = {2255, 2256, 2257, 2258, 2259, 1021, 1023, 1025, 2260};
    for (int id : mirrorControls)
        EXPECT_TRUE(child<QWidget>(dialog, id)->isEnabled()) << id;
    clickBox(dialog, 2254);
    for (int id : mirrorControls)
        EXPECT_FALSE(child<QWidget>(dialog, id)->isEnabled()) << id;
    QTest::mouseClick(child<QPushButton>(dialog, 1), Qt::LeftButton);
    EXPECT_FALSE(values.mirror);
    EXPECT_TRUE(values.mirrorChanged);
    // The level was never touched, yet its flag is set: on OK the flags mark values to apply, not
    // values the user edited. The next test shows that mixed values are the ones left out.
    EXPECT_TRUE(values.levelChanged);
}

TEST_F(ShapePropertyDialogTest, SubdivisionMixedValuesAreNotApplied) {
    QxSDivSurfaceAttributeValues values;
    values.mixed.level = true;
    values.mixed.mirror = true;
    values.mirror = true;
    QxSDivSurfacePropertyDlg dialog(values, document.get(), document.get(), nullptr, frame.get());
    dialog.show();
    // Mixed values appear as an empty field and a cleared box, even though values.mirror is true
    // here.
    EXPECT_EQ(child<QLineEdit>(dialog, 1464)->text(), QString());
    EXPECT_FALSE(child<QCheckBox>(dialog, 2254)->isChecked());
    // A mixed mirror box leaves its controls as they are.
    EXPECT_TRUE(child<QWidget>(dialog, 2257)->isEnabled());
    QTest::mouseClick(child<QPushButton>(dialog, 1), Qt::LeftButton);
    // Untouched mixed values keep their flags off, so OK does not force one value on surfaces that
    // differ. Smoothing was not mixed and is marked.
    EXPECT_FALSE(values.levelChanged);
    EXPECT_FALSE(values.mirrorChanged);
    EXPECT_TRUE(values.smoothChanged);
}

TEST_F(ShapePropertyDialogTest, PolylineBoxAppliesOnlyWhenShared) {
    QxPolylineAttributeValues values;
    // The flag beside the value wins: the box starts cleared despite the 2, and OK leaves the flag
    // set. Here a true flag means leave alone, the opposite sense of the subdivision dialog's
    // flags.
    values.drawVertices = 2;
    values.drawVerticesUnchanged = true;
    values.radius = 0.25f;
    QxPolylinePropertyDlg dialog(values, document.get(), document.get(), nullptr, frame.get());
    dialog.show();
    EXPECT_FALSE(child<QCheckBox>(dialog, 1765)->isChecked());
    QTest::mouseClick(child<QPushButton>(dialog, 1), Qt::LeftButton);
    EXPECT_TRUE(values.drawVerticesUnchanged);
    // The radius is shared by the selection, so OK marks it for applying even though nobody edited
    // it.
    EXPECT_FALSE(values.radiusUnchanged);
    EXPECT_FLOAT_EQ(values.radius, 0.25f);
}

} // namespace
