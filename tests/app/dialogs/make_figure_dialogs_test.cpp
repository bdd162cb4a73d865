// The option dialogs of the make-figure commands on screen, over their forms:
// captions and buttons, the fields each choice enables, the refusals on OK
// and what the forms remember when the dialogs close.

#include "app/controls/QxControlsHooks.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeCurveDlg.h"
#include "app/dialogs/QxMakeHeightMapDlg.h"
#include "app/dialogs/QxMakeMeshFromSDivSurfaceDlg.h"
#include "app/dialogs/QxMakeMeshFromSurfaceDlg.h"
#include "app/dialogs/QxMakeMeshInPolylineDlg.h"
#include "app/dialogs/QxMakeMetaCurveFromCurveDlg.h"
#include "app/dialogs/QxMakePolylineFromCurveDlg.h"
#include "app/dialogs/QxMakeSDivSurfaceDlg.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "geometry/QxImageBuffer.h"
#include "tests/app/dialog_test_support.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Shows the option dialogs of the make-figure commands over their forms, clicks and types into
// controls found by numeric id, and checks the widgets, the messages and the form values. A dialog
// writes into the form it was given, and the form classes keep remembered values that a newly
// built form starts from; building a fresh form is therefore how the tests look at what was
// remembered. That memory is shared by the whole process, so the fixture resets it before and
// after a test. Forms are declared before their dialogs because a dialog works on its form for as
// long as it lives.
constexpr double pi = 3.14159265358979323846;

using dialogTest::child;
using dialogTest::typeInto;

// Clicks near the left edge, where check boxes and radio buttons have their box.
void press(QWidget& dialog, int id) {
    // The abstract base class finds push buttons, check boxes and radio buttons alike. A click in
    // the middle of a wide check box with a short caption may fall beyond the caption and do
    // nothing, hence x = 4.
    QAbstractButton* button = child<QAbstractButton>(dialog, id);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}

// WindowText is the palette role in which a QLabel draws its text.
QColor labelColour(QWidget& dialog, int id) {
    return child<QLabel>(dialog, id)->palette().color(QPalette::WindowText);
}

using dialogTest::MessageCatcher;

// Lets a test decide whether the 3D cursor counts as shown. It is hidden unless cursorShown is
// set.
class CursorViewManager : public FakeViewManager {
public:
    bool is3DCursorVisible() const override { return cursorShown; }
    bool cursorShown = false;
};

class MakeFigureDialogsTest : public ::testing::Test {
protected:
    MakeFigureDialogsTest() { reset(); }
    ~MakeFigureDialogsTest() override { reset(); }
    // The memory is kept per form class. A class that remembers values and is not reset here would
    // carry one test's input into the next and make results depend on test order.
    static void reset() {
        QxMakeCurveForm::resetRemembered();
        QxMakePolylineFromCurveForm::resetRemembered();
        QxMakeMeshFromSurfaceForm::resetRemembered();
        QxMakeSDivSurfaceForm::resetRemembered();
        QxMakeMeshFromSDivSurfaceForm::resetRemembered();
        QxMakeMetaCurveForm::resetRemembered();
        QxMakeHeightMapForm::resetRemembered();
    }
    // Collects the refusals in the order they appear, so tests can compare both their count and
    // their text.
    MessageCatcher catcher;
};

