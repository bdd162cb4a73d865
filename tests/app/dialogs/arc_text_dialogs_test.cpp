// The option dialogs of the arc and text operations over their forms, opened
// the way an operation opens them and driven through their controls.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAddArcInteractiveDlg.h"
#include "app/dialogs/QxAddTextInteractiveDlg.h"
#include "app/dialogs/QxOptionDialogBase.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxTextShape.h"
#include "figures/core/QxModelFigure.h"
#include "interaction/QxAddArcForm.h"
#include "interaction/QxAddTextForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Opens the arc and text option dialogs from their forms, finds the controls by id and checks that
// form, dialog and document stay in step. The fixture installs both dialogs for its document,
// which is what lets openOptionWindow build one from a form alone. Each form is then given a plain
// pointer to its window, and values set on the form have to appear in the fields. At the end that
// pointer is cleared before the window is released. The last test needs no dialog and converts a
// font record to a font and back.
template <typename T> T* control(QWidget* dialog, int id) {
    T* found = dialog->findChild<T*>(QString::number(id));
    // EXPECT_NE reports the missing id and carries on, since a fatal ASSERT_ cannot be used in a
    // function that returns a value.
    EXPECT_NE(found, nullptr) << id;
    return found;
}

// Goes from the option window to the handle around a dialog, and from there to the wanted dialog
// class. The result is null when the window is not such a handle or holds a different dialog, so
// the tests assert on it before they go on.
template <class Dialog> Dialog* dialogOf(QxOptionWindow* window) {
    auto* handle = dynamic_cast<QxOptionDialogHandle*>(window);
    return handle != nullptr ? qobject_cast<Dialog*>(handle->window()) : nullptr;
}

// A line edit is emptied first so that the keys replace its text; in another widget they are added
// to what is there. The keys arrive one at a time, so the dialog also sees unfinished input:
// "-2.5" passes through "-", "-2" and "-2.".
void typeInto(QWidget* field, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->selectAll();
        edit->del();
    }
    QTest::keyClicks(field, text);
}

class ArcTextDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QxAddArcForm::resetRemembered();
        QxAddTextForm::resetRemembered();
        // The last argument supplies the position at which the dialog opens; the arc test checks
        // for the same 30, 40.
        QxAddArcInteractiveDlg::install(document, nullptr, nullptr, [] { return QPoint(30, 40); });
        QxAddTextInteractiveDlg::install(document, nullptr, nullptr, [] { return QPoint(30, 40); });
    }
    void TearDown() override {
        // The installed windows were given the document, so they are replaced by empty ones here,
        // while that member still exists. The resets keep remembered values from reaching the next
        // test.
        installOptionWindow<QxAddArcForm>({});
        installOptionWindow<QxAddTextForm>({});
        QxAddArcForm::resetRemembered();
        QxAddTextForm::resetRemembered();
    }

    CMy3DViewDoc document;
};

