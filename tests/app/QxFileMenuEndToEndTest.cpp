// The File menu of the running program, end to end: the program's own
// start-up, then Open from the menu bar through the file dialog with its
// preview, an edit (select, copy, paste, memo), Save as, New, Open of the
// copy, the recent entry of the first file, and the program's real close.
// Every modal dialog is answered from a timer as a user would answer it.

#include "tests/app/end_to_end_support.h"

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/dialogs/QxFileIODlg.h"
#include "app/QxMainMenu.h"
#include "app/QxQtDocumentPrompts.h"
#include "app/dialogs/QxFileProgressDlg.h"
#include "app/dialogs/QxPasteOptionDlg.h"
#include "app/dialogs/QxSaveOptionDlg.h"
#include "document/CMy3DViewDoc.h"
#include "exchange/QxFileMenuCommands.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/wqz_test_support.h"
#include "tests/support/gui_focus.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using endToEnd::captureView;
using endToEnd::centreOf;
using endToEnd::describe;
using endToEnd::Pixel;
using endToEnd::processEventsUntil;
using endToEnd::ScopedEnvironment;

// Compared with the start of the dialog's filters, so it must match the shown name exactly.
const QString nativeOpenType = QStringLiteral("KalvenModellerファイル(*.kme)");

// The thumbnail's colour: far from any panel background.
constexpr int thumbRed = 220;
// Red exceeds the other two channels by 180, well over the 80 that openDocumentStep asks for.
// Swapping red and blue would fail that check.
constexpr int thumbGreen = 40;
constexpr int thumbBlue = 40;

std::string widgetSummary(QWidget* widget) {
    std::string text = widget->metaObject()->className();
    text += " \"" + widget->windowTitle().toStdString() + "\"";
    // A message box's text is added so that a failure tells what the program wanted to say.
    if (auto* box = qobject_cast<QMessageBox*>(widget)) {
        text += ": " + box->text().toStdString();
    }
    return text;
}

// Closes a dialog nobody expected with its most careful answer (Cancel, No,
// else OK), so that no step waits for ever.
void closeCarefully(QWidget* widget) {
    for (const char* id : {"2", "7", "1"}) {
        if (auto* button = widget->findChild<QAbstractButton*>(QString::fromLatin1(id))) {
            // click does nothing on a disabled button, so an answer that cannot be given now is
            // passed over for the next one.
            if (button->isVisible() && button->isEnabled()) {
                button->click();
                return;
            }
        }
    }
    // Dialogs without any of these buttons, such as Qt's file dialog, are rejected instead.
    if (auto* dialog = qobject_cast<QDialog*>(widget)) {
        dialog->reject();
    } else {
        widget->close();
    }
}

// Answers the program's modal dialogs from a timer: each expected dialog in
// turn, found as the active modal widget. Any other dialog is noted and
// closed carefully. The load's progress window is left to the load.
class ModalDriver : public QObject {
public:
    struct Step {
        std::string name;
        std::function<bool(QWidget*)> matches;
        // Must close its dialog; poll reports a failure if the dialog is still up afterwards.
        std::function<void(QWidget*)> answer;
    };

    ModalDriver() {
        // Timer events are also delivered inside a dialog's own loop. This lets the driver act
        // while the call that opened the dialog has not yet returned.
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, &ModalDriver::poll);
        timer_.start();
    }

    // Steps are answered strictly in the order they are added, and one must be added before the
    // action that opens its dialog. Otherwise the dialog counts as unexpected.
    void expect(Step step) { steps_.push_back(std::move(step)); }
    bool allAnswered() const { return steps_.empty(); }
    std::string pendingName() const { return steps_.empty() ? "" : steps_.front().name; }

    std::vector<std::string> answered;
    std::vector<std::string> unexpected;