TEST_F(MakeFigureDialogsTest, CaptionsAndButtons) {
    FakeViewManager views;
    QxMakeCurveForm curve;
    QxMakeMeshInPolylineForm meshInPolyline;
    QxMakeMetaCurveForm metaCurve;
    QxMakePolylineFromCurveForm polyline;
    QxMakeMeshFromSurfaceForm meshFromSurface;
    QxMakeSDivSurfaceForm sdiv;
    QxMakeMeshFromSDivSurfaceForm meshFromSDiv;
    QxMakeHeightMapForm heightMap(views);
    struct Case {
        std::unique_ptr<QDialog> dialog;
        QString caption;
        QString cancel;
    };
    // The array comes after the forms, so the dialogs are destroyed first and none outlives the
    // form it refers to. The cancel caption is stored per case because the metaball dialog writes
    // it in full-width characters and the other seven in half-width ones.
    Case cases[] = {
        {std::make_unique<QxMakeCurveDlg>(curve), QStringLiteral("曲線を作成"),
         QStringLiteral("ｷｬﾝｾﾙ")},
        {std::make_unique<QxMakeMeshInPolylineDlg>(meshInPolyline),
         QStringLiteral("ポリライン内部に三角形メッシュ作成"), QStringLiteral("ｷｬﾝｾﾙ")},
        {std::make_unique<QxMakeHeightMapDlg>(heightMap),
         QStringLiteral("画像から高さマップの作成"), QStringLiteral("ｷｬﾝｾﾙ")},
        {std::make_unique<QxMakeMetaCurveFromCurveDlg>(metaCurve),
         QStringLiteral("曲線メタボール作成"), QStringLiteral("キャンセル")},
        {std::make_unique<QxMakePolylineFromCurveDlg>(polyline),
         QStringLiteral("曲線からポリラインを作成"), QStringLiteral("ｷｬﾝｾﾙ")},
        {std::make_unique<QxMakeMeshFromSurfaceDlg>(meshFromSurface),
         QStringLiteral("曲面から三角形メッシュ作成"), QStringLiteral("ｷｬﾝｾﾙ")},
        {std::make_unique<QxMakeSDivSurfaceDlg>(sdiv), QStringLiteral("細分割曲面作成"),
         QStringLiteral("ｷｬﾝｾﾙ")},
        {std::make_unique<QxMakeMeshFromSDivSurfaceDlg>(meshFromSDiv),
         QStringLiteral("細分割曲面から三角形メッシュ作成"), QStringLiteral("ｷｬﾝｾﾙ")},
    };
    for (Case& c : cases) {
        // Adds the caption to a failure inside the loop; otherwise the report would not tell which
        // dialog it was.
        SCOPED_TRACE(c.caption.toStdString());
        c.dialog->show();
        EXPECT_EQ(c.dialog->windowTitle(), c.caption);
        EXPECT_EQ(child<QPushButton>(*c.dialog, 1)->text(), QStringLiteral("OK"));
        EXPECT_EQ(child<QPushButton>(*c.dialog, 2)->text(), c.cancel);
        press(*c.dialog, 2);
        EXPECT_EQ(c.dialog->result(), QDialog::Rejected);
    }
}

TEST_F(MakeFigureDialogsTest, CurveToleranceFollowsTheLastKindAndIsCheckedOnOk) {
    QxMakeCurveForm form;
    QxMakeCurveDlg dialog(form);
    dialog.show();
    EXPECT_TRUE(child<QRadioButton>(dialog, 1503)->isChecked());
    EXPECT_FALSE(child<QLineEdit>(dialog, 1739)->isEnabled());
    // The tolerance edit belongs to this kind: it is enabled by this choice and disabled again by
    // 1507 below.
    press(dialog, 1738);
    EXPECT_TRUE(child<QLineEdit>(dialog, 1739)->isEnabled());
    typeInto(dialog, 1739, QStringLiteral("0"));
    press(dialog, 1);
    // Rejected is 0, which is also what result() gives before a dialog has closed. This line
    // proves only that OK did not accept; the message checked next shows the refusal.
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "still open";
    ASSERT_EQ(catcher.messages.size(), 1u);
    EXPECT_EQ(catcher.messages[0], QStringLiteral("誤差は、0より大きな値を指定して下さい。"));
    // The 0 stays in the field, but with another kind chosen it is no longer checked, so the same
    // OK now succeeds and the form ends with tolerance 0.
    press(dialog, 1507);
    EXPECT_FALSE(child<QLineEdit>(dialog, 1739)->isEnabled());
    press(dialog, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.kind, 2);
    EXPECT_EQ(form.tolerance, 0.0f);
    // A new form starts with the kind that the accepted dialog left behind.
    EXPECT_EQ(QxMakeCurveForm().kind, 2);
}

