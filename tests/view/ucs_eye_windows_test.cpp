// The user-coordinate-system and eye-position list windows, the attribute and
// selection dialogs, and the view manager's part of switching systems.

#include "app/controls/Qx3DViewInputEdit.h"
#include "view/QxDialogMessage.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUserCoordinateSystem.h"
#include "document/QxViewpoint.h"
#include "figures/core/QxApplicationOptions.h"
#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"
#include "tests/view/view_manager_test_host.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "app/dialogs/QxEyePositionAttributeDlg.h"
#include "app/dialogs/QxEyePositionsDlg.h"
#include "view/QxGLViewEngine.h"
#include "view/QxRegisterEyePositionForm.h"
#include "view/QxSelectEyePositionDlg.h"
#include "app/dialogs/QxUCSListDlg.h"
#include "view/QxCommandRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString selectFirstMessage = QStringLiteral("この操作は、視点を選択してから行ってください。");

// Runs `script` on the next modal dialog from inside its event loop.
void whenShown(std::function<void(QWidget*)> script) {
    // Must be called before the step that opens the dialog, because that step does not return
    // until the dialog closes. The timer waits for the next event loop, which is then the dialog's
    // own.
    QTimer::singleShot(0, qApp, [script] {
        QWidget* dialog = QApplication::activeModalWidget();
        // A failed ASSERT leaves this lambda alone, so the script is not run on a null dialog, but
        // the test goes on after it.
        ASSERT_NE(dialog, nullptr);
        script(dialog);
    });
}

// An unrotated system whose origin lies at (x, y, z) in the world: the last column of the matrix
// holds the shift.
Qx3DTMatrix shiftedFrame(double x, double y, double z) {
    Qx3DTMatrix m;
    setIdentityMatrix(m);
    m(0, 3) = x;
    m(1, 3) = y;
    m(2, 3) = z;
    return m;
}

// A document wired to the recording view manager, without views.
class WindowFixture : public ::testing::Test {
protected:
    WindowFixture() : savedOptions_(getApplicationOptions()) {
        document = std::make_unique<CMy3DViewDoc>(folder.file("autosave"));
        document->setViewManager(&views);
        document->setPrompts(&prompts);
        views.documentForViews = document.get();
        // Message texts are collected instead of shown, so no box waits for a click. The handler
        // captures this fixture, which is why the destructor puts the previous one back.
        previousHandler_ = setDialogMessageHandler(
            [this](QWidget*, const QString& text) { messages.push_back(text); });
    }
    ~WindowFixture() override {
        setDialogMessageHandler(previousHandler_);
        // Destroyed before the options are restored, so the document lives entirely under the
        // test's options.
        document.reset();
        getApplicationOptions() = savedOptions_;
    }

    // A new document already holds World at index 0, so the first name added here gets index 1.
    // Origins lie at x = 10, 20 and so on, which gives each system a matrix of its own.
    void addSystems(const std::vector<std::u16string>& names) {
        double shift = 10;
        for (const auto& name : names) {
            document->getUserCoordinateSystems().push_back(
                std::make_unique<QxUserCoordinateSystem>(name, shiftedFrame(shift, 0, 0)));
            shift += 10;
        }
    }
    // Each name is followed by a comma, the last one too: "World,A,".
    std::u16string systemNames() const {
        std::u16string s;
        for (const auto& system : document->getUserCoordinateSystems())
            s += system->name + u",";
        return s;
    }
    // Makes one eye position per character and sets viewAngle1 to its index, so the angles handed
    // to a view tell which entry was used. It writes straight into the list, without an undo
    // record.
    void addEyePositions(const std::u16string& names) {
        int k = 0;
        for (char16_t c : names) {
            auto eye = std::make_unique<QxViewpoint>(std::u16string(1, c));
            eye->viewAngle1 = k++;
            document->getEyePositions().push_back(std::move(eye));
        }
    }
    std::u16string eyeNames() const {
        std::u16string s;
        for (const auto& e : document->getEyePositions())
            s += e->name;
        return s;
    }
    // One character per eye position in list order: "-x-" means that the second of three is
    // marked.
    std::u16string marks() const {
        std::u16string s;
        for (const auto& e : document->getEyePositions())
            s += e->openWithDocument ? u'x' : u'-';
        return s;
    }
    // Row texts are joined without a separator, so the rows World, A and B read "WorldAB".
    static std::u16string listTexts(const QListWidget* list) {
        std::u16string s;
        for (int i = 0; i < list->count(); ++i)
            s += list->item(i)->text().toStdU16String();
        return s;
    }
    std::u16string lastHistoryEntry() const {
        // With the entries "1 X" and "-----" this returns "1 X"; a box holding less than two
        // entries gives an empty string.
        const auto& entries = document->undoHistory().historyBox().entries();
        // The box ends in its "-----" entry.
        return entries.size() >= 2 ? entries[entries.size() - 2] : std::u16string();
    }