private:
    void poll() {
        // An answer may process events itself, as openDocumentStep does while it waits, and the
        // timer then fires again. Without this guard the dialog being answered would be taken for
        // the next step or for an unexpected one.
        if (busy_) {
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        // The progress window is modal too, but closing it here would interfere with the load.
        if (modal == nullptr || !modal->isVisible() || qobject_cast<QxFileProgressDlg*>(modal)) {
            return;
        }
        busy_ = true;
        // Becomes null if the dialog is deleted while the answer runs, which makes the check
        // afterwards safe.
        const QPointer<QWidget> guard(modal);
        if (!steps_.empty() && steps_.front().matches(modal)) {
            // Moved out and removed before it runs, so the functions stay alive in the local.
            // allAnswered is therefore true from the start of the last answer and not from its
            // end.
            Step step = std::move(steps_.front());
            steps_.pop_front();
            answered.push_back(step.name);
            step.answer(modal);
            // An answer that could not close its dialog fails the step here
            // rather than hanging the test.
            if (guard && guard->isVisible() && QApplication::activeModalWidget() == guard) {
                ADD_FAILURE() << step.name << ": the dialog stayed open";
                closeCarefully(guard);
            }
        } else {
            // A dialog that is not the front step's lands here even if a later step would match
            // it.
            unexpected.push_back(widgetSummary(modal));
            closeCarefully(modal);
        }
        busy_ = false;
    }

    QTimer timer_;
    std::deque<Step> steps_;
    bool busy_ = false;
};

// Counts the shows of the load's progress window and knows whether one is
// still up.
class ProgressWatcher : public QObject {
public:
    // A filter on the application sees the events of all its widgets, so a window that opens and
    // closes between two checks is still counted.
    ProgressWatcher() { QApplication::instance()->installEventFilter(this); }
    ~ProgressWatcher() override { QApplication::instance()->removeEventFilter(this); }

    int shown = 0;
    // Looks at the widgets as they are now and not at the counter, since counting shows does not
    // tell when a window has gone.
    static bool anyVisible() {
        const QWidgetList all = QApplication::topLevelWidgets();
        return std::any_of(all.begin(), all.end(), [](QWidget* w) {
            return qobject_cast<QxFileProgressDlg*>(w) != nullptr && w->isVisible();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QxFileProgressDlg*>(watched)) {
            ++shown;
        }
        // The event is only observed; returning true would keep it from its widget.
        return false;
    }
};

QString menuItemText(const QAction* action) {
    // Keeps the part before the tab, which separates an item's name from its shortcut. A text
    // without a tab is returned whole.
    return action->text().section(u'\t', 0, 0);
}

// Opens the File menu as a user would (the menu fills its items when it
// shows), finds the item and closes the menu again; null when absent.
QAction* openFileMenuAndFind(CMainFrame& frame, const std::function<bool(QAction*)>& wanted) {
    QMenu* menu = menuWalk::menuAlong(frame, {"ファイル(&F)"});
    if (menu == nullptr) {
        return nullptr;
    }
    // popup returns at once, whereas exec would wait here until the menu was closed.
    menu->popup(frame.mapToGlobal(QPoint(10, 10)));
    processEventsUntil([&] { return menu->isVisible(); }, 5000);
    QAction* found = menuWalk::firstItemBelow(menu->actions(), wanted);
    // The menu is closed before the caller triggers the item, so that no open popup stands in the
    // way of the dialog that follows.
    menu->hide();
    QApplication::processEvents();
    return found;
}

QAction* fileMenuItem(CMainFrame& frame, const QString& text) {
    return openFileMenuAndFind(frame, [&](QAction* item) { return menuItemText(item) == text; });
}

// The view of the dialog's folder that is shown (list or details).
QAbstractItemView* shownFileView(QFileDialog& dialog) {
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (tree != nullptr && tree->isVisible()) {
        return tree;
    }
    // Can be null when the dialog has neither view, so callers must check.
    return dialog.findChild<QListView*>(QStringLiteral("listView"));
}

QModelIndex entryNamed(QAbstractItemView& view, const QString& name) {
    QAbstractItemModel* model = view.model();
    if (model == nullptr) {
        return {};
    }
    const QModelIndex root = view.rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex index = model->index(row, 0, root);
        if (index.data().toString() == name) {
            return index;
        }
    }
    // An invalid index means that the entry is not listed yet, and callers can ask again.
    return {};
}

// Chooses the file type whose shown name is `type` from the type list, as a
// user picking it from the combo box.
void chooseFileType(QFileDialog& dialog, const QString& type) {
    const QStringList filters = dialog.nameFilters();
    int wanted = -1;
    for (int i = 0; i < filters.size(); ++i) {
        // The dialog's filters carry their patterns after the shown name, so the name has to match
        // only the beginning, and the first match wins.
        if (filters[i].startsWith(type)) {
            wanted = i;
            break;
        }
    }
    ASSERT_GE(wanted, 0) << "no file type " << type.toStdString() << " in "
                         << filters.join(u'|').toStdString();
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(wanted);
    // Qt sends activated and textActivated for a user's choice but not for setCurrentIndex. They
    // are sent by hand so that the dialog reacts as it would to a real pick.
    emit combo->activated(wanted);
    emit combo->textActivated(combo->itemText(wanted));
}