TEST_F(MakeFigureDialogsTest, MeshInPolylineNormalFieldsOnlyForASpecifiedPlane) {
    FakeViewManager views;
    // Stored about z, x and y: a quarter turn about y tips Z onto +X.
    views.cursorAngles[2] = pi / 2.0;
    QxMakeMeshInPolylineForm form(&views);
    QxMakeMeshInPolylineDlg dialog(form);
    dialog.show();
    // The three component edits, their axis labels 1473 to 1475 and the two remaining controls for
    // the normal, which are switched together.
    const int normalControls[] = {1020, 1022, 1024, 1473, 1474, 1475, 1472, 1380};
    for (const int id : normalControls)
        EXPECT_FALSE(child<QWidget>(dialog, id)->isEnabled()) << id;
    // Checked while the labels are still disabled: the axis colours must be there from the start,
    // not just after the plane is chosen.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(labelColour(dialog, 1473 + k), controlsAxisColor(k));
    press(dialog, 1471);
    for (const int id : normalControls)
        EXPECT_TRUE(child<QWidget>(dialog, id)->isEnabled()) << id;

    // Takes the normal from the cursor. Turning (0, 0, 1) by 90 degrees about y gives (1, 0, 0);
    // the cosine of the rounded angle is not exactly 0, so z is compared with a tolerance.
    press(dialog, 1380);
    EXPECT_EQ(child<QLineEdit>(dialog, 1020)->text(), QStringLiteral("1"));
    EXPECT_NEAR(form.normal[2], 0.0f, 1e-6);

    // Brackets the limit for a zero length. The second component is still 0 from the cursor, so
    // the length here is 0.00001 and is refused, while 0.0001 below is accepted.
    typeInto(dialog, 1020, QStringLiteral("0.00001"));
    typeInto(dialog, 1024, QStringLiteral("0"));
    press(dialog, 1);
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "still open";
    ASSERT_EQ(catcher.messages.size(), 1u);
    EXPECT_EQ(catcher.messages[0],
              QStringLiteral("平面の法線方向は、長さが0でないベクトルで指定して下さい。"));
    typeInto(dialog, 1020, QStringLiteral("0"));
    typeInto(dialog, 1024, QStringLiteral("0.0001"));
    press(dialog, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.plane, QxMakeMeshInPolylineForm::Specified);
    EXPECT_EQ(form.normal[2], 0.0001f);

    // OK has closed the dialog, but its widgets live until the end of the test and still follow
    // the plane choice.
    press(dialog, 1468);
    EXPECT_FALSE(child<QWidget>(dialog, 1020)->isEnabled());
}

TEST_F(MakeFigureDialogsTest, DivisionCountsAreReadAndRememberedOnOk) {
    QxMakePolylineFromCurveForm polyline;
    {
        // The inner scope destroys the dialog before the form is read, so the checks see what is
        // left after closing.
        QxMakePolylineFromCurveDlg dialog(polyline);
        dialog.show();
        EXPECT_EQ(child<QLineEdit>(dialog, 1177)->text(), QStringLiteral("20"));
        typeInto(dialog, 1177, QStringLiteral("7"));
        press(dialog, 1);
    }
    EXPECT_EQ(polyline.divisions, 7);
    // Two separate effects of OK: the count went into this form, and a form built afterwards
    // starts with 7 as well.
    EXPECT_EQ(QxMakePolylineFromCurveForm().divisions, 7);

    QxMakeMeshFromSurfaceForm mesh;
    {
        QxMakeMeshFromSurfaceDlg dialog(mesh);
        dialog.show();
        typeInto(dialog, 1182, QStringLiteral("3"));
        typeInto(dialog, 1453, QStringLiteral("11"));
        press(dialog, 2);
    }
    // The typed 3 and 11 must not reach the memory, so a new form still has 20.
    EXPECT_EQ(QxMakeMeshFromSurfaceForm().verticalDivisions, 20) << "Cancel keeps the old counts";
    {
        QxMakeMeshFromSurfaceDlg dialog(mesh);
        dialog.show();
        // The same numbers as in the cancelled run, so the button is what makes the difference.
        typeInto(dialog, 1182, QStringLiteral("3"));
        typeInto(dialog, 1453, QStringLiteral("11"));
        press(dialog, 1);
    }
    const QxMakeMeshFromSurfaceForm next;
    // Two unequal counts would reveal swapped fields: 1182 is the vertical count, 1453 the
    // horizontal one.
    EXPECT_EQ(next.verticalDivisions, 3);
    EXPECT_EQ(next.horizontalDivisions, 11);
}