    WqzTestFolder folder;
    FakeViewManager views;
    FakeDocumentPrompts prompts;
    std::unique_ptr<CMy3DViewDoc> document;
    std::vector<QString> messages;

private:
    QxApplicationOptions savedOptions_;
    QxDialogMessageHandler previousHandler_;
};

using UcsListWindow = WindowFixture;
using EyePositionListWindow = WindowFixture;
using SelectEyePositionDialog = WindowFixture;

// ---- The coordinate-system list ----

TEST_F(UcsListWindow, ListsTheSystemsAndTheButtonsFollowTheSelection) {
    addSystems({u"A", u"B"});
    QxUCSListDlg window(&views);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ユーザー座標系一覧"));
    EXPECT_EQ(window.changeButton()->text(), QStringLiteral("座標系\n変更"));
    // Row numbers equal system indexes, with World in row 0, which is also the current system
    // here.
    window.updateList();
    EXPECT_EQ(listTexts(window.list()), u"WorldAB");
    EXPECT_EQ(window.list()->currentRow(), 0);

    // The last case goes back to World to show that the buttons are switched off again, not just
    // off at the start.
    const struct {
        int row;
        bool deleteEnabled;
        bool changeEnabled;
    } cases[] = {{0, false, false}, {1, true, true}, {2, true, true}, {0, false, false}};
    for (const auto& c : cases) {
        window.list()->setCurrentRow(c.row);
        EXPECT_EQ(window.deleteButton()->isEnabled(), c.deleteEnabled) << c.row;
        EXPECT_EQ(window.changeButton()->isEnabled(), c.changeEnabled) << c.row;
    }

    // The current system never offers a change, but can be deleted.
    ASSERT_TRUE(document->selectUserCoordinateSystem(2, true));
    // The refill moves the caret to the current system, here row 2 without any click.
    window.updateList();
    EXPECT_EQ(window.list()->currentRow(), 2);
    EXPECT_TRUE(window.deleteButton()->isEnabled());
    EXPECT_FALSE(window.changeButton()->isEnabled());
}

TEST_F(UcsListWindow, ChangeMakesTheSelectedSystemCurrentAndReselectingSavesNoView) {
    addSystems({u"A"});
    QxUCSListDlg window(&views);
    window.updateList();
    window.list()->setCurrentRow(1);
    QTest::mouseClick(window.changeButton(), Qt::LeftButton);
    EXPECT_EQ(document->getCurrentUserCoordinateSystemIndex(), 1);
    // Exactly one save and one restore: the view of the system being left is stored, then that of
    // the new one is brought in.
    EXPECT_EQ(views.count("saveViewToCoordinateSystem"), 1);
    EXPECT_EQ(views.count("restoreViewFromCoordinateSystem"), 1);
    EXPECT_TRUE(views.called("resetToDefaultInteraction"));
    EXPECT_TRUE(views.called("redraw"));

    // Again on the current system (a double click is the same command).
    views.clearCalls();
    // Choosing the current system again still succeeds, but no view is saved or restored. The
    // calls were cleared above, so the checks cover this selection and the window's command
    // together.
    EXPECT_TRUE(document->selectUserCoordinateSystem(1, true));
    window.onChangeSystem();
    EXPECT_EQ(document->getCurrentUserCoordinateSystemIndex(), 1);
    EXPECT_FALSE(views.called("saveViewToCoordinateSystem"));
    EXPECT_FALSE(views.called("restoreViewFromCoordinateSystem"));
    EXPECT_FALSE(views.called("orientViewsToCoordinateSystem"));
}