// Types `text` into the dialog's file-name field with the keyboard focus
// there (the dialog only keeps typed text while the field has the focus).
void typeFileName(QFileDialog& dialog, const QString& text) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(activateWindowForTest(&dialog));
    edit->setFocus(Qt::OtherFocusReason);
    processEventsUntil([&] { return edit->hasFocus(); }, 5000);
    EXPECT_TRUE(edit->hasFocus());
    // With the old text selected, the first key replaces it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // The name completion's list may have opened under the field.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    EXPECT_EQ(edit->text(), text);
}

// Presses the dialog's Open or Save button.
void pressAccept(QFileDialog& dialog) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* ok = nullptr;
    if (buttons != nullptr) {
        // The accept button is a different standard button in each mode, so it is looked up by
        // mode.
        ok = buttons->button(dialog.acceptMode() == QFileDialog::AcceptOpen
                                 ? QDialogButtonBox::Open
                                 : QDialogButtonBox::Save);
    }
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
}

bool isFileDialog(QWidget* widget, QFileDialog::AcceptMode mode) {
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    return dialog != nullptr && dialog->acceptMode() == mode;
}

// The open dialog: the native type, the document selected in the folder's
// list (the preview follows the selection), preview and memo checked, the
// full path typed, OK. `fixtureThumbnail`: the thumbnail is the fixture's
// plain colour (a saved document's is a picture of the view). A non-empty
// `startFolder` is where the dialog must open (the last folder used).
ModalDriver::Step openDocumentStep(const std::string& path, const QString& expectedMemo,
                                   bool fixtureThumbnail, const std::string& startFolder = {}) {
    return {
        "open " + path, [](QWidget* w) { return isFileDialog(w, QFileDialog::AcceptOpen); },
        [path, expectedMemo, fixtureThumbnail, startFolder](QWidget* w) {
            auto& dialog = *qobject_cast<QFileDialog*>(w);
            auto* fileDialog = qobject_cast<QxFileIODlg*>(w);
            ASSERT_NE(fileDialog, nullptr) << "the open dialog is not the program's";
            EXPECT_TRUE(fileDialog->isOpenDialog());
            if (!startFolder.empty()) {
                EXPECT_EQ(dialog.directory().absolutePath().toStdString(), startFolder);
            }
            chooseFileType(dialog, nativeOpenType);
            // Type 1 is the entry for all readable files, so the native type is number 2.
            EXPECT_EQ(fileDialog->fileTypeIndex(), 2);

            const QString full = QString::fromStdString(path);
            const QString name = full.section(u'/', -1);
            // The path is split at its last slash: "/a/b/cube.kme" gives the name "cube.kme" and
            // the folder "/a/b".
            dialog.setDirectory(full.section(u'/', 0, -2));
            QAbstractItemView* view = shownFileView(dialog);
            ASSERT_NE(view, nullptr);
            QModelIndex entry;
            // The folder is read in the background, so the entry is looked up again on every try
            // until it appears. The last index found is kept for the click.
            ASSERT_TRUE(processEventsUntil([&] {
                entry = entryNamed(*view, name);
                return entry.isValid();
            })) << name.toStdString()
                << " is not listed";
            // An entry outside the visible part has a rectangle that a click on the viewport would
            // miss.
            view->scrollTo(entry);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                              view->visualRect(entry).center());
            // Memo and preview are awaited together, since the memo alone would not show that a
            // thumbnail was found.
            EXPECT_TRUE(processEventsUntil(
                [&] { return fileDialog->memoText() == expectedMemo && fileDialog->previewOn(); },
                10000))
                << "memo \"" << fileDialog->memoText().toStdString() << "\"";

            QFrame* frame = fileDialog->previewFrame();
            ASSERT_NE(frame, nullptr);
            const QImage picture = frame->grab().toImage();
            ASSERT_FALSE(picture.isNull());
            // The centre lies inside the thumbnail whatever its proportions, so a pixel in the
            // panel's background colour there would mean that nothing was drawn.
            const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
            QWidget* panel = frame->parentWidget() != nullptr ? frame->parentWidget() : frame;
            const QColor background = panel->palette().color(panel->backgroundRole());
            EXPECT_NE(centre.rgb(), background.rgb())
                << "preview centre " << centre.name().toStdString();
            if (fixtureThumbnail) {
                // The thumbnail's own colour, not a channel-swapped one.
                EXPECT_GT(centre.red(), centre.green() + 80) << centre.name().toStdString();
                EXPECT_GT(centre.red(), centre.blue() + 80) << centre.name().toStdString();
            }

            // Typing the full path makes the result independent of the list's selection, which has
            // served its purpose by now.
            typeFileName(dialog, full);
            EXPECT_EQ(dialog.selectedFiles(), QStringList{full});
            pressAccept(dialog);
        }};
}

