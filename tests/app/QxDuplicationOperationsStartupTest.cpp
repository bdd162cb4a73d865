// The running program installs the figure reproduction's window at start-up
// (and removes it at exit). Started through the view manager's start call on
// a selected box, window 338 opens compact; the move page's (10, 0, 0) with
// count 3 and "複製実行" add three boxes along X as the one step "図形の複製",
// and undoing it gives back, byte for byte, the document saved before. The
// window refuses a page switch over text that is not a number, and its
// page buttons follow their rules. The sweep along a path of a closed
// square, its segment path picked in the top view, gives one closed mesh
// "挿引"; two undos give back the file saved first. The copy to vertex
// positions opens window 379, the part creation dialog 655.

#include "app/CMainFrame.h"
#include "app/RegisterDuplicationOperations.h"
#include "app/CMy3DViewApp.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxCreateBlockDlg.h"
#include "view/QxDialogMessage.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxPartDialogForms.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "geometry/QxCamera.h"
#include "geometry/QxPointList.h"
#include "operations/QxCopyToVerticesHandler.h"
#include "operations/QxSweepAlongPathHandler.h"
#include "view/Qx3DView.h"
#include "figures/groups/QxPart.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "geometry/Qx3DTriangle.h"
#include "operations/QxFigureReproduceForm.h"
#include "operations/QxFigureReproduceHandler.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QTimer>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Controls carry their numeric id as object name. The search covers the whole subtree below the
// parent, so passing a page instead of the dialog limits it to that page. The result is null when
// no child has both the id and the class.
template <class Widget>
Widget* duplicationChild(QWidget* parent, int id) {
    return parent->findChild<Widget*>(QString::number(id));
}

// A closed box 0 … 2 on every axis, its faces outward.
QxTriangleMeshFigure* duplicationBox(CMy3DViewDoc& document) {
    // Corners 0 to 3 lie at z = 0 and corners 4 to 7 above them at z = 2.
    const Qx3DPoint c[8] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0},
                            {0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}};
    // Two triangles per side, wound counterclockwise as seen from outside. The first, 0-2-1, goes
    // (0,0,0), (2,2,0), (2,0,0), and its normal points to -Z, out of the bottom.
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    auto* mesh = new QxTriangleMesh;
    for (const auto& f : faces)
        mesh->addTriangle(Qx3DTriangle(c[f[0]], c[f[1]], c[f[2]]), 1e-7);
    // The topology is built once all twelve triangles are in, and before the figure receives the
    // mesh.
    mesh->buildTopology();
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(mesh);
    figure->setMaterial(document.getMaterialList().front());
    document.addFigure(figure);
    return figure;
}

// Binary mode keeps line-end translation from changing the bytes. A file that can't be opened
// gives an empty string, which the size check in the caller catches.
std::string duplicationFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the real program object against a temporary folder. Members are built in the order
// declared: the folder, the user folders that depend on it, a copy of the options, and the program
// last. Destruction goes the other way, so the program is gone before the folders it used.
class DuplicationOperationsStartupTest : public ::testing::Test {
protected:
    DuplicationOperationsStartupTest()
        : userFolders(folder),
          savedOptions(getApplicationOptions()) {
        // The remembered form state is shared by the whole process. Clearing it here is what makes
        // the first window open compact with count 1, whichever test ran before.
        QxFigureReproduceForm::remembered() = {};
        previousMessages = setDialogMessageHandler(
            [this](QWidget*, const QString& text) { messages.push_back(text); });
    }
    ~DuplicationOperationsStartupTest() override {
        // The program exits while the message handler is still in place, so a message raised on
        // the way out is collected. The handler captures this object and must be put back before
        // the members are destroyed. After the start-up test this is a second exit call.
        app.ExitInstance();
        setDialogMessageHandler(previousMessages);
        getApplicationOptions() = savedOptions;
        QxFigureReproduceForm::remembered() = {};
    }

    // Starts the operation and lets pending events run so the window can appear. It returns null
    // if no dialog 338 is shown, so callers assert on the result before using it.
    QDialog* startReproduction() {
        startFigureReproduce(app.mainFrame->viewManager());
        QApplication::processEvents();
        EXPECT_EQ(app.mainFrame->viewManager().currentInteractionMode(), 29);
        return endToEnd::shownDialog(QStringLiteral("338"));
    }