TEST_F(UcsListWindow, DeletingTheCurrentSystemRestoresWorldAndUndoBringsItBack) {
    addSystems({u"A", u"B"});
    // Two different angles show whose view is stored where: switching to A stores 11 with World,
    // and 22 belongs to A from then on.
    views.mainViewAngle1 = 11; // the view while World is current
    ASSERT_TRUE(document->selectUserCoordinateSystem(1, true));
    views.mainViewAngle1 = 22; // turned while A is current

    QxUCSListDlg window(&views);
    window.updateList();
    window.list()->setCurrentRow(1);
    QTest::mouseClick(window.deleteButton(), Qt::LeftButton);

    // Deleting the current system first switches to World, which stores 22 with A and brings back
    // 11. Then A is removed.
    EXPECT_EQ(document->getCurrentUserCoordinateSystemIndex(), 0);
    EXPECT_EQ(views.mainViewAngle1, 11) << "World's view restored";
    EXPECT_EQ(systemNames(), u"World,B,");
    EXPECT_EQ(listTexts(window.list()), u"WorldB");
    EXPECT_EQ(lastHistoryEntry(), u"1 ユーザー座標系の削除");

    // Undo puts A back at its old index but does not make it current again.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(systemNames(), u"World,A,B,");
    EXPECT_EQ(document->getCurrentUserCoordinateSystemIndex(), 0);
    // A kept the view it had when it was left.
    EXPECT_EQ(document->getUserCoordinateSystems()[1]->savedView.viewAngle1, 22);
}

TEST_F(UcsListWindow, WorldCannotBeDeletedAndAddIsPostedUnlessPlacementRuns) {
    addSystems({u"A"});
    QxUCSListDlg window(&views);
    window.updateList();
    window.list()->setCurrentRow(0);
    // Called directly, because the delete button is disabled on World's row and a click would not
    // reach the command.
    window.onDelete();
    EXPECT_EQ(systemNames(), u"World,A,");

    QTest::mouseClick(window.addButton(), Qt::LeftButton);
    // In this mode the second click posts nothing, so the list below holds one command after two
    // clicks.
    views.interactionMode = 85;
    QTest::mouseClick(window.addButton(), Qt::LeftButton);
    EXPECT_EQ(views.postedCommands, std::vector<int>{33555});
}

// ---- The eye-position list ----

TEST_F(EyePositionListWindow, StartsDisabledAndTheButtonsFollowTheCaret) {
    addEyePositions(u"abc");
    QxEyePositionsDlg window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("視点一覧"));
    // Hands the window its manager as well as the entries; later refills go through updateList()
    // without one.
    window.fillList(&views);
    EXPECT_EQ(listTexts(window.list()), u"abc");
    EXPECT_EQ(window.list()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(window.registerButton()->isEnabled());
    EXPECT_FALSE(window.showButton()->isEnabled());
    EXPECT_FALSE(window.attributesButton()->isEnabled());
    EXPECT_FALSE(window.deleteButton()->isEnabled());

    window.list()->setCurrentRow(1);
    EXPECT_TRUE(window.showButton()->isEnabled());
    EXPECT_TRUE(window.attributesButton()->isEnabled());
    EXPECT_TRUE(window.deleteButton()->isEnabled());

    // A refill keeps the selected entries still in range.
    window.list()->item(2)->setSelected(true);
    // Rows 1 and 2 are selected. Removing the last entry drops row 2, and row 1 stays selected
    // although its name changes next, so the selection is kept by row and not by name.
    document->getEyePositions().pop_back();
    document->getEyePositions()[1]->name = u"B";
    window.updateList();
    EXPECT_EQ(listTexts(window.list()), u"aB");
    ASSERT_EQ(window.list()->selectedItems().size(), 1);
    EXPECT_TRUE(window.list()->item(1)->isSelected());
    EXPECT_TRUE(window.deleteButton()->isEnabled());

    // Registering posts a command to the manager; the window adds no entry itself.
    QTest::mouseClick(window.registerButton(), Qt::LeftButton);
    EXPECT_EQ(views.postedCommands, std::vector<int>{33069});
}

TEST_F(EyePositionListWindow, CommandsWithoutASelectionShowTheMessageAndChangeNothing) {
    addEyePositions(u"abc");
    QxEyePositionsDlg window;
    window.fillList(&views);
    bool dialogRan = false;
    // This runner would accept the edit, so dialogRan staying false shows that the selection is
    // checked before the dialog opens.
    window.setAttributeDialogRunner([&](QWidget*, std::u16string&, bool&) {
        dialogRan = true;
        return true;
    });
    // The commands are called directly because their buttons are disabled while nothing is
    // selected.
    window.onAttributes();
    window.onDelete();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], selectFirstMessage);
    EXPECT_EQ(messages[1], selectFirstMessage);
    EXPECT_FALSE(dialogRan);
    EXPECT_EQ(eyeNames(), u"abc");
    EXPECT_FALSE(document->undoHistory().canUndo());
    EXPECT_FALSE(document->isModified());
}