// The save dialog: `name` typed, Save.
ModalDriver::Step saveAsStep(const QString& name, const std::string& expectedPath) {
    return {"save as " + name.toStdString(),
            [](QWidget* w) { return isFileDialog(w, QFileDialog::AcceptSave); },
            [name, expectedPath](QWidget* w) {
                auto& dialog = *qobject_cast<QFileDialog*>(w);
                auto* fileDialog = qobject_cast<QxFileIODlg*>(w);
                EXPECT_NE(fileDialog, nullptr) << "the save dialog is not the program's";
                if (fileDialog != nullptr) {
                    EXPECT_FALSE(fileDialog->isOpenDialog());
                    // Having no button and having a hidden one are both accepted for saving.
                    EXPECT_TRUE(fileDialog->settingsButton() == nullptr ||
                                !fileDialog->settingsButton()->isVisible());
                }
                typeFileName(dialog, name);
                // The typed "copy" has no extension, so the expected path ending in .kme also
                // checks the default suffix and the folder that the dialog opened in.
                EXPECT_EQ(dialog.selectedFiles(),
                          QStringList{QString::fromStdString(expectedPath)});
                pressAccept(dialog);
            }};
}

ModalDriver::Step pasteKeepingPositionsStep() {
    return {"paste keeping the positions",
            [](QWidget* w) { return qobject_cast<QxPasteOptionDlg*>(w) != nullptr; },
            [](QWidget* w) {
                EXPECT_EQ(w->windowTitle(), QStringLiteral("図形の貼り付け"));
                auto* keep = w->findChild<QRadioButton*>(QStringLiteral("1261"));
                // The button is found by its number, and the label is compared as well, so that a
                // changed numbering cannot select another choice unnoticed.
                ASSERT_NE(keep, nullptr);
                EXPECT_EQ(keep->text(), QStringLiteral("図形の位置を変更しない"));
                keep->click();
                auto* ok = w->findChild<QAbstractButton*>(QStringLiteral("1"));
                ASSERT_NE(ok, nullptr);
                ok->click();
            }};
}

ModalDriver::Step memoStep(const QString& memo) {
    return {"memo " + memo.toStdString(),
            [](QWidget* w) { return qobject_cast<QxSaveOptionDlg*>(w) != nullptr; },
            [memo](QWidget* w) {
                EXPECT_EQ(w->windowTitle(), QStringLiteral("保存の設定"));
                auto* edit = w->findChild<QPlainTextEdit*>(QStringLiteral("2137"));
                ASSERT_NE(edit, nullptr);
                // Replaces the whole memo, so nothing of the fixture's text remains.
                edit->setPlainText(memo);
                auto* ok = w->findChild<QAbstractButton*>(QStringLiteral("1"));
                ASSERT_NE(ok, nullptr);
                ok->click();
            }};
}

using MeshVertices = std::vector<std::vector<Qx3DPoint>>;

MeshVertices meshVerticesOf(CMy3DViewDoc& document) {
    MeshVertices meshes;
    // Keeps the order of the document's figure list, which the comparisons by position rely on. A
    // figure of another kind fails the test and is left out.
    for (QxModelFigure* figure : document.getFigureList()) {
        auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figure);
        EXPECT_NE(mesh, nullptr);
        if (mesh != nullptr) {
            std::vector<Qx3DPoint> vertices;
            mesh->getVertices(vertices);
            meshes.push_back(std::move(vertices));
        }
    }
    return meshes;
}