    WqzTestFolder folder;
    endToEnd::UserFolders userFolders;
    QxApplicationOptions savedOptions;
    QxDialogMessageHandler previousMessages;
    // Texts the program would have shown in message boxes, in order. Tests check the count as well
    // as the text, so an extra message also fails them.
    std::vector<QString> messages;
    CMy3DViewApp app;
};

TEST_F(DuplicationOperationsStartupTest, StartUpInstallsTheWindowAndExitRemovesIt) {
    // The installed state belongs to the process, so this also shows that earlier tests left
    // nothing behind.
    EXPECT_FALSE(duplicationOperationWindowsInstalled());
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_TRUE(duplicationOperationWindowsInstalled());
    app.ExitInstance();
    EXPECT_FALSE(duplicationOperationWindowsInstalled());
}

// A left click of the mouse at a device pixel of the view.
void duplicationClick(Qx3DView& view, double x, double y) {
    // Camera coordinates are device pixels while Qt events use logical ones. With a ratio of 2,
    // device pixel 300 becomes local position 150.
    const double ratio = view.devicePixelRatioF();
    const QPointF local(x / ratio, y / ratio);
    const QPointF global = view.mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    // The last button argument is the state after the event, so a release reports no button held
    // while the press reports the left one.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
}

TEST_F(DuplicationOperationsStartupTest, ReproductionAndSweepAreUndoneToTheFileSavedFirst) {
    ASSERT_TRUE(app.InitInstance({}));
    Qx3DViewManager& manager = app.mainFrame->viewManager();
    QxTriangleMeshFigure* box = duplicationBox(*app.document);
    // A closed square across the X axis at x = 40 and a segment along X.
    QxPointList square;
    // The square measures 2 by 2 in the plane x = 40, which gives an area of 4 for the volume
    // check of the sweep.
    const Qx3DPoint corners[4] = {{40, -1, -1}, {40, 1, -1}, {40, 1, 1}, {40, -1, 1}};
    // The modulo closes the outline: at k = 3 the segment runs from corner 3 back to corner 0.
    for (int k = 0; k < 4; ++k)
        square.addSegment(Qx3DSegment(corners[k], corners[(k + 1) % 4]), nullptr);
    auto* section = new QxPolylineFigure(square, app.document->getMaterialList().front());
    app.document->addFigure(section);
    // The path starts at the square's centre and is 10 long.
    app.document->addFigure(new QxLineSegmentFigure(Qx3DSegment({40, 0, 0}, {50, 0, 0})));
    // Fitting comes after all the figures are added, so the far end of the segment is inside the
    // views when it is clicked later.
    manager.fit();
    app.document->savePreview = false;
    const std::string before = folder.file("before.kme");
    const std::string after = folder.file("after.kme");
    // Saved before any figure is selected by the test. The second save repeats this by deselecting
    // everything first.
    app.document->writeWholeDocument(before);
    box->select(true);
    // Taken as a baseline, so the later check counts the steps added by the operation and not
    // those from the set-up.
    const int steps = app.document->undoHistory().count();

    QDialog* dialog = startReproduction();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("図形の複製"));
    auto* sheet = duplicationChild<QTabWidget>(dialog, QxFigureReproduceForm::sheetFrameId);
    auto* moveRadio = duplicationChild<QRadioButton>(dialog, 1547);
    auto* count = duplicationChild<Qx3DViewInputEdit>(dialog, QxFigureReproduceForm::countId);
    auto* moveOrder = duplicationChild<QComboBox>(dialog, QxFigureReproduceForm::moveOrderId);
    auto* rotationOrder =
        duplicationChild<QComboBox>(dialog, QxFigureReproduceForm::rotationOrderId);
    // All the lookups are checked together before the first one is used.
    ASSERT_TRUE(sheet && moveRadio && count && moveOrder && rotationOrder);
    EXPECT_FALSE(sheet->isVisible()) << "compact at the first opening";
    EXPECT_TRUE(moveRadio->isVisible());
    EXPECT_TRUE(moveRadio->isChecked());
    EXPECT_EQ(count->text(), QStringLiteral("1"));
    EXPECT_EQ(moveOrder->currentText(), QStringLiteral("1"));
    EXPECT_EQ(rotationOrder->currentText(), QStringLiteral("2"));

    count->setText(QStringLiteral("3"));
    // Edit 1071 is searched within page 339, not in the whole dialog. The page can be filled in
    // although the sheet is hidden in the compact form.
    QWidget* movePage = duplicationChild<QWidget>(sheet, 339);
    ASSERT_NE(movePage, nullptr);
    // X alone is typed; Y and Z keep their opening values, which give the offset (10, 0, 0).
    duplicationChild<Qx3DViewInputEdit>(movePage, 1071)->setText(QStringLiteral("10"));
    duplicationChild<QPushButton>(dialog, 1)->click();
    QApplication::processEvents();

    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(app.mainFrame->viewManager().currentInteractionMode(), 0);
    EXPECT_EQ(endToEnd::shownDialog(QStringLiteral("338")), nullptr);
    const std::vector<QxModelFigure*>& figures = app.document->getFigureList();
    // The box, the square and the segment, plus three copies.
    ASSERT_EQ(figures.size(), 6u);
    for (int j = 1; j <= 3; ++j) {
        // The originals take places 0 to 2, so copy j is at 2 + j, that is 3, 4 and 5.
        auto* copy = dynamic_cast<QxTriangleMeshFigure*>(figures[static_cast<std::size_t>(2 + j)]);
        ASSERT_NE(copy, nullptr);
        double volume = 0.0;
        Qx3DPoint centre;
        ASSERT_TRUE(computeVolume(*copy->getMesh(), volume, centre));
        EXPECT_NEAR(volume, 8.0, 1e-9);
        // The box's centre is at x = 1 and each copy lies 10 further on: 11, 21 and 31. The volume
        // of 2 × 2 × 2 = 8 shows that the copies kept their shape.
        EXPECT_NEAR(centre.x, 1.0 + 10.0 * j, 1e-9);
        EXPECT_NEAR(centre.y, 1.0, 1e-9);
    }
    // Three copies must be recorded as one step, because the undo at the end takes them back with
    // a single call.
    ASSERT_EQ(app.document->undoHistory().count(), steps + 1);
    std::u16string name;
    // The history's position is the index of the step done last, so this reads the one just
    // recorded.
    app.document->undoHistory().record(app.document->undoHistory().position())->getName(name);
    EXPECT_EQ(name, u"図形の複製");


    // The sweep of the square along the segment picked in the top view.
    for (QxModelFigure* figure : app.document->getFigureList())
        figure->select(false);
    // With everything else deselected, the square is the sole section the sweep starts from.
    section->select(true);
    startSweepAlongPath(manager);
    QApplication::processEvents();
    EXPECT_EQ(manager.currentInteractionMode(), 55);
    QDialog* sweep = endToEnd::shownDialog(QStringLiteral("254"));
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->windowTitle(), QStringLiteral("経路に沿った押し出し"));
    auto* endFaces = duplicationChild<QCheckBox>(sweep, 1347);
    auto* sweepOk = duplicationChild<QPushButton>(sweep, 1);
    ASSERT_TRUE(endFaces && sweepOk);
    EXPECT_TRUE(endFaces->isEnabled());
    EXPECT_FALSE(sweepOk->isEnabled()) << "no path yet";
    // Switches the end faces on; the closed-mesh and volume checks below depend on them.
    endFaces->click();
    Qx3DView& top = *manager.views()[0];
    // The click position is worked out for the top view, so the view's type is checked before it
    // is used.
    ASSERT_EQ(top.viewType, 4);
    endToEnd::captureView(top, *app.document);
    double x = 0;
    double y = 0;
    // At x = 47 the segment is clear of the other figures: the square stands at 40 and the last
    // box copy ends at 32. The pick can therefore meet nothing but the path.
    top.camera().worldToScreen(Qx3DPoint(47, 0, 0), x, y);
    // A margin of 5 pixels on either side makes a badly fitted view fail here, with a clear cause,
    // and not as a missed pick.
    ASSERT_GT(x, 5);
    ASSERT_LT(x, top.clientWidth() - 5);
    duplicationClick(top, x, y);
    QApplication::processEvents();
    ASSERT_TRUE(sweepOk->isEnabled()) << "the segment is picked";
    sweepOk->click();
    QApplication::processEvents();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(manager.currentInteractionMode(), 0);
    // Six figures from before plus the swept mesh, which is added at the end of the list.
    ASSERT_EQ(app.document->getFigureList().size(), 7u);
    auto* tube = dynamic_cast<QxTriangleMeshFigure*>(app.document->getFigureList().back());
    ASSERT_NE(tube, nullptr);
    ASSERT_TRUE(tube->getMesh()->isClosed());
    double tubeVolume = 0.0;
    Qx3DPoint tubeCentre;
    ASSERT_TRUE(computeVolume(*tube->getMesh(), tubeVolume, tubeCentre));
    // An area of 4 swept along a length of 10 gives 40.
    EXPECT_NEAR(tubeVolume, 40.0, 1e-9);
    EXPECT_TRUE(section->isSelected()) << "the selection from before the sweep";
    EXPECT_FALSE(tube->isSelected());
    app.document->undoHistory().record(app.document->undoHistory().position())->getName(name);
    EXPECT_EQ(name, u"挿引");

    // The first undo takes back the sweep and the second the three copies, which leaves the three
    // original figures.
    ASSERT_TRUE(app.document->undoLastEdit());
    ASSERT_TRUE(app.document->undoLastEdit());
    for (QxModelFigure* figure : app.document->getFigureList())
        figure->select(false);
    app.document->writeWholeDocument(after);
    std::string first = duplicationFileBytes(before);
    std::string second = duplicationFileBytes(after);
    // The first file must reach past the header value, or the replacement below would have no full
    // four bytes to blank.
    ASSERT_GT(first.size(), 8u);
    ASSERT_EQ(first.substr(0, 3), "kme");
    // Bytes 4 to 7 of the header hold a value drawn at random on every save,
    // which readers skip; everything else must match.
    first.replace(4, 4, 4, '\0');
    second.replace(4, 4, 4, '\0');
    // Comparing inside EXPECT_TRUE keeps a failure from printing both binary files.
    EXPECT_TRUE(first == second) << "the files differ beyond the header's random value";
}