// The edit always clears every other mark in the same step, also when the
// edited eye position does not take the mark.
TEST_F(EyePositionListWindow, AttributesClearEveryOtherMarkInOneUndoStep) {
    // Each case starts with b and d marked, "-x-x-". Renaming c without a mark therefore ends in
    // "-----", and keeping b's mark ends in "-x---" because d loses its own.
    const struct {
        const char* what;
        int row;
        bool mark;
        const char16_t* names;
        const char16_t* marks;
    } cases[] = {
        {"mark one", 0, true, u"Xbcde", u"x----"},
        {"rename an unmarked one", 2, false, u"abXde", u"-----"},
        {"keep the mark of a marked one", 1, true, u"aXcde", u"-x---"},
    };
    for (const auto& c : cases) {
        // The cases share one document, so history, entries and the modified flag are reset each
        // time. Otherwise a later check could pass on what an earlier case left.
        document->undoHistory().clearUndoRecords();
        document->getEyePositions().clear();
        addEyePositions(u"abcde");
        document->getEyePositions()[1]->openWithDocument = true;
        document->getEyePositions()[3]->openWithDocument = true;
        document->setModified(false);
        QxEyePositionsDlg window;
        window.fillList(&views);
        // Stands in for the modal dialog: it receives the entry's present name, writes the edit
        // through the references and returns true for OK.
        window.setAttributeDialogRunner([&](QWidget*, std::u16string& name, bool& mark) {
            EXPECT_EQ(name, std::u16string(1, u"abcde"[c.row])) << c.what;
            name = u"X";
            mark = c.mark;
            return true;
        });
        window.list()->setCurrentRow(c.row);
        window.list()->item(4)->setSelected(true); // only the first selected one stays
        window.onAttributes();

        EXPECT_EQ(eyeNames(), c.names) << c.what;
        EXPECT_EQ(marks(), c.marks) << c.what;
        EXPECT_EQ(listTexts(window.list()), c.names) << c.what;
        ASSERT_EQ(window.list()->selectedItems().size(), 1) << c.what;
        EXPECT_EQ(window.list()->row(window.list()->selectedItems().front()), c.row);
        EXPECT_TRUE(document->isModified()) << c.what;
        // A history entry is a number, a space and the operation's name; the part after the first
        // space is compared.
        EXPECT_EQ(lastHistoryEntry().substr(lastHistoryEntry().find(u' ') + 1),
                  u"視点位置の属性変更");

        // A single undo brings back the name and both marks, so the whole edit is one record.
        ASSERT_TRUE(document->undoLastEdit()) << c.what;
        EXPECT_EQ(eyeNames(), u"abcde") << c.what;
        EXPECT_EQ(marks(), u"-x-x-") << c.what;
        ASSERT_TRUE(document->redoNextEdit()) << c.what;
        EXPECT_EQ(marks(), c.marks) << c.what;
    }
}

TEST_F(EyePositionListWindow, CancelledAttributesChangeNothing) {
    addEyePositions(u"ab");
    document->getEyePositions()[1]->openWithDocument = true;
    QxEyePositionsDlg window;
    window.fillList(&views);
    // Writes an edit and then cancels. The window may take over these values only when the runner
    // returns true.
    window.setAttributeDialogRunner([](QWidget*, std::u16string& name, bool& mark) {
        name = u"changed";
        mark = true;
        return false;
    });
    window.list()->setCurrentRow(0);
    window.onAttributes();
    EXPECT_EQ(eyeNames(), u"ab");
    EXPECT_EQ(marks(), u"-x");
    EXPECT_FALSE(document->undoHistory().canUndo());
}