// A count typed far beyond what memory allows is clamped to 1000 by the
// field, whether OK is clicked or Enter is pressed in the field.
TEST_F(MakeFigureDialogsTest, DivisionCountsAreClampedToTheMaximum) {
    QxMakePolylineFromCurveForm polyline;
    {
        QxMakePolylineFromCurveDlg dialog(polyline);
        dialog.show();
        typeInto(dialog, 1177, QStringLiteral("100000000"));
        press(dialog, 1);
    }
    EXPECT_EQ(polyline.divisions, 1000);
    {
        QxMakePolylineFromCurveDlg dialog(polyline);
        dialog.show();
        typeInto(dialog, 1177, QStringLiteral("100000000"));
        // Enter accepts the dialog while the focus is still in the field, so a clamp that waited
        // for the focus to leave would let 100000000 through.
        QTest::keyClick(child<QLineEdit>(dialog, 1177), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(polyline.divisions, 1000);

    QxMakeMeshFromSurfaceForm mesh;
    {
        QxMakeMeshFromSurfaceDlg dialog(mesh);
        dialog.show();
        typeInto(dialog, 1182, QStringLiteral("100000000"));
        typeInto(dialog, 1453, QStringLiteral("5000"));
        // Enter is pressed in the second field, yet both counts must come out clamped: 100000000
        // and 5000 each become 1000.
        QTest::keyClick(child<QLineEdit>(dialog, 1453), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(mesh.verticalDivisions, 1000);
    EXPECT_EQ(mesh.horizontalDivisions, 1000);
}

TEST_F(MakeFigureDialogsTest, SubdivisionAngleFollowsTheQuadCheckAndCancelRemembers) {
    QxMakeSDivSurfaceForm form;
    {
        QxMakeSDivSurfaceDlg dialog(form);
        dialog.show();
        EXPECT_TRUE(child<QCheckBox>(dialog, 1577)->isChecked());
        EXPECT_EQ(child<QLineEdit>(dialog, 1581)->text(), QStringLiteral("45"));
        // The angle edit and its two companion controls mean something only while quads are made,
        // so they follow check box 1577.
        for (const int id : {1581, 1579, 1580})
            EXPECT_TRUE(child<QWidget>(dialog, id)->isEnabled()) << id;
        press(dialog, 1577);
        for (const int id : {1581, 1579, 1580})
            EXPECT_FALSE(child<QWidget>(dialog, id)->isEnabled()) << id;
        // Ticked just before Cancel to show that this choice is dropped, unlike the quad check.
        press(dialog, 2261);
        press(dialog, 2);
    }
    const QxMakeSDivSurfaceForm next;
    // The quad choice survives Cancel, while the crease choice does not. Code that treats Cancel
    // as forgetting everything would fail here.
    EXPECT_FALSE(next.makeQuads);
    EXPECT_FALSE(next.setCreases) << "read only on OK";

    QxMakeMeshFromSDivSurfaceForm source;
    {
        QxMakeMeshFromSDivSurfaceDlg dialog(source);
        dialog.show();
        EXPECT_TRUE(child<QRadioButton>(dialog, 1712)->isChecked());
        press(dialog, 1713);
        press(dialog, 1);
    }
    // Read through the static accessor, so the check does not depend on how a new form is
    // initialised.
    EXPECT_EQ(QxMakeMeshFromSDivSurfaceForm::rememberedSource(),
              QxMakeMeshFromSDivSurfaceForm::ControlMesh);
}

TEST_F(MakeFigureDialogsTest, HeightMapRefusesUntilSizedAndNamedThenAddsTheMap) {
    // Declared first so that the folder outlives the document whose autosave path lies in it.
    WqzTestFolder folder;
    CursorViewManager views;
    CMy3DViewDoc document(folder.file("autosave"));
    document.setViewManager(&views);
    views.documentForViews = &document;
    // The later check compares against this count, so it holds whatever figures a new document
    // starts with.
    const std::size_t figures = document.getFigureList().size();

    QxMakeHeightMapForm form(views);
    // Stands in for reading a file: the name alone decides the size. "column.png" gives an image 1
    // wide and 2 high, which is too narrow, and another name gives 2 x 2.
    form.setImageReader([](const std::string& path) {
        QxImageBuffer image(path == "column.png" ? 1 : 2, 2);
        image.fillRect(0, 0, 1, 1, 255, 255, 255);
        return image;
    });
    {
        QxMakeHeightMapDlg dialog(form);
        dialog.show();
        // Nine labels in three groups of x, y and z, so k % 3 is the axis: label 1670 + 5 has the
        // colour of axis 2.
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(labelColour(dialog, 1670 + k), controlsAxisColor(k % 3)) << k;
        for (const int id : {1740, 1741, 1742, 1158, 1160, 1162, 1181, 1183, 1184})
            EXPECT_EQ(child<QLineEdit>(dialog, id)->text(), QStringLiteral("0")) << id;
        EXPECT_TRUE(child<QLineEdit>(dialog, 1744)->text().isEmpty());

        // Sizes are still 0 and no name is given, yet only the size is reported: the checks run in
        // a fixed order and stop at the first failure.
        press(dialog, 1);
        typeInto(dialog, 1158, QStringLiteral("4"));
        typeInto(dialog, 1160, QStringLiteral("6"));
        typeInto(dialog, 1162, QStringLiteral("2"));
        // The sizes 4, 6 and 2 now pass, so the empty name is the next thing refused.
        press(dialog, 1);
        typeInto(dialog, 1744, QStringLiteral("column.png"));
        // A name is present, so the image gets read, and its width of 1 is below the minimum of 2.
        press(dialog, 1);
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << "still open";
        typeInto(dialog, 1744, QStringLiteral("white.png"));
        press(dialog, 1);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    const std::vector<QString> expected = {
        QStringLiteral("大きさは、0より大きな値を指定して下さい。"),
        QStringLiteral("画像の名前を指定して下さい。"),
        QStringLiteral("幅と高さが2以上の大きさの画像を指定して下さい。"),
    };
    // Comparing the whole list checks the order as well and shows that the accepted OK added no
    // message.
    EXPECT_EQ(catcher.messages, expected);
    ASSERT_EQ(document.getFigureList().size(), figures + 1);
    // The new figure is looked for at the end of the list. The casts are asserted before use
    // because a null here would crash the lines that follow.
    auto* figure = dynamic_cast<QxHeightFieldFigure*>(document.getFigureList().back());
    ASSERT_NE(figure, nullptr);
    auto* field = dynamic_cast<QxHeightField*>(figure->getShape());
    ASSERT_NE(field, nullptr);
    EXPECT_DOUBLE_EQ(field->getExtentX(), 4.0);
    EXPECT_DOUBLE_EQ(field->getExtentY(), 6.0);
    // The height comes from the third size typed, 2, just as the extents come from 4 and 6.
    EXPECT_FLOAT_EQ(field->rows[1][1], 2.0f);
    // Making the map must leave an undo record, and this is its entry at index 0.
    EXPECT_EQ(document.undoHistory().historyBox().recordEntry(0), u"1 高さマップ作成");
    EXPECT_EQ(QxMakeHeightMapForm(views).imageName, "white.png");

    // Cancel remembers the name the form last read, not the typed one.
    {
        QxMakeHeightMapForm cancelled(views);
        QxMakeHeightMapDlg dialog(cancelled);
        dialog.show();
        // The name accepted by the previous dialog comes back through the new form, which gives
        // the cancelled edit below something to differ from.
        EXPECT_EQ(child<QLineEdit>(dialog, 1744)->text(), QStringLiteral("white.png"));
        typeInto(dialog, 1744, QStringLiteral("other.png"));
        press(dialog, 2);
    }
    EXPECT_EQ(QxMakeHeightMapForm(views).imageName, "white.png");
}

} // namespace
