// The running program installs the drag deformations' dialogs at start-up
// (and removes them at exit): the axis dialog 291 runs modally through the
// installed runner, each operation starts through the view manager's start
// call with its option window, and closing the window commits one step.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "geometry/QxGeometricQueries.h"
#include "document/QxUndoHistory.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxFormDialog.h"
#include "geometry/QxPointList.h"
#include "interaction/QxDeformDirectionForm.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxBendHandler.h"
#include "operations/QxDeformAxisForm.h"
#include "operations/QxDirectionDeformHandler.h"
#include "operations/QxDragDeformStart.h"
#include "operations/QxFFDHandler.h"
#include "operations/QxFFDParamForm.h"
#include "operations/QxFFDStart.h"
#include "operations/QxHandleDeformHandler.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <utility>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Accepts the next modal dialog once it runs, after checking its caption
// and letting `inspect` look at it.
void acceptNextModal(const QString& expectedTitle, bool& seen,
                     std::function<void(QDialog&)> inspect = nullptr) {
    // The timer must be armed before the call that opens the dialog: that call blocks in the
    // dialog's own event loop, and this loop fires the callback. The title and `inspect` are
    // copied, but `seen` is held by reference and must live until the callback has run.
    QTimer::singleShot(0, [expectedTitle, &seen, inspect] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        // A wrong caption only leaves the flag false. The dialog is still accepted below, so the
        // blocked call returns and the test fails by an expectation instead of hanging.
        seen = dialog->windowTitle() == expectedTitle;
        if (inspect)
            inspect(*dialog);
        dialog->accept();
    });
}

// The text and enabled state of a dialog's edit.
std::pair<QString, bool> deformEditState(QDialog& dialog, const char* id) {
    auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(id));
    // An absent edit gives a text that no expected value matches, instead of a null dereference.
    if (edit == nullptr)
        return {QStringLiteral("missing"), false};
    return {edit->text(), edit->isEnabled()};
}