// The real modal dialog 448, scripted from inside its event loop.
TEST_F(EyePositionListWindow, AttributeDialogShowsNameAndMarkAndReturnsTheEdit) {
    addEyePositions(u"ab");
    document->getEyePositions()[0]->name = u"正面";
    QxEyePositionsDlg window;
    window.fillList(&views);
    window.list()->setCurrentRow(0);
    // Set up before the click below, which blocks until the dialog closes. Controls are found by
    // their object names, which are numbers written as text.
    whenShown([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("視点位置の属性"));
        auto* name = d->findChild<Qx3DViewInputEdit*>(QStringLiteral("1098"));
        auto* mark = d->findChild<QCheckBox*>(QStringLiteral("1805"));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(name->text(), QStringLiteral("正面"));
        EXPECT_EQ(mark->text(), QStringLiteral("ファイルを開いた時の視点位置"));
        EXPECT_FALSE(mark->isChecked());
        name->setText(QStringLiteral("上"));
        mark->setChecked(true);
        // Button "1" accepts, so name and mark reach the document.
        d->findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    QTest::mouseClick(window.attributesButton(), Qt::LeftButton);
    EXPECT_EQ(document->getEyePositions()[0]->name, u"上");
    EXPECT_TRUE(document->getEyePositions()[0]->openWithDocument);

    // Same dialog, closed with button "2": the typed "x" is dropped and the name from the first
    // run stays.
    whenShown([](QWidget* d) {
        d->findChild<Qx3DViewInputEdit*>(QStringLiteral("1098"))->setText(QStringLiteral("x"));
        d->findChild<QPushButton*>(QStringLiteral("2"))->click();
    });
    window.onAttributes();
    EXPECT_EQ(document->getEyePositions()[0]->name, u"上");
}

TEST_F(EyePositionListWindow, DeletingEntriesOneAndThreeOfFiveUndoesInOrder) {
    addEyePositions(u"01234");
    QxEyePositionsDlg window;
    window.fillList(&views);
    // Rows 1 and 3 go in one step. Taking 1 first moves entry 3 up to row 2, so deleting by the
    // old row number would hit entry 4 and leave "023" instead of "024".
    window.list()->setCurrentRow(1);
    window.list()->item(3)->setSelected(true);
    QTest::mouseClick(window.deleteButton(), Qt::LeftButton);
    EXPECT_EQ(eyeNames(), u"024");
    EXPECT_EQ(listTexts(window.list()), u"024");
    EXPECT_TRUE(document->isModified());
    EXPECT_EQ(lastHistoryEntry(), u"1 視点位置の削除");

    // One undo returns both entries to their own places, not to the end of the list.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(eyeNames(), u"01234");
    window.updateList();
    EXPECT_EQ(listTexts(window.list()), u"01234");
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(eyeNames(), u"024");
}

TEST_F(EyePositionListWindow, ShowFitsTheViewsSelectsTheSystemAndAppliesTheFirstSelected) {
    addSystems({u"A"});
    addEyePositions(u"abc");
    QxViewpoint& eye = *document->getEyePositions()[1];
    eye.coordinateSystem = 1;
    eye.viewAngle2 = -30;
    eye.viewAngle3 = 60;
    // An eye position stores its box as maximum and minimum per axis: x 1 and -2, y 3 and -4, z 5
    // and -6.
    const double box[6] = {1, -2, 3, -4, 5, -6};
    std::copy(box, box + 6, eye.box);

    QxEyePositionsDlg window;
    window.fillList(&views);
    window.list()->setCurrentRow(1);
    // Two rows are selected, and the first of them, b, is the one shown.
    window.list()->item(2)->setSelected(true);
    QTest::mouseClick(window.showButton(), Qt::LeftButton);

    // The view manager takes the three maxima first and then the three minima, so the window has
    // to reorder the stored box.
    const double maximaThenMinima[6] = {1, 3, 5, -2, -4, -6};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(views.lastFitBox[i], maximaThenMinima[i]) << i;
    EXPECT_EQ(document->getCurrentUserCoordinateSystemIndex(), 1);
    EXPECT_EQ(views.lastAppliedViewpointName, u"b");
    // The 1 comes from addEyePositions(), which numbers the entries; the other two angles were set
    // above.
    EXPECT_EQ(views.lastViewAngles[0], 1);
    EXPECT_EQ(views.lastViewAngles[1], -30);
    EXPECT_EQ(views.lastViewAngles[2], 60);
    // The order matters: switching systems restores that system's saved view, so the eye position
    // has to be applied after it or its angles would be overwritten.
    EXPECT_LT(views.indexOf("fitToBox"), views.indexOf("restoreViewFromCoordinateSystem"));
    EXPECT_LT(views.indexOf("restoreViewFromCoordinateSystem"),
              views.indexOf("applyViewpointToMainCamera"));
    EXPECT_TRUE(views.called("redraw"));

    // A double click is the same command.
    views.clearCalls();
    QListWidget* list = window.list();
    list->setCurrentRow(0);
    emit list->itemDoubleClicked(list->item(0));
    EXPECT_EQ(views.lastAppliedViewpointName, u"a");
}

// ---- The selection dialog of a mini camera window ----

TEST_F(SelectEyePositionDialog, OneEntryIsPreselectedAndNoneLeavesOkDisabled) {
    QxCamera camera;
    addEyePositions(u"a");
    {
        QxSelectEyePositionDlg dialog(document->getEyePositions(), camera, {});
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("視点位置の選択"));
        EXPECT_EQ(dialog.list()->currentRow(), 0);
        EXPECT_TRUE(dialog.okButton()->isEnabled());
    }
    // With two entries there is no obvious choice, so nothing is preselected and the user has to
    // pick.
    addEyePositions(u"b");
    QxSelectEyePositionDlg dialog(document->getEyePositions(), camera, {});
    EXPECT_TRUE(dialog.list()->selectedItems().isEmpty());
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    dialog.accept(); // OK cannot act without a selection
    EXPECT_EQ(dialog.chosenIndex(), -1);
    dialog.list()->setCurrentRow(1);
    EXPECT_TRUE(dialog.okButton()->isEnabled());
}