TEST_F(ArcTextDialogsTest, ArcDialogEditsTheFormAndClampsTheDivisions) {
    QxAddArcForm form(document);
    int ends = 0;
    form.endOperation = [&] { ++ends; };
    auto window = openOptionWindow(form);
    // The form gets a plain pointer and window keeps the ownership, so the form's pointer must be
    // cleared before window is reset.
    form.window = window.get();
    auto* dialog = dialogOf<QxAddArcInteractiveDlg>(window.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("円/円弧の追加"));
    EXPECT_EQ(dialog->pos(), QPoint(30, 40));
    // Opens collapsed: the radius and angle part is hidden.
    EXPECT_FALSE(control<QWidget>(dialog, QxAddArcForm::idRadius)->isVisibleTo(dialog));
    QTest::mouseClick(control<QPushButton>(dialog, QxAddArcForm::idCollapse), Qt::LeftButton);
    EXPECT_FALSE(form.collapsed);
    EXPECT_TRUE(control<QWidget>(dialog, QxAddArcForm::idRadius)->isVisibleTo(dialog));

    // The divisions only matter for the polyline.
    auto* divisions = control<Qx3DViewInputEdit>(dialog, QxAddArcForm::idDivisionCount);
    EXPECT_FALSE(divisions->isEnabled());
    control<QRadioButton>(dialog, QxAddArcForm::idPolyline)->click();
    EXPECT_EQ(form.outputKind, 1);
    EXPECT_TRUE(divisions->isEnabled());
    // The number is far above the limit, and the form already holds the maximum of 10000 while the
    // field still has the focus.
    typeInto(divisions, QStringLiteral("100000000"));
    EXPECT_EQ(form.divisionCount, QxAddArcForm::maximumDivisionCount);
    // Leaving the field rewrites it clamped.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    // sendEvent delivers the event before it returns, so the text can be checked at once and the
    // test does not depend on the window really having the focus.
    QApplication::sendEvent(divisions, &leave);
    EXPECT_EQ(divisions->text(), QStringLiteral("10000"));
    EXPECT_EQ(form.divisionCount, QxAddArcForm::maximumDivisionCount);

    typeInto(control<Qx3DViewInputEdit>(dialog, QxAddArcForm::idCentreY), QStringLiteral("-2.5"));
    EXPECT_FLOAT_EQ(form.centre[1], -2.5f);
    QTest::mouseClick(control<QPushButton>(dialog, QxAddArcForm::idCircle), Qt::LeftButton);
    EXPECT_EQ(control<Qx3DViewInputEdit>(dialog, QxAddArcForm::idEndAngle)->text(),
              QStringLiteral("360"));
    // The circle button has set a full turn ending at 360. What remains of the turn is nothing, so
    // the end angle becomes 0.
    QTest::mouseClick(control<QPushButton>(dialog, QxAddArcForm::idSupplementary), Qt::LeftButton);
    EXPECT_EQ(control<Qx3DViewInputEdit>(dialog, QxAddArcForm::idEndAngle)->text(),
              QStringLiteral("0"));

    // A click elsewhere shows its values in the fields.
    form.setInputMode(1);
    // The point goes to the form and not through the dialog, so the 6 in the centre's Z field
    // proves that the form's change is carried back.
    ASSERT_TRUE(form.addPoint({4, 5, 6}));
    EXPECT_EQ(control<Qx3DViewInputEdit>(dialog, QxAddArcForm::idCentreZ)->text(),
              QStringLiteral("6"));

    QTest::mouseClick(control<QPushButton>(dialog, QxAddArcForm::idOk), Qt::LeftButton);
    // OK and Cancel both call endOperation, and commitPending tells them apart. The callback here
    // just counts, so the dialog stays open and Cancel can still be clicked after OK.
    EXPECT_TRUE(form.commitPending);
    EXPECT_EQ(ends, 1);
    QTest::mouseClick(control<QPushButton>(dialog, QxAddArcForm::idCancel), Qt::LeftButton);
    EXPECT_FALSE(form.commitPending);
    EXPECT_EQ(ends, 2);

    // The operation lets go: the dialog hides and is deleted later.
    QPointer<QxAddArcInteractiveDlg> watched(dialog);
    form.window = nullptr;
    window.reset();
    EXPECT_FALSE(watched->isVisible());
    // A deferred deletion waits for an event loop, and none runs here, so the pending event is
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(ArcTextDialogsTest, TextDialogEditsTheFormAndTheCurrentText) {
    auto form = std::make_unique<QxAddTextForm>(document);
    int ends = 0;
    form->endOperation = [&] { ++ends; };
    auto window = openOptionWindow(*form);
    form->window = window.get();
    auto* dialog = dialogOf<QxAddTextInteractiveDlg>(window.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("文字列の追加"));

    auto* addAndNext = control<QPushButton>(dialog, QxAddTextForm::idAddAndNext);
    EXPECT_FALSE(addAndNext->isEnabled());
    auto* text = control<QPlainTextEdit>(dialog, QxAddTextForm::idText);
    QTest::keyClicks(text, QStringLiteral("ab"));
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, QStringLiteral("c"));
    // Return starts a new block in the text edit, and the form receives it as a single line feed.
    EXPECT_EQ(form->text, u"ab\nc");
    EXPECT_TRUE(addAndNext->isEnabled());

    QTest::mouseClick(control<QPushButton>(dialog, QxAddTextForm::idCollapse), Qt::LeftButton);
    typeInto(control<Qx3DViewInputEdit>(dialog, QxAddTextForm::idOriginX), QStringLiteral("3"));
    QTest::mouseClick(addAndNext, Qt::LeftButton);
    ASSERT_EQ(document.getFigureList().size(), 1u);
    // The added text stays the current one, which is why the alignment change below acts on this
    // figure and does not wait for the next.
    EXPECT_FALSE(form->noCurrentText);

    // A changed alignment restyles the current text at once.
    control<QComboBox>(dialog, QxAddTextForm::idHorizontalAlign)->setCurrentIndex(2);
    EXPECT_EQ(form->horizontalAlign, 2);
    const auto* shape =
        static_cast<const QxTextShape*>(document.getFigureList().back()->getShape());
    EXPECT_EQ(shape->horizontalAlign, 2);
    EXPECT_EQ(shape->origin.x, 3.0);

    // A click shows the new origin.
    form->placeAt({7, 8, 9}, {0, 0, 1}, 4);
    EXPECT_EQ(control<Qx3DViewInputEdit>(dialog, QxAddTextForm::idOriginY)->text(),
              QStringLiteral("8"));

    QTest::mouseClick(control<QPushButton>(dialog, QxAddTextForm::idClose), Qt::LeftButton);
    EXPECT_EQ(ends, 1);
    // The order matters: the form lets go of the window, the window is released, and the form goes
    // last because the dialog works on it.
    form->window = nullptr;
    window.reset();
    form.reset();
}

TEST(TextFontMapping, RecordAndFontRoundTrip) {
    QxFontRecord record = QxAddTextForm::initialFont();
    // A bold weight and italics are asked for explicitly, so both have to pass through the QFont
    // and come back.
    record.weight = 700;
    record.italic = 1;
    const QxFontRecord back = recordFromFont(fontFromRecord(record), record);
    EXPECT_EQ(getFontFaceName(back), getFontFaceName(record));
    EXPECT_EQ(back.height, 10 * kUiTextHeight);
    EXPECT_EQ(back.weight, 700);
    EXPECT_EQ(back.italic, 1);
}

} // namespace