void expectEqualAtFloatPrecision(const MeshVertices& read, const MeshVertices& saved) {
    // A different number of meshes or vertices ends the comparison, as the loops index both sides
    // alike.
    ASSERT_EQ(read.size(), saved.size());
    for (std::size_t m = 0; m < read.size(); ++m) {
        ASSERT_EQ(read[m].size(), saved[m].size()) << "mesh " << m;
        for (std::size_t v = 0; v < read[m].size(); ++v) {
            // Both values are narrowed to float first, so differences that vanish in that rounding
            // are accepted. This allows for coordinates that have passed through a file or the
            // clipboard.
            EXPECT_EQ(static_cast<float>(read[m][v].x), static_cast<float>(saved[m][v].x));
            EXPECT_EQ(static_cast<float>(read[m][v].y), static_cast<float>(saved[m][v].y));
            EXPECT_EQ(static_cast<float>(read[m][v].z), static_cast<float>(saved[m][v].z));
        }
    }
}

class FileMenuEndToEndExclusiveDisplayTest : public ::testing::Test {
protected:
    // The options and the paste choices are shared by the whole process, so they are saved here
    // and put back by the destructor. Other tests in the same program would otherwise inherit
    // them.
    FileMenuEndToEndExclusiveDisplayTest()
        : config("XDG_CONFIG_HOME", home.file("config")), data("XDG_DATA_HOME", home.file("data")),
          state("XDG_STATE_HOME", home.file("state")), savedOptions(getApplicationOptions()),
          savedPlacement(QxPasteOptionDlg::rememberedPlacement()),
          savedFitting(QxPasteOptionDlg::rememberedFitting()) {
        // Should an open wrongly go to a new process, nothing starts (the
        // program would be this test program).
        setNewProcessProgramForTests(home.file("no-such-program"));
    }
    ~FileMenuEndToEndExclusiveDisplayTest() override {
        // The test calls this itself at its end, and here it also covers a test that stopped at a
        // failed assertion. It comes before the shared options are restored, so nothing the
        // program does on exit can alter them afterwards.
        app.ExitInstance();
        setNewProcessProgramForTests("");
        QxPasteOptionDlg::setRemembered(savedPlacement, savedFitting);
        getApplicationOptions() = savedOptions;
    }

    // The order of the members matters. home comes first because the environment paths are made
    // from it, and app comes last so that it is built with the redirected folders and destroyed
    // while they are still in force.
    WqzTestFolder home;
    WqzTestFolder documents;
    ScopedEnvironment config;
    ScopedEnvironment data;
    ScopedEnvironment state;
    QxApplicationOptions savedOptions;
    int savedPlacement;
    int savedFitting;
    CMy3DViewApp app;
};