// Uses one selected box for two operations in turn: the vertex copy is opened and cancelled, then
// the part dialog is run to its end.
TEST_F(DuplicationOperationsStartupTest, CopyToVerticesAndThePartDialogOpenInTheProgram) {
    ASSERT_TRUE(app.InitInstance({}));
    Qx3DViewManager& manager = app.mainFrame->viewManager();
    duplicationBox(*app.document)->select(true);
    startCopyToVertices(manager);
    QApplication::processEvents();
    EXPECT_EQ(manager.currentInteractionMode(), 31);
    QDialog* copy = endToEnd::shownDialog(QStringLiteral("379"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->windowTitle(), QStringLiteral("頂点の位置に複製"));
    EXPECT_TRUE(duplicationChild<QRadioButton>(copy, 1636)->isChecked());
    EXPECT_EQ(duplicationChild<Qx3DViewInputEdit>(copy, 1024)->text(), QStringLiteral("1"));
    // OK is disabled in the freshly opened window.
    EXPECT_FALSE(duplicationChild<QPushButton>(copy, 1)->isEnabled());
    // Cancelling must end the operation as well as close the dialog, since the mode has to be 0
    // before the next command is tried.
    copy->reject();
    QApplication::processEvents();
    EXPECT_EQ(manager.currentInteractionMode(), 0);

    // "パーツ作成" (33244) opens dialog 655 through the installed runner:
    // "パーツ3" with two parts, the selection's centre shown; a bad X, then
    // "図形中心" and "原点", then OK with an empty name.
    for (int k = 0; k < 2; ++k)
        app.document->getPartList().push_back(new QxPart());
    // The part list was filled directly, so the statistics and the command states are refreshed by
    // hand before the action's enabled state is read.
    app.document->updateFigureStatistics();
    app.mainFrame->updateCommandStates();
    QAction* makePart = app.mainFrame->action(33244);
    ASSERT_NE(makePart, nullptr);
    ASSERT_TRUE(makePart->isEnabled());
    QString shownName;
    QString shownX;
    QString afterBadX;
    // Queued before the trigger because the dialog is modal: the trigger doesn't return until it
    // closes, and the timer fires inside the dialog's own event loop. The captured locals stay
    // alive for that reason too.
    QTimer::singleShot(0, app.mainFrame, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* name = duplicationChild<Qx3DViewInputEdit>(dialog, 1098);
        auto* x = duplicationChild<Qx3DViewInputEdit>(dialog, 1020);
        if (name == nullptr || x == nullptr) {
            // The dialog is closed before failing. FAIL leaves just this lambda, and an open modal
            // dialog would keep the trigger from returning.
            dialog->reject();
            FAIL() << "controls of dialog 655 missing";
        }
        shownName = name->text();
        shownX = x->text();
        // The bad text draws one message, but the button still does its work: X then shows the
        // centre, 1.
        x->setText(QStringLiteral("abc"));
        duplicationChild<QPushButton>(dialog, 1542)->click();
        afterBadX = x->text();
        // Puts the reference back to the origin, so the figure in the new part is not shifted by
        // its centre.
        duplicationChild<QPushButton>(dialog, 1644)->click();
        name->setText(QString());
        duplicationChild<QPushButton>(dialog, 1)->click();
    });
    makePart->trigger();
    // Two parts exist already, so the proposed name has the number 3.
    EXPECT_EQ(shownName, QStringLiteral("パーツ3"));
    EXPECT_EQ(shownX, QStringLiteral("1")) << "the box 0 … 2 has its centre at 1";
    // Exactly one message: setting the origin and accepting the empty name must add none.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("数値を入力してください。"));
    EXPECT_EQ(afterBadX, QStringLiteral("1")) << "the figure centre set and shown";
    ASSERT_EQ(app.document->getPartList().size(), 3u);
    QxPart* made = app.document->getPartList().back();
    EXPECT_TRUE(made->name.empty()) << "an empty name is accepted";
    ASSERT_EQ(made->figures.size(), 1u);
    double box[6];
    made->figures[0]->getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    // The box's extent in X comes back with its maximum first and its minimum fourth, so 2 is
    // expected at index 0 and 0 at index 3.
    EXPECT_NEAR(box[3], 0.0, 1e-9) << "reference at the origin: the figures keep their coordinates";
    EXPECT_NEAR(box[0], 2.0, 1e-9);
}