TEST(DragDeformStartupTest, EachOperationStartsWithItsDialogsAndCommitsOneStep) {
    WqzTestFolder folder;
    endToEnd::UserFolders userFolders(folder);
    // This is a copy, taken before the program starts; the last line of the test writes it back
    // through the reference that getApplicationOptions returns.
    const QxApplicationOptions savedOptions = getApplicationOptions();
    // What the forms remember outlives a single dialog. It is cleared here so that first-use
    // values appear, and again at the end so that later tests do not inherit it.
    QxDeformAxisForm::resetRemembered();
    QxDeformDirectionForm::resetRemembered();
    QxFFDParamForm::resetRemembered();
    EXPECT_EQ(installedFormDialog<QxDeformAxisForm>(), nullptr);
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        CMainFrame& frame = *app.mainFrame;
        Qx3DViewManager& manager = frame.viewManager();
        EXPECT_NE(installedFormDialog<QxDeformAxisForm>(), nullptr);
        EXPECT_TRUE(static_cast<bool>(optionWindowMaker<QxShearForm>()));

        QxPointList list;
        // Three points lie in the plane z = 0 and the last one has z = 1, so the polyline is not
        // flat.
        list.setPoints({{0, 0, 0}, {10, 0, 0}, {10, 1, 0}, {0, 1, 1}});
        auto* polyline = new QxPolylineFigure(list, app.document->getMaterialList()[0]);
        polyline->select(true);
        app.document->addFigure(polyline);

        // The window column holds the option window's object name. It is empty for the bend, whose
        // window is looked up by its caption instead.
        const struct {
            QxDragDeformKind kind;
            const char* title;
            const char* window;
            int mode;
        } cases[] = {
            {QxDragDeformKind::bend, "曲げる", "", 34},
            {QxDragDeformKind::shrink, "縮める/伸ばす", "271", 38},
            {QxDragDeformKind::twist, "ねじる", "266", 33},
            {QxDragDeformKind::shear, "せん断", "270", 37},
            {QxDragDeformKind::taper, "先細り", "268", 35},
            {QxDragDeformKind::squeeze, "絞る", "292", 36},
        };
        // The count is taken after the polyline was added, so only the operations' own steps are
        // measured from here.
        int steps = app.document->undoHistory().count();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.title);
            bool axisDialogSeen = false;
            // The pair starts as enabled, so the check below also fails when the inspector never
            // ran.
            std::pair<QString, bool> centreX{QStringLiteral("unseen"), true};
            acceptNextModal(QString::fromUtf8(c.title), axisDialogSeen,
                            [&centreX](QDialog& d) { centreX = deformEditState(d, "1020"); });
            ASSERT_TRUE(startDragDeformation(*app.document, manager, c.kind, false));
            QApplication::processEvents();
            EXPECT_TRUE(axisDialogSeen);
            EXPECT_FALSE(centreX.second) << "the vectors are typed only under 指定";
            EXPECT_EQ(manager.currentInteractionMode(), c.mode);
            auto* handler = dynamic_cast<QxDragDeformHandler*>(manager.currentInteractionHandler());
            // The cast to the common base has to succeed for all six kinds, which lets one loop
            // body check them.
            ASSERT_NE(handler, nullptr);
            ASSERT_EQ(handler->targets().size(), 1u);
            QDialog* window = nullptr;
            // The axis dialog carried the same caption, so only a visible dialog is accepted; one
            // that is closed but not yet destroyed is passed over.
            if (c.kind == QxDragDeformKind::bend) {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<QDialog*>(widget);
                        d && d->isVisible() && d->windowTitle() == QStringLiteral("曲げる"))
                        window = d;
            } else {
                window = endToEnd::shownDialog(QString::fromLatin1(c.window));
            }
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title));
            auto* apply = window->findChild<QPushButton*>(QStringLiteral("1078"));
            ASSERT_NE(apply, nullptr);
            apply->click(); // zero amounts: a step that changes nothing
            auto* close = window->findChild<QPushButton*>(QStringLiteral("2"));
            ASSERT_NE(close, nullptr);
            // Closing the window ends the operation: the interaction mode falls back to 0 and the
            // step is recorded.
            close->click();
            QApplication::processEvents();
            EXPECT_EQ(manager.currentInteractionMode(), 0);
            // The counter goes up before the comparison, so each case must add exactly one step,
            // even with zero amounts.
            EXPECT_EQ(app.document->undoHistory().count(), ++steps);
        }

        // The shrink's window remembers its profile only through the close box.
        const auto startShrink = [&]() -> QDialog* {
            // The callback writes to this local by reference, so it has to run before the lambda
            // returns; the dialog's loop or the processEvents call below gives it the chance.
            bool seenAgain = false;
            acceptNextModal(QStringLiteral("縮める/伸ばす"), seenAgain);
            EXPECT_TRUE(startDragDeformation(*app.document, manager, QxDragDeformKind::shrink, false));
            QApplication::processEvents();
            return endToEnd::shownDialog(QStringLiteral("271"));
        };
        QDialog* shrinkWindow = startShrink();
        ASSERT_NE(shrinkWindow, nullptr);
        auto* profile = shrinkWindow->findChild<QComboBox*>(QStringLiteral("1335"));
        ASSERT_NE(profile, nullptr);
        profile->setCurrentIndex(2);
        // Closing the window itself, with index 2 chosen, is the path that stores the profile; the
        // next window must open with 2.
        shrinkWindow->close();
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 0);
        shrinkWindow = startShrink();
        ASSERT_NE(shrinkWindow, nullptr);
        profile = shrinkWindow->findChild<QComboBox*>(QStringLiteral("1335"));
        EXPECT_EQ(profile->currentIndex(), 2);
        // Index 1 is chosen but the window is left through its button, so the third window must
        // still show 2 and not 1.
        profile->setCurrentIndex(1);
        shrinkWindow->findChild<QPushButton*>(QStringLiteral("2"))->click();
        QApplication::processEvents();
        shrinkWindow = startShrink();
        ASSERT_NE(shrinkWindow, nullptr);
        EXPECT_EQ(shrinkWindow->findChild<QComboBox*>(QStringLiteral("1335"))->currentIndex(), 2)
            << "閉じる remembers nothing";
        shrinkWindow->findChild<QPushButton*>(QStringLiteral("2"))->click();
        QApplication::processEvents();
        // The resets at the end of the test do not cover this form, so its stored profile is
        // cleared here.
        QxShrinkForm::resetRemembered();

        // The lattice: frame dialog 210, mode 32, the move window 252.
        bool frameDialogSeen = false;
        // The entries follow the order of the ids in the loop: 0 to 2 are the counts, 3 and 4 one
        // edit of each direction.
        std::vector<std::pair<QString, bool>> firstUse;
        acceptNextModal(QStringLiteral("変形枠の設定"), frameDialogSeen, [&firstUse](QDialog& d) {
            for (const char* id : {"2169", "2170", "2171", "1032", "1020"})
                firstUse.push_back(deformEditState(d, id));
        });
        ASSERT_TRUE(startLatticeDeformation(*app.document, manager, false));
        QApplication::processEvents();
        EXPECT_TRUE(frameDialogSeen);
        // First use: counts 2, "自動", the direction edits disabled showing
        // (0, 0, 1) and (1, 0, 0).
        ASSERT_EQ(firstUse.size(), 5u);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(firstUse[static_cast<std::size_t>(k)].first, QStringLiteral("2"));
        // Only the component equal to 1 is read from each direction: z of (0, 0, 1) here and x of
        // (1, 0, 0) on the next line.
        EXPECT_EQ(firstUse[3], std::make_pair(QStringLiteral("1"), false));
        EXPECT_EQ(firstUse[4], std::make_pair(QStringLiteral("1"), false));
        EXPECT_EQ(manager.currentInteractionMode(), 32);
        auto* lattice = dynamic_cast<QxFFDHandler*>(manager.currentInteractionHandler());
        ASSERT_NE(lattice, nullptr);
        // Two handles along each of the three axes give 2 × 2 × 2 = 8.
        EXPECT_EQ(lattice->handles().size(), 8u);
        QDialog* move = endToEnd::shownDialog(QStringLiteral("252"));
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->windowTitle(), QStringLiteral("格子変形"));
        auto* apply = move->findChild<QPushButton*>(QStringLiteral("1333"));
        ASSERT_NE(apply, nullptr);
        EXPECT_FALSE(apply->isEnabled()) << "nothing selected yet";
        auto* close = move->findChild<QPushButton*>(QStringLiteral("1320"));
        ASSERT_NE(close, nullptr);
        close->click();
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 0);
        // `steps` still holds the count after the six cases, so the three shrink windows, closed
        // without applying, must have added nothing either.
        EXPECT_EQ(app.document->undoHistory().count(), steps) << "no change, no step";

        app.ExitInstance();
        EXPECT_EQ(installedFormDialog<QxDeformAxisForm>(), nullptr);
        EXPECT_EQ(installedFormDialog<QxFFDParamForm>(), nullptr);
    }
    QxDeformAxisForm::resetRemembered();
    QxDeformDirectionForm::resetRemembered();
    QxFFDParamForm::resetRemembered();
    getApplicationOptions() = savedOptions;
}

} // namespace