TEST_F(FileMenuEndToEndExclusiveDisplayTest, OpensEditsSavesAsAndReopensThroughTheFileMenu) {
    const std::string cubePath = documents.file("cube.kme");
    const std::string copyPath = documents.file("copy.kme");
    {
        endToEnd::CubeDocumentExtras extras;
        extras.memo = u"立方体";
        // One plain colour over the whole picture lets a single pixel in the middle identify it.
        QxImageBuffer capture(256, 192);
        capture.fillRect(0, 0, 255, 191, thumbRed, thumbGreen, thumbBlue);
        extras.capture = capture;
        // The writer's autosave goes to home, because documents must hold nothing but the two
        // documents when its entries are checked at the end.
        endToEnd::writeCubeDocument(cubePath, home.file("writer-autosave"), 5.0, extras);
    }
    // Kept to prove at the end that neither opening nor saving a copy changed the first file.
    const std::vector<std::uint8_t> fixtureBytes = readWholeFile(cubePath);
    ASSERT_FALSE(fixtureBytes.empty());

    // The empty argument list means that no document is opened at start, as the checks on the
    // empty scene below require.
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_NE(app.mainFrame, nullptr);
    ASSERT_NE(app.document, nullptr);
    ASSERT_NE(app.viewManager, nullptr);
    CMainFrame& frame = *app.mainFrame;
    CMy3DViewDoc& doc = *app.document;
    Qx3DViewManager& manager = *app.viewManager;
    ASSERT_TRUE(doc.getFigureList().empty());
    ASSERT_TRUE(doc.pathName().empty());
    ASSERT_EQ(manager.views().size(), 4u);
    Qx3DView& view1 = *manager.views()[1];
    ASSERT_EQ(manager.getMainView(), &view1);

    ModalDriver driver;
    ProgressWatcher progress;

    // 1. ファイル(&F) > 開く(&O)... with the preview of the fixture.
    {
        QAction* open = fileMenuItem(frame, QStringLiteral("開く(&O)..."));
        ASSERT_NE(open, nullptr);
        // Expected before the trigger, because the dialog may run its own loop inside it and the
        // driver needs the step by then.
        driver.expect(openDocumentStep(cubePath, QStringLiteral("立方体"), true));
        open->trigger();
        // An answered dialog is not yet a loaded file, so the wait also asks that the progress
        // window is gone and the figure has arrived.
        ASSERT_TRUE(processEventsUntil([&] {
            return driver.allAnswered() && !ProgressWatcher::anyVisible() &&
                   doc.getFigureList().size() == 1;
        })) << "waiting for: "
            << driver.pendingName();
    }

    // 2. Loaded behind the progress window into this window.
    EXPECT_GE(progress.shown, 1);
    EXPECT_FALSE(ProgressWatcher::anyVisible());
    ASSERT_EQ(doc.getFigureList().size(), 1u);
    EXPECT_NE(dynamic_cast<QxTriangleMeshFigure*>(doc.getFigureList().front()), nullptr);
    EXPECT_EQ(doc.pathName(), cubePath);
    EXPECT_FALSE(doc.isModified());
    ASSERT_FALSE(app.recentFiles.entries().empty());
    EXPECT_EQ(app.recentFiles.entries().front(), cubePath);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("cube.kme - KalvenModeller"));
    {
        const QxImageBuffer picture = captureView(view1, doc);
        ASSERT_GT(picture.width(), 0);
        const Pixel centre = centreOf(picture);
        // A lit centre shows that the cube is drawn there, and the click of the next step aims at
        // that very point.
        EXPECT_TRUE(centre.lit()) << describe(centre);
    }

    // 3. Select the cube by a click in view 1, copy, paste in place, memo.
    QxModelFigure* cube = doc.getFigureList().front();
    QTest::mouseClick(&view1, Qt::LeftButton, Qt::NoModifier, view1.rect().center());
    ASSERT_TRUE(processEventsUntil([&] { return cube->isSelected(); }, 10000))
        << "the click did not select the cube";
    EXPECT_TRUE(frame.OnCommand(QxFrameCommand::copyFigures));
    ASSERT_NE(doc.prompts(), nullptr);
    EXPECT_TRUE(doc.prompts()->hasClipboardBlock());
    driver.expect(pasteKeepingPositionsStep());
    EXPECT_TRUE(frame.OnCommand(QxFrameCommand::pasteFigures));
    ASSERT_TRUE(processEventsUntil([&] {
        return driver.allAnswered() && doc.getFigureList().size() == 2;
    })) << "waiting for: "
        << driver.pendingName();
    {
        const MeshVertices meshes = meshVerticesOf(doc);
        ASSERT_EQ(meshes.size(), 2u);
        // Pasted where it was copied from.
        expectEqualAtFloatPrecision({meshes[1]}, {meshes[0]});
    }
    driver.expect(memoStep(QStringLiteral("変更済み")));
    EXPECT_TRUE(frame.OnCommand(QxFrameCommand::saveOptions));
    ASSERT_TRUE(processEventsUntil([&] { return driver.allAnswered(); }))
        << "waiting for: " << driver.pendingName();
    EXPECT_EQ(doc.memo, u"変更済み");
    // The paste and the memo are both unsaved now, which gives the save below something to clear.
    EXPECT_TRUE(doc.isModified());
    // Taken before saving, to compare with what is read back from the copy in step 5.
    const MeshVertices saved = meshVerticesOf(doc);

    // 4. Save as "copy" through the menu.
    {
        QAction* saveAs = fileMenuItem(frame, QStringLiteral("名前をつけて保存(&A)..."));
        ASSERT_NE(saveAs, nullptr);
        driver.expect(saveAsStep(QStringLiteral("copy"), copyPath));
        saveAs->trigger();
        // The cleared modified flag marks the end of the save; the answered dialog alone would
        // not.
        ASSERT_TRUE(processEventsUntil([&] { return driver.allAnswered() && !doc.isModified(); }))
            << "waiting for: " << driver.pendingName();
    }
    EXPECT_TRUE(QFile::exists(QString::fromStdString(copyPath)));
    EXPECT_EQ(doc.pathName(), copyPath);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("copy.kme - KalvenModeller"));
    ASSERT_FALSE(app.recentFiles.entries().empty());
    EXPECT_EQ(app.recentFiles.entries().front(), copyPath);
    // The states are refreshed before they are read. Nothing has changed since the save, so both
    // the command and its menu action must be disabled.
    frame.updateCommandStates();
    EXPECT_FALSE(frame.commands().state(QxFileCommand::save).enabled);
    ASSERT_NE(frame.action(QxFileCommand::save), nullptr);
    EXPECT_FALSE(frame.action(QxFileCommand::save)->isEnabled());

    // 5. New asks nothing and empties the scene; the copy opens with its memo.
    {
        // Any question raised by New would be closed by the driver and noted in this list, so an
        // equal size means that none came up.
        const std::size_t unexpectedBefore = driver.unexpected.size();
        EXPECT_TRUE(frame.OnCommand(QxFrameCommand::newDocument));
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
        }
        EXPECT_EQ(driver.unexpected.size(), unexpectedBefore) << "New asked something";
        EXPECT_TRUE(doc.getFigureList().empty());
        EXPECT_TRUE(doc.pathName().empty());
    }
    {
        QAction* open = fileMenuItem(frame, QStringLiteral("開く(&O)..."));
        ASSERT_NE(open, nullptr);
        // The counter runs through the whole test, so the second load is recognised by an increase
        // and not by a fixed number.
        const int shownBefore = progress.shown;
        // The copy's thumbnail is a picture of the view, so its colour is not checked. The dialog
        // must open in the documents folder, the last one used.
        driver.expect(
            openDocumentStep(copyPath, QStringLiteral("変更済み"), false, documents.path()));
        open->trigger();
        ASSERT_TRUE(processEventsUntil([&] {
            return driver.allAnswered() && !ProgressWatcher::anyVisible() &&
                   doc.getFigureList().size() == 2;
        })) << "waiting for: "
            << driver.pendingName();
        EXPECT_GT(progress.shown, shownBefore);
    }
    EXPECT_EQ(doc.pathName(), copyPath);
    EXPECT_EQ(doc.memo, u"変更済み");
    EXPECT_FALSE(doc.isModified());
    // Both cubes must come back in the same order and places as they had before saving.
    expectEqualAtFloatPrecision(meshVerticesOf(doc), saved);

    // 6. The fixture's recent entry reopens one cube in this window.
    {
        const std::vector<std::string>& recent = app.recentFiles.entries();
        const auto entry = std::find(recent.begin(), recent.end(), cubePath);
        ASSERT_NE(entry, recent.end());
        // Recent commands are numbered in list order, so the second entry has the number
        // firstRecent + 1. It is worked out before the trigger, because opening the file moves it
        // to the front.
        const int id = QxFileCommand::firstRecent + static_cast<int>(entry - recent.begin());
        // The item's text can hold more than the file name, so a part of it is enough here. The
        // comparison with the numbered action then confirms that it is the right entry.
        QAction* item = openFileMenuAndFind(frame, [](QAction* candidate) {
            return candidate->isVisible() && candidate->text().contains(QStringLiteral("cube.kme"));
        });
        ASSERT_NE(item, nullptr) << "no recent item names cube.kme";
        EXPECT_EQ(item, frame.action(id));
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
        // The copy with its two cubes is still loaded at first. The path and the single figure
        // together show that the fixture has replaced it.
        ASSERT_TRUE(processEventsUntil([&] {
            return !ProgressWatcher::anyVisible() && doc.pathName() == cubePath &&
                   doc.getFigureList().size() == 1;
        }));
    }
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(app.recentFiles.entries().front(), cubePath);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("cube.kme - KalvenModeller"));

    // 7. The fixture is untouched, the folder holds the two documents only,
    // and the program ends through its close.
    EXPECT_EQ(readWholeFile(cubePath), fixtureBytes);
    std::vector<std::string> names = documents.entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"copy.kme", "cube.kme"}));
    EXPECT_TRUE(driver.allAnswered());
    // The list is turned into text in place, so a failure names the dialogs that nobody expected.
    EXPECT_TRUE(driver.unexpected.empty()) << "unexpected dialogs: " << [&] {
        std::string all;
        for (const std::string& text : driver.unexpected) {
            all += text + "; ";
        }
        return all;
    }();
    // The document is unmodified, so the close has nothing to ask and must be accepted.
    EXPECT_TRUE(frame.close());
    EXPECT_FALSE(frame.isVisible());
    // This clears mainFrame, so the frame reference taken at the start must not be used any more.
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(app.mainFrame, nullptr);
}

} // namespace