TEST_F(SelectEyePositionDialog, DoubleClickActsAsOkAndHandsTheAnglesOn) {
    addSystems({u"A"});
    addEyePositions(u"ab");
    QxViewpoint& eye = *document->getEyePositions()[1];
    eye.coordinateSystem = 1;
    eye.viewAngle1 = 10;
    eye.viewAngle2 = -20;
    eye.viewAngle3 = 170;
    eye.expandRatio = 2;
    // Maximum and minimum per axis: x 2 and 0, y 3 and 1, z 4 and 2. The centre is (1, 2, 3), and
    // with half-lengths of 1 the sphere around the box has radius √3.
    const double box[6] = {2, 0, 3, 1, 4, 2};
    std::copy(box, box + 6, eye.box);

    QxCamera camera;
    double handed[3] = {0, 0, 0};
    // The box and the expand ratio go into the camera directly, while the three angles are passed
    // to this callback for the caller to apply.
    QxSelectEyePositionDlg dialog(document->getEyePositions(), camera,
                                  [&](double a1, double a2, double a3) {
                                      handed[0] = a1;
                                      handed[1] = a2;
                                      handed[2] = a3;
                                  });
    // Queued before exec() so that it runs inside the dialog's loop. The row is made current
    // first, because the dialog accepts nothing without a selection.
    QTimer::singleShot(0, &dialog, [&] {
        QListWidget* list = dialog.list();
        list->setCurrentRow(1);
        emit list->itemDoubleClicked(list->item(1));
    });
    // Never hang the run should the double click not close the dialog.
    QTimer::singleShot(5000, &dialog, [&] { dialog.reject(); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenIndex(), 1);
    EXPECT_EQ(handed[0], 10);
    EXPECT_EQ(handed[1], -20);
    EXPECT_EQ(handed[2], 170);
    Qx3DPoint centre;
    double radius = 0;
    camera.getViewRangeBySphere(centre, radius, true);
    EXPECT_NEAR(centre.x, 1, 1e-12);
    EXPECT_NEAR(centre.y, 2, 1e-12);
    EXPECT_NEAR(centre.z, 3, 1e-12);
    EXPECT_NEAR(radius, std::sqrt(3.0), 1e-12);
    EXPECT_EQ(camera.expandRatio, 2);
    // The eye position's system is not made current here.
    EXPECT_EQ(document->getCurrentUserCoordinateSystemIndex(), 0);
}

// ---- The view manager's part of switching systems ----

class UcsViewManager : public ViewManagerFixture {
protected:
    static void expectSameMatrix(const Qx3DTMatrix& a, const Qx3DTMatrix& b) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(a(r, c), b(r, c), 1e-12) << r << "," << c;
    }
    static void expectPoint(const Qx3DPoint& p, const Qx3DPoint& q, double tolerance = 1e-9) {
        EXPECT_NEAR(p.x, q.x, tolerance);
        EXPECT_NEAR(p.y, q.y, tolerance);
        EXPECT_NEAR(p.z, q.z, tolerance);
    }
    // The centre of the camera's view sphere, taken as the point it looks at; the radius is
    // dropped.
    static Qx3DPoint worldGaze(const QxCamera& camera) {
        Qx3DPoint centre;
        double radius = 0;
        camera.getViewRangeBySphere(centre, radius, true);
        return centre;
    }
};