namespace {

// A triangle-mesh cube of edge 10 centred at the origin, selected whole.
QxTriangleMeshFigure* addDeformEndToEndCube(CMy3DViewDoc& document) {
    // 5.0 is half the edge, so the corners lie at ±5 on each axis.
    QxTriangleMeshFigure* cube =
        endToEnd::makeCubeFigure(Qx3DPoint(0, 0, 0), 5.0, document.getMaterialList().front());
    cube->select(true);
    document.addFigure(cube);
    return cube;
}

// The projected position is rounded to the nearest pixel, so 12.6 becomes 13 where a plain cast
// would give 12. The result is at most half a pixel off along each axis, and the point found by
// projecting it back is close to `world` but seldom equal to it.
QxMousePoint deformPixelOf(QxInteractionView& view, const Qx3DPoint& world) {
    double x = 0, y = 0;
    view.camera().worldToScreen(world, x, y);
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

// Binary mode keeps line-end bytes untranslated on Windows, which a byte comparison needs. A file
// that cannot be opened gives an empty string.
std::string deformFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file without bytes 4 and 5 of its header, which differ between two
// saves of an unchanged document (they change with the time of writing).
std::string deformSavedBytes(const std::string& path) {
    std::string bytes = deformFileBytes(path);
    // The two bytes are overwritten, not removed, so a reported difference is still a true file
    // offset. The end of the range is exclusive: +4 up to +6 covers bytes 4 and 5.
    if (bytes.size() > 6)
        std::fill(bytes.begin() + 4, bytes.begin() + 6, '\0');
    return bytes;
}

// A failed assertion returns from this helper only; the calling test goes on with the failure
// recorded. setText emits textChanged but not textEdited, so a window sees the value as set by the
// program and not as typed by a user.
void typeInto(QWidget& window, const char* id, const QString& text) {
    auto* field = window.findChild<QLineEdit*>(QString::fromLatin1(id));
    ASSERT_NE(field, nullptr) << id;
    field->setText(text);
}

// The bend by a drag and by "適用", then the lattice by a click and a typed
// move, through the program's own objects: two steps, and two undos bring
// back the document saved first, byte for byte. The drags grab the mouse.
TEST(DragDeformEndToEndExclusiveDisplayTest, BendThenLatticeUndoToTheSavedDocument) {
    WqzTestFolder folder;
    endToEnd::UserFolders userFolders(folder);
    const QxApplicationOptions savedOptions = getApplicationOptions();
    QxDeformAxisForm::resetRemembered();
    QxFFDParamForm::resetRemembered();
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        CMainFrame& frame = *app.mainFrame;
        // The drags below work with pixels of the views, so the frame is shown and its pending
        // events are handled before any position is computed.
        frame.show();
        QApplication::processEvents();
        Qx3DViewManager& manager = frame.viewManager();
        CMy3DViewDoc& document = *app.document;
        QxTriangleMeshFigure* cube = addDeformEndToEndCube(document);
        std::vector<Qx3DPoint> cubeBefore;
        cube->getControlPointPositions(cubeBefore);
        // The thumbnail is a picture of the views, which show the operations'
        // handles in between; the document's content is compared.
        document.savePreview = false;
        const std::string before = folder.file("before.kmd");
        // The reference file is written with the cube already in the document and before either
        // operation, which is the state that two undos must reach.
        document.writeWholeDocument(before);
        const int steps = document.undoHistory().count();

        // The bend, its frame from "自動" (the cube has no dominant
        // direction: centre axis z, reference x).
        bool seen = false;
        acceptNextModal(QStringLiteral("曲げる"), seen);
        ASSERT_TRUE(startDragDeformation(document, manager, QxDragDeformKind::bend, false));
        QApplication::processEvents();
        ASSERT_TRUE(seen);
        auto* bend = dynamic_cast<QxBendHandler*>(manager.currentInteractionHandler());
        ASSERT_NE(bend, nullptr);
        // The front view when it sees the handle plane, else the first view that does.
        QxInteractionView* dragView = nullptr;
        // This refers to data inside the handler, so it may be used only while the bend is
        // running, before its window is closed.
        const Qx3DTriangle& plane = bend->handlePlane();
        // The point lies on the line from vertex 0 through vertex 1, at three times their
        // distance: with (0, 0, 0) and (1, 0, 0) it would be (3, 0, 0).
        const Qx3DPoint far = plane.getVertex0() + (plane.getVertex1() - plane.getVertex0()) * 3.0;
        for (QxInteractionView* view : manager.getInteractionViews()) {
            Qx3DPoint hit;
            const QxMousePoint p = deformPixelOf(*view, far);
            // The point is projected to a pixel and the pixel's line is cut with the plane again;
            // a view without an intersection cannot be used for the drag. The first usable view is
            // kept, and only type 2 or 3 replaces it: with usable types 0, 2 and 1 in that order,
            // 0 is taken, 2 replaces it and 1 is ignored.
            if (lineTrianglePlaneIntersection(view->camera().getScreenLine(p.x, p.y), hit, plane) &&
                (dragView == nullptr || view->viewType == 2 || view->viewType == 3))
                dragView = view;
        }
        ASSERT_NE(dragView, nullptr);
        QxMousePoint press = deformPixelOf(*dragView, far);
        // The drag runs on along the same line, from three to five times the vertex distance.
        QxMousePoint to = deformPixelOf(*dragView, far + (plane.getVertex1() - plane.getVertex0()) * 2.0);
        bend->onMouseMove(press, *dragView);
        bend->onLButtonDown(press, *dragView);
        EXPECT_TRUE(bend->dragging());
        bend->onMouseMove(to, *dragView);
        bend->onLButtonUp(to, *dragView);
        // The dragged angle depends on the view and on pixel rounding, so it is only required to
        // differ from zero; the typed value below is checked exactly.
        EXPECT_NE(bend->angle(), 0.0);
        QDialog* bendWindow = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(widget);
                d && d->isVisible() && d->windowTitle() == QStringLiteral("曲げる"))
                bendWindow = d;
        ASSERT_NE(bendWindow, nullptr);
        typeInto(*bendWindow, "1010", QStringLiteral("45"));
        bendWindow->findChild<QPushButton*>(QStringLiteral("1078"))->click();
        // The typed angle replaces the dragged one and is not added to it.
        EXPECT_DOUBLE_EQ(bend->angle(), 45.0);
        bendWindow->findChild<QPushButton*>(QStringLiteral("2"))->click();
        QApplication::processEvents();
        // The drag and the applied value belong to one session, so together they make a single
        // step.
        ASSERT_EQ(document.undoHistory().count(), steps + 1);

        // The lattice: 2 × 2 × 2, "自動"; a click on a corner handle.
        acceptNextModal(QStringLiteral("変形枠の設定"), seen);
        ASSERT_TRUE(startLatticeDeformation(document, manager, false));
        QApplication::processEvents();
        auto* lattice = dynamic_cast<QxFFDHandler*>(manager.currentInteractionHandler());
        ASSERT_NE(lattice, nullptr);
        QxInteractionView* mainView = manager.getMainInteractionView();
        ASSERT_NE(mainView, nullptr);
        // The handle positions are read only after a forced redraw and an event pass, so that they
        // fit the current view.
        manager.redraw(true);
        QApplication::processEvents();
        // In a 2 × 2 × 2 lattice each handle is a corner, so the last one serves as well as any
        // other.
        QxMousePoint corner = deformPixelOf(*mainView, lattice->displayPositions().back());
        // Pressing and releasing on the same pixel makes a click, which must select exactly one
        // handle.
        lattice->onLButtonDown(corner, *mainView);
        lattice->onLButtonUp(corner, *mainView);
        ASSERT_EQ(lattice->selection().size(), 1u);
        QDialog* move = endToEnd::shownDialog(QStringLiteral("252"));
        ASSERT_NE(move, nullptr);
        // The three edits form the move (1, 0, 0). They are filled before the apply button is
        // clicked, and the button needs the selection made above to be enabled.
        typeInto(*move, "1170", QStringLiteral("1"));
        typeInto(*move, "1171", QStringLiteral("0"));
        typeInto(*move, "1172", QStringLiteral("0"));
        move->findChild<QPushButton*>(QStringLiteral("1333"))->click();
        move->findChild<QPushButton*>(QStringLiteral("1320"))->click();
        QApplication::processEvents();
        ASSERT_EQ(document.undoHistory().count(), steps + 2);
        const std::vector<std::u16string>& entries = document.undoHistory().historyBox().entries();
        // The name is searched for inside each entry, because an entry may carry other text around
        // it.
        const auto listed = [&entries](const std::u16string& name) {
            return std::any_of(entries.begin(), entries.end(), [&name](const std::u16string& e) {
                return e.find(name) != std::u16string::npos;
            });
        };
        EXPECT_TRUE(listed(u"曲げる")) << entries.size();
        EXPECT_TRUE(listed(u"格子変形"));

        // The first undo takes back the lattice move and the second the bend. Each must report
        // success before the points are compared.
        ASSERT_TRUE(document.undoLastEdit());
        ASSERT_TRUE(document.undoLastEdit());
        std::vector<Qx3DPoint> cubeAfter;
        cube->getControlPointPositions(cubeAfter);
        ASSERT_EQ(cubeAfter.size(), cubeBefore.size());
        // The points are compared exactly, without a tolerance, so undo has to bring back the same
        // values; a reverse deformation with rounding errors would fail.
        for (std::size_t i = 0; i < cubeAfter.size(); ++i)
            EXPECT_EQ(cubeAfter[i], cubeBefore[i]) << i << " " << cubeAfter[i].x - cubeBefore[i].x;
        const std::string after = folder.file("after.kmd");
        document.writeWholeDocument(after);
        const std::string first = deformSavedBytes(before);
        const std::string second = deformSavedBytes(after);
        EXPECT_EQ(first.size(), second.size());
        // The four-iterator form stops at the end of the shorter string, so equality needs both
        // iterators at their ends. For "abc" and "abcd" the first is at its end but the second is
        // not, and the check fails.
        const auto differs = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
        EXPECT_TRUE(differs.first == first.end() && differs.second == second.end())
            << "the files differ from byte " << (differs.first - first.begin());
        app.ExitInstance();
    }
    // These resets and the restored options come after the program object is gone, so nothing done
    // at its exit can overwrite them.
    QxDeformAxisForm::resetRemembered();
    QxFFDParamForm::resetRemembered();
    getApplicationOptions() = savedOptions;
}

} // namespace