TEST_F(DuplicationOperationsStartupTest, TheWindowKeepsItsPageRulesAndRefusesText) {
    ASSERT_TRUE(app.InitInstance({}));
    duplicationBox(*app.document)->select(true);
    QDialog* dialog = startReproduction();
    ASSERT_NE(dialog, nullptr);
    auto* sheet = duplicationChild<QTabWidget>(dialog, QxFigureReproduceForm::sheetFrameId);
    auto* expand = duplicationChild<QPushButton>(dialog, QxFigureReproduceForm::expandId);
    ASSERT_TRUE(sheet && expand);
    // The button swaps the two layouts: the sheet appears and the page radio buttons disappear.
    expand->click();
    EXPECT_TRUE(sheet->isVisible()) << "expanded";
    EXPECT_FALSE(duplicationChild<QRadioButton>(dialog, 1547)->isVisible());

    // The order combos never show the same item.
    auto* rotationOrder =
        duplicationChild<QComboBox>(dialog, QxFigureReproduceForm::rotationOrderId);
    rotationOrder->setCurrentIndex(0);
    // Qt sends this signal for a user's choice and not for setCurrentIndex, so it is emitted by
    // hand to run the form's rule. Rotation takes "1", which the move combo held, so that one
    // changes to "2".
    emit rotationOrder->activated(0);
    EXPECT_EQ(duplicationChild<QComboBox>(dialog, QxFigureReproduceForm::moveOrderId)->currentText(),
              QStringLiteral("2"));

    // A non-number on the move page refuses the switch.
    QWidget* movePage = duplicationChild<QWidget>(sheet, 339);
    duplicationChild<Qx3DViewInputEdit>(movePage, 1071)->setText(QStringLiteral("abc"));
    sheet->setCurrentIndex(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("数値を入力してください。"));
    // The sheet must be back on page 0 after the refusal, with the message shown once.
    EXPECT_EQ(sheet->currentIndex(), 0);
    duplicationChild<Qx3DViewInputEdit>(movePage, 1071)->setText(QStringLiteral("4"));
    sheet->setCurrentIndex(1);
    EXPECT_EQ(sheet->currentIndex(), 1);
    auto* handler = dynamic_cast<QxFigureReproduceHandler*>(
        app.mainFrame->viewManager().currentInteractionHandler());
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->form().mode, 1);
    // Leaving the page is what carries its text into the form: the typed 4 is now the X of the
    // move, and the mode matches the new page index.
    EXPECT_EQ(handler->form().values.move, (QxFloat3{4, 0, 0}));

    // The rotate page's "図形の中心" drops an angle typed and not taken.
    QWidget* rotatePage = duplicationChild<QWidget>(sheet, 340);
    auto* angleX = duplicationChild<Qx3DViewInputEdit>(rotatePage, 1075);
    angleX->setText(QStringLiteral("45"));
    duplicationChild<QPushButton>(rotatePage, QxFigureReproduceForm::selectionCentreId)->click();
    EXPECT_EQ(angleX->text(), QStringLiteral("0"));
    // The button fills in the selection's centre, x = 1, and the typed 45 falls back to 0.
    EXPECT_EQ(duplicationChild<Qx3DViewInputEdit>(rotatePage, 1080)->text(), QStringLiteral("1"));

    // "同じ拡大率" sets Y and Z to X and disables them; off enables them.
    sheet->setCurrentIndex(2);
    QWidget* scalePage = duplicationChild<QWidget>(sheet, 341);
    auto* sx = duplicationChild<Qx3DViewInputEdit>(scalePage, 1025);
    auto* sy = duplicationChild<Qx3DViewInputEdit>(scalePage, 1026);
    auto* sz = duplicationChild<Qx3DViewInputEdit>(scalePage, 1027);
    auto* same = duplicationChild<QCheckBox>(scalePage, QxFigureReproduceForm::sameRatioId);
    sx->setText(QStringLiteral("2"));
    // Y gets a value different from X, so the change to 2 shows that the check box copied it.
    sy->setText(QStringLiteral("3"));
    same->click();
    EXPECT_EQ(sy->text(), QStringLiteral("2"));
    EXPECT_EQ(sz->text(), QStringLiteral("2"));
    EXPECT_FALSE(sy->isEnabled());
    same->click();
    EXPECT_TRUE(sy->isEnabled());
    // Switching off unlocks Y but does not bring back the 3 typed earlier.
    EXPECT_EQ(sy->text(), QStringLiteral("2"));

    // Count 0 is refused with the window left open.
    duplicationChild<Qx3DViewInputEdit>(dialog, QxFigureReproduceForm::countId)
        ->setText(QStringLiteral("0"));
    // The earlier refusal left one message, so this one is the second; the operation must still be
    // running.
    duplicationChild<QPushButton>(dialog, 1)->click();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], QStringLiteral("複製回数は、0より大きな値を指定してください。"));
    EXPECT_EQ(app.mainFrame->viewManager().currentInteractionMode(), 29);

    // Cancel ends it; the next window opens expanded on the scale page.
    duplicationChild<QPushButton>(dialog, 2)->click();
    QApplication::processEvents();
    EXPECT_EQ(app.mainFrame->viewManager().currentInteractionMode(), 0);
    // The box alone is left: neither the refused count nor the cancel added a figure.
    EXPECT_EQ(app.document->getFigureList().size(), 1u);
    QDialog* again = startReproduction();
    ASSERT_NE(again, nullptr);
    auto* sheetAgain = duplicationChild<QTabWidget>(again, QxFigureReproduceForm::sheetFrameId);
    EXPECT_TRUE(sheetAgain->isVisible());
    // Layout and page come from the remembered form state, which a cancelled window updates too.
    EXPECT_EQ(sheetAgain->currentIndex(), 2);
    // Ends the second operation, so the fixture exits the program with no window open.
    duplicationChild<QPushButton>(again, 2)->click();
    QApplication::processEvents();
}

} // namespace