TEST_F(UcsViewManager, LeavingSavesTheMainViewAndComingBackRestoresIt) {
    createManager(800, 600);
    // Connects the document to the real manager, so that switching systems in the document reaches
    // the views.
    document->setViewManager(manager.get());
    Qx3DView* main = manager->getMainView();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->engine, nullptr);

    // A system at (100, 0, 0), turned 90° about z.
    Qx3DTMatrix turned = shiftedFrame(100, 0, 0);
    // The first column turns the system's x axis into world y and the second turns its y axis into
    // world -x. The system's point (1, 0, 0) therefore lies at (100, 1, 0) in the world.
    turned(0, 0) = 0;
    turned(0, 1) = -1;
    turned(1, 0) = 1;
    turned(1, 1) = 0;
    document->getUserCoordinateSystems().push_back(
        std::make_unique<QxUserCoordinateSystem>(u"A", turned));
    QxUserCoordinateSystem& world = *document->getUserCoordinateSystems()[0];
    QxUserCoordinateSystem& system = *document->getUserCoordinateSystems()[1];

    // Maxima first, then minima, so the view is centred on (5, 6, 7).
    main->engine->setViewRangeByBox(7, 8, 9, 3, 4, 5);
    const Qx3DPoint gazeInWorld = worldGaze(*main->engine->getCamera());
    const Qx3DTriangle worldPlane({0, 0, 2}, {1, 0, 2}, {0, 1, 2});
    main->setDrawingPlane(worldPlane);

    ASSERT_TRUE(document->selectUserCoordinateSystem(1, true));
    // World remembers the view and the plane it was left with.
    EXPECT_TRUE(world.savedViewValid);
    // The saved range is compared with the gaze noted before the switch, which shows that the view
    // was stored before the cameras turned.
    Qx3DPoint savedCentre;
    double savedRadius = 0;
    world.savedView.getViewRange(savedCentre, savedRadius);
    expectPoint(savedCentre, gazeInWorld);
    expectPoint(world.drawingPlane[0], worldPlane.getVertex0());
    expectPoint(world.drawingPlane[2], worldPlane.getVertex2());
    // Every view turned to the system; the main view drew on its plane.
    for (Qx3DView* view : manager->getEditingViews())
        expectSameMatrix(view->engine->getCamera()->orientation, system.systemToWorld());
    // Entering the system already gives it a valid saved view, before it has been left for the
    // first time.
    EXPECT_TRUE(system.savedViewValid);
    // The plane starts at the system's origin, and its second vertex lies one unit along the
    // system's x axis, which points along world y.
    expectPoint(main->getDrawingPlane().getVertex0(), {100, 0, 0});
    expectPoint(main->getDrawingPlane().getVertex1(), {100, 1, 0});

    // Elsewhere while A is current, then back to World.
    main->engine->setViewRangeByBox(150, 50, 50, 110, 10, 10);
    ASSERT_TRUE(document->selectUserCoordinateSystem(0, true));
    Qx3DPoint systemCentre;
    double systemRadius = 0;
    // The centre of the box set above: x (150 + 110) / 2 = 130, y and z (50 + 10) / 2 = 30. It is
    // kept in world coordinates although the system is shifted and turned.
    system.savedView.getViewRange(systemCentre, systemRadius);
    expectPoint(systemCentre, {130, 30, 30});

    const QxCamera& camera = *main->engine->getCamera();
    Qx3DTMatrix identity;
    setIdentityMatrix(identity);
    for (Qx3DView* view : manager->getEditingViews())
        expectSameMatrix(view->engine->getCamera()->orientation, identity);
    expectPoint(worldGaze(camera), gazeInWorld);
    Qx3DPoint c;
    double radius = 0;
    camera.getViewRangeBySphere(c, radius, true);
    EXPECT_NEAR(radius, savedRadius, 1e-9);
    expectPoint(main->getDrawingPlane().getVertex0(), worldPlane.getVertex0());
    expectPoint(main->getDrawingPlane().getVertex2(), worldPlane.getVertex2());
}

TEST_F(UcsViewManager, ListWindowsAreReachedThroughTheToolWindows) {
    createManager(400, 300);
    document->setViewManager(manager.get());
    document->getUserCoordinateSystems().push_back(
        std::make_unique<QxUserCoordinateSystem>(u"A", shiftedFrame(5, 0, 0)));
    document->getEyePositions().push_back(std::make_unique<QxViewpoint>(u"e"));
    QxUCSListDlg ucsWindow(manager.get());
    QxEyePositionsDlg eyeWindow;
    manager->toolWindows().ucsList = &ucsWindow;
    manager->toolWindows().eyePositionList = &eyeWindow;
    // Clears the manager's pointers to the local windows, also when an ASSERT returns early.
    // Declared after the windows, it is destroyed before them, so the manager is not left pointing
    // to a dead window.
    struct Unhook {
        Qx3DViewManager& m;
        ~Unhook() {
            m.toolWindows().ucsList = nullptr;
            m.toolWindows().eyePositionList = nullptr;
        }
    } unhook{*manager};
    ucsWindow.updateList();
    eyeWindow.fillList(manager.get());

    // The open window follows the switch by itself; the test does not refill it.
    ASSERT_TRUE(document->selectUserCoordinateSystem(1, true));
    EXPECT_EQ(ucsWindow.list()->currentRow(), 1);
    // Adding straight to the document's list tells no window, so the manager is asked to refresh.
    document->getEyePositions().push_back(std::make_unique<QxViewpoint>(u"f"));
    manager->refreshEyePositionList();
    EXPECT_EQ(eyeWindow.list()->count(), 2);

    // Applying an eye position moves the main camera to its box.
    QxViewpoint eye(u"v");
    const double box[6] = {2, 0, 3, 1, 4, 2};
    std::copy(box, box + 6, eye.box);
    eye.expandRatio = 3;
    // World is made current first, so that the view restored by this switch cannot overwrite the
    // eye position applied next.
    ASSERT_TRUE(document->selectUserCoordinateSystem(0, true));
    manager->applyViewpointToMainCamera(eye);
    const QxCamera& camera = *manager->getMainView()->engine->getCamera();
    Qx3DPoint centre;
    double radius = 0;
    camera.getViewRangeBySphere(centre, radius, true);
    expectPoint(centre, {1, 2, 3});
    EXPECT_NEAR(radius, std::sqrt(3.0), 1e-12);
    EXPECT_EQ(camera.expandRatio, 3);
}

