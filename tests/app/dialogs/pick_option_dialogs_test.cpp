// The option dialogs of the move pickers, the 3D-cursor placement by a click
// and by two points, and adding a user coordinate system: they show their
// form's values under the control ids, and OK and Cancel do what the form
// says (a refusal is shown and the dialog stays).

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/Qx3DCursorClickDlg.h"
#include "app/dialogs/Qx3DCursorDragDlg.h"
#include "app/dialogs/QxAddUcsDlg.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMovePickDialogs.h"
#include "app/dialogs/QxOptionDialogBase.h"
#include "interaction/Qx3DCursorTwoPointForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Opens option dialogs over their forms and works them directly, since the open functions return
// at once with a window object that owns the dialog's life. A button press passes the typed values
// to the form, which either refuses with a message or sets its result and calls endOperation. The
// fixture collects the messages and counts the endings. Releasing the window only hides the dialog
// until deferred deletes are sent, so a test that opens a second dialog must send them in between.
class PickOptionDialogTest : public ::testing::Test {
protected:
    // The message handler is shared by the whole process and this one captures the fixture, so the
    // former handler is kept and must be put back before the fixture goes.
    PickOptionDialogTest() {
        previous = setDialogMessageHandler(
            [this](QWidget*, const QString& text) { messages.push_back(text); });
    }
    ~PickOptionDialogTest() override {
        setDialogMessageHandler(previous);
        // Deferred deletes normally wait for an event loop, and none runs here, so they are sent
        // by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Finds the dialog as the parent's single QDialog child. A released dialog whose deferred
    // delete has not been sent still counts and would fail the check.
    QWidget* dialogOf(QxOptionWindow& window) {
        const auto dialogs = parent.findChildren<QDialog*>();
        EXPECT_EQ(dialogs.size(), 1);
        (void)window;
        return dialogs.empty() ? nullptr : dialogs.front();
    }
    // Controls carry their id in decimal as object name. EXPECT is used here because a fatal
    // assertion needs a function returning void, as press does.
    static Qx3DViewInputEdit* edit(QWidget* dialog, int id) {
        auto* found = dialog->findChild<Qx3DViewInputEdit*>(QString::number(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    static QString text(QWidget* dialog, int id) { return edit(dialog, id)->text(); }
    static void press(QWidget* dialog, int id) {
        auto* button = dialog->findChild<QPushButton*>(QString::number(id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }

    QWidget parent;
    QxDialogMessageHandler previous;
    std::vector<QString> messages;
    // Number of endOperation calls. The callbacks count and do not close, so a test can press OK
    // and then Cancel in the same dialog.
    int ends = 0;
};

TEST_F(PickOptionDialogTest, AxisDialogShowsBothPointsAndRefusesEqualOnes) {
    QxMoveAxisForm form(nullptr);
    form.endOperation = [this] { ++ends; };
    form.first = {1, 2, 3};
    form.second = {4.5f, 5, 6};
    form.windowPlace = {30, 40};
    auto window = openMoveAxisDlg(form, &parent);
    QWidget* dialog = dialogOf(*window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("中心軸の指定"));
    // Fields 1035 and 1039 show x and z of the first point, 1025 shows x of the second; 4.5
    // appears without trailing zeros.
    EXPECT_EQ(text(dialog, 1035), QStringLiteral("1"));
    EXPECT_EQ(text(dialog, 1039), QStringLiteral("3"));
    EXPECT_EQ(text(dialog, 1025), QStringLiteral("4.5"));

    // The second point typed equal to the first: refused, the dialog stays.
    edit(dialog, 1025)->setText(QStringLiteral("1"));
    edit(dialog, 1026)->setText(QStringLiteral("2"));
    edit(dialog, 1027)->setText(QStringLiteral("3"));
    press(dialog, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("第1点と第2点には違う点を指定して下さい。"));
    EXPECT_EQ(ends, 0);
    // One differing coordinate is enough: (1, 2, -7) against (1, 2, 3) passes.
    edit(dialog, 1027)->setText(QStringLiteral("-7"));
    press(dialog, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(form.accepted);
    EXPECT_EQ(form.second, (QxFloat3{1, 2, -7}));

    // Cancel also ends the operation, and it takes back the acceptance set by the earlier OK.
    press(dialog, 2);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(form.accepted);

    // The window's end hides the dialog and deletes it later.
    window.reset();
    // The dialog pointer can still be used at this point; it dies when the deferred delete is sent
    // on the next line.
    EXPECT_FALSE(dialog->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(parent.findChildren<QDialog*>().isEmpty());
}

// The two dialogs differ on Cancel: the centre dialog accepts the shown point, the direction
// dialog rejects.
TEST_F(PickOptionDialogTest, CentreAndDirectionDialogsTakeTypedValues) {
    QxMoveCentreForm centre(nullptr);
    centre.endOperation = [this] { ++ends; };
    centre.point = {1, 2, 3};
    {
        auto window = openMoveCentreDlg(centre, &parent);
        QWidget* dialog = dialogOf(*window);
        EXPECT_EQ(text(dialog, 1022), QStringLiteral("2"));
        edit(dialog, 1024)->setText(QStringLiteral("9"));
        // Cancel applies the shown point.
        dialog->findChild<QPushButton*>(QStringLiteral("2"))->click();
        EXPECT_TRUE(centre.accepted);
        EXPECT_EQ(centre.point, (QxFloat3{1, 2, 9}));
    }
    // The first dialog has to be really gone, or dialogOf would find two under the parent.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QxMoveDirectionForm direction(nullptr);
    direction.endOperation = [this] { ++ends; };
    // Supplies the axis that the button copies into the fields: (0, 1, 0) puts 1 into 1022.
    direction.cursorZAxis = [] { return Qx3DPoint(0, 1, 0); };
    auto window = openMoveDirectionDlg(direction, &parent);
    QWidget* dialog = dialogOf(*window);
    press(dialog, QxMoveDirectionForm::cursorAxisButtonId);
    EXPECT_EQ(text(dialog, 1022), QStringLiteral("1"));
    edit(dialog, 1020)->setText(QStringLiteral("0.5"));
    press(dialog, 1);
    EXPECT_TRUE(direction.accepted);
    // The vector is taken as typed, not brought to unit length: (0.5, 1, 0).
    EXPECT_EQ(direction.vector, (QxFloat3{0.5f, 1, 0}));
    press(dialog, 2);
    EXPECT_FALSE(direction.accepted);
    // One ending from the centre dialog's Cancel and two from the direction dialog's OK and
    // Cancel.
    EXPECT_EQ(ends, 3);
}

TEST_F(PickOptionDialogTest, CursorDialogsShowTheFormAndEndThroughIt) {
    Qx3DCursorState cursor;
    cursor.sizes[0] = 4;
    cursor.sizes[1] = 4;
    cursor.sizes[2] = 10;
    // The forms read and write the local cursor through these two callbacks, so changes show in it
    // at once. It must outlive the forms.
    const Qx3DCursorAccess access{[&] { return cursor; },
                                  [&](const Qx3DCursorState& s) { cursor = s; }};
    // The reference is kept between runs and read when the form is built, so it has to be set
    // before that for the test to start from a known face.
    Qx3DCursorClickForm::keptReference() = Qx3DCursorClickForm::Bottom;
    Qx3DCursorClickForm click(nullptr, access);
    click.endOperation = [this] { ++ends; };
    click.placeAt({1, 1, 1}, {0, 0, 1});
    {
        auto window = open3DCursorClickDlg(click, &parent);
        QWidget* dialog = dialogOf(*window);
        // With the bottom face on the point at z 1 and a height of 10, the centre lies at 1 + 5 =
        // 6.
        EXPECT_EQ(text(dialog, 1236), QStringLiteral("6"));
        EXPECT_TRUE(dialog->findChild<QRadioButton*>(QStringLiteral("1258"))->isChecked());
        // The top face on the point: the centre moves down by the height.
        dialog->findChild<QRadioButton*>(QStringLiteral("1259"))->click();
        EXPECT_EQ(text(dialog, 1236), QStringLiteral("-4"));
        // The radio click has already moved the cursor, without OK: 1 - 5 = -4.
        EXPECT_DOUBLE_EQ(cursor.centre.z, -4);
        dialog->findChild<QCheckBox*>(QStringLiteral("1256"))->click();
        EXPECT_TRUE(click.alignToNormal);
        press(dialog, 2);
        EXPECT_FALSE(click.keepChanges);
        EXPECT_EQ(ends, 1);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Qx3DCursorTwoPointForm twoPoints(nullptr, access);
    twoPoints.endOperation = [this] { ++ends; };
    auto window = open3DCursorTwoPointDlg(twoPoints, &parent);
    QWidget* dialog = dialogOf(*window);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("2点による三次元カーソルの位置指定"));
    // Starts on the bottom and top faces of the cursor at its place now.
    EXPECT_EQ(text(dialog, 1039), QStringLiteral("-9"));
    EXPECT_EQ(text(dialog, 1027), QStringLiteral("1"));
    // Both points now have z -9 and coincide, so OK is refused with a message and the end count
    // stays at 1.
    edit(dialog, 1027)->setText(QStringLiteral("-9"));
    press(dialog, 1);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(ends, 1);
    edit(dialog, 1027)->setText(QStringLiteral("5"));
    press(dialog, 1);
    EXPECT_EQ(ends, 2);
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PickOptionDialogTest, AddUcsDialogShowsTheProposalAndChecksTheArea) {
    // The collapsed state is kept between runs, so it is set before the form is built for the
    // fields to start visible.
    QxAddUcsForm::keptCollapsed() = false;
    // The number 1 gives the proposed name UCS1, and 5.0 is the proposed length along the axes,
    // shown in 1052 and 1029.
    QxAddUcsForm form(nullptr, 1, 5.0);
    form.endOperation = [this] { ++ends; };
    auto window = openAddUcsDlg(form, &parent);
    QWidget* dialog = dialogOf(*window);
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("1098"))->text(),
              QStringLiteral("UCS1"));
    EXPECT_EQ(text(dialog, 1052), QStringLiteral("5"));
    EXPECT_EQ(text(dialog, 1029), QStringLiteral("5"));
    EXPECT_TRUE(edit(dialog, 1052)->isVisible());
    press(dialog, QxAddUcsForm::collapseButtonId);
    // The dialog stays collapsed for the rest of the test; hiding a field does not stop it from
    // being typed into or read.
    EXPECT_TRUE(form.collapsed);
    EXPECT_FALSE(edit(dialog, 1052)->isVisible());

    // A Y direction typed along X: the area check refuses it.
    edit(dialog, 1028)->setText(QStringLiteral("3"));
    edit(dialog, 1029)->setText(QStringLiteral("0"));
    press(dialog, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              QStringLiteral("3つの点が垂直を成していません。垂直になるように入力して下さい。"));
    EXPECT_EQ(ends, 0);
    // The check asks for an area, not for a right angle: (3, 0, 0) spans none with the X
    // direction, while (3, 2, 0) does and is accepted as typed.
    edit(dialog, 1029)->setText(QStringLiteral("2"));
    dialog->findChild<QLineEdit*>(QStringLiteral("1098"))->setText(QStringLiteral("Mine"));
    press(dialog, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(form.accepted);
    EXPECT_EQ(form.name, u"Mine");
    EXPECT_EQ(form.yPoint, (std::array<double, 3>{3, 2, 0}));
    // The rejection replaces the result of the earlier OK, as in the axis dialog.
    press(dialog, 2);
    EXPECT_FALSE(form.accepted);
}

// Field values reach the cursor when Apply (1078) is pressed, whereas the face buttons act at
// once. Cancel undoes both kinds of change.
TEST_F(PickOptionDialogTest, CursorDragDialogAppliesItsFieldsAndFollowsTheMode) {
    Qx3DCursorState cursor;
    cursor.centre = {1, 2, 3};
    cursor.sizes[2] = 10;
    // A copy taken before the form can touch the cursor, to compare with after Cancel.
    const Qx3DCursorState opening = cursor;
    const Qx3DCursorAccess access{[&] { return cursor; },
                                  [&](const Qx3DCursorState& s) { cursor = s; }};
    // The kept settings are cleared as a whole before the form reads them; collapsed is then set
    // by name so that the test does not depend on its default.
    Qx3DCursorDragForm::kept() = {};
    Qx3DCursorDragForm::kept().collapsed = false;
    Qx3DCursorDragForm form(nullptr, access);
    form.endOperation = [this] { ++ends; };
    int modeChanges = 0;
    form.modeChanged = [&] { ++modeChanges; };
    auto window = open3DCursorDragDlg(form, &parent);
    QWidget* dialog = dialogOf(*window);
    EXPECT_EQ(text(dialog, 1236), QStringLiteral("3"));
    EXPECT_EQ(text(dialog, 1242), QStringLiteral("10"));
    EXPECT_TRUE(dialog->findChild<QRadioButton*>(QStringLiteral("2218"))->isChecked());

    // Rotate mode: no reference, no "中心から指定".
    dialog->findChild<QRadioButton*>(QStringLiteral("2294"))->click();
    EXPECT_EQ(form.mode, Qx3DCursorDragForm::Rotate);
    EXPECT_EQ(modeChanges, 1);
    EXPECT_FALSE(dialog->findChild<QGroupBox*>(QStringLiteral("2296"))->isEnabled());
    EXPECT_FALSE(dialog->findChild<QCheckBox*>(QStringLiteral("1109"))->isEnabled());
    // Going back to the first mode must enable what rotating had disabled.
    dialog->findChild<QRadioButton*>(QStringLiteral("2218"))->click();
    EXPECT_TRUE(dialog->findChild<QCheckBox*>(QStringLiteral("1109"))->isEnabled());

    // "上面" moves the centre fields down by the height and applies them.
    dialog->findChild<QRadioButton*>(QStringLiteral("2297"))->click();
    // 3 - 10 = -7, a full height down from the opening centre.
    EXPECT_EQ(text(dialog, 1236), QStringLiteral("-7"));
    EXPECT_DOUBLE_EQ(cursor.centre.z, -7);

    edit(dialog, 1238)->setText(QStringLiteral("8"));
    press(dialog, 1078);
    EXPECT_DOUBLE_EQ(cursor.sizes[0], 8);
    // Apply leaves the operation running, unlike OK and Cancel.
    EXPECT_EQ(ends, 0);
    press(dialog, 2);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(form.keepChanges);
    // The applied size and the moved centre both return to their opening values, so the restore
    // covers the whole run and not just the last change.
    EXPECT_DOUBLE_EQ(cursor.sizes[0], opening.sizes[0]);
    EXPECT_DOUBLE_EQ(cursor.centre.z, 3);
}

} // namespace