// Dialog 674 answered with a fixed name.
struct UcsEyeRegisterDialog : QxRegisterEyePositionDialog {
    // Counts cancelled runs too, and leaves the form untouched when it returns false.
    bool run(QxRegisterEyePositionForm& form) override {
        ++runs;
        if (!accept)
            return false;
        form.name = u"新";
        return true;
    }
    bool accept = true;
    int runs = 0;
};

TEST_F(UcsViewManager, RegisteringShowsTheNewEyePositionSelectedAloneInTheOpenList) {
    createManager(400, 300);
    document->setViewManager(manager.get());
    UcsEyeRegisterDialog dialog;
    // The dialog stays installed beyond this call and is a local object, so Unhook takes it out
    // again when the test ends.
    installFormDialog<QxRegisterEyePositionForm>(&dialog);
    QxEyePositionsDlg eyeWindow;
    manager->toolWindows().eyePositionList = &eyeWindow;
    struct Unhook {
        Qx3DViewManager& m;
        ~Unhook() {
            m.toolWindows().eyePositionList = nullptr;
            installFormDialog<QxRegisterEyePositionForm>(nullptr);
        }
    } unhook{*manager};
    for (const char16_t* name : {u"a", u"b", u"c"})
        document->getEyePositions().push_back(std::make_unique<QxViewpoint>(name));
    eyeWindow.fillList(manager.get());
    QListWidget* list = eyeWindow.list();

    struct Case {
        const char* name;
        std::vector<int> selectedBefore; // the first one is the caret entry
        bool accept;
        std::vector<int> selectedAfter;
        int caretAfter;
    };
    // The cases build on each other: the list grows from 3 entries to 4 and then to 5, so the new
    // entries land in rows 3 and 4. Cancelling adds none and keeps row 1 selected.
    const Case cases[] = {
        {"two selected", {0, 2}, true, {3}, 3},
        {"none selected", {}, true, {4}, 4},
        {"cancelled", {1}, false, {1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This clears the selection but not the caret, so in the second case the caret still
        // stands on the entry that the first case added.
        list->clearSelection();
        for (int row : c.selectedBefore)
            list->item(row)->setSelected(true);
        // The Current flag moves the caret alone. A plain setCurrentRow() would select that row
        // and drop the others, and {0, 2} would shrink to {0}.
        if (!c.selectedBefore.empty())
            list->setCurrentRow(c.selectedBefore.front(), QItemSelectionModel::Current);
        const std::size_t before = document->getEyePositions().size();
        dialog.accept = c.accept;
        // The command that the list's register button posts, run at once here. It reports success
        // even when the dialog is cancelled, so the entry count shows what happened.
        ASSERT_TRUE(manager->commands().execute(33069));
        ASSERT_EQ(document->getEyePositions().size(), before + (c.accept ? 1 : 0));
        ASSERT_EQ(list->count(), static_cast<int>(document->getEyePositions().size()));
        std::vector<int> selected;
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->isSelected())
                selected.push_back(row);
        EXPECT_EQ(selected, c.selectedAfter);
        EXPECT_EQ(list->currentRow(), c.caretAfter);
        // The buttons are on in all three cases, since an entry is selected after each: the new
        // one, or the old one after cancelling.
        EXPECT_TRUE(eyeWindow.showButton()->isEnabled());
        EXPECT_TRUE(eyeWindow.attributesButton()->isEnabled());
        EXPECT_TRUE(eyeWindow.deleteButton()->isEnabled());
    }
    EXPECT_EQ(dialog.runs, 3);
}

} // namespace
