// Under the program's own start-up, every edit shows at once: each command of
// the editing menus that changes the scene leaves the views showing the
// changed scene, and so do the control-point dialog's "適用" and a command
// extension's change (the sample's "立方体の追加"), whose own code redraws
// nothing.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxMainMenu.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "operations/QxMoveControlPointsForm.h"
#include "operations/QxMoveControlPointsHandler.h"
#include "tests/app/exchange_startup_support.h"
#include "tests/app/view_redraw_support.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// Compares what the views show with the scene after an edit, without asking for a redraw between
// the edit and the comparison. Tests call start, then showWindow, because the pictures need views
// with a real size. The first two tests then use buildScene, which leaves the views up to date, so
// a later mismatch comes from the edit. The undo history tells whether a command changed anything,
// and pictures taken before and after prove that a change can be seen.
class ViewRedrawStartupTest : public ExchangeStartupFixture {
protected:
    Qx3DViewManager& views() { return app.mainFrame->viewManager(); }

    // A bent 4 × 4 surface, a curve and a polyline, all selected.
    void buildScene() {
        CMy3DViewDoc& document = *app.document;
        // Columns lie at -15, -5, 5 and 15. The two outer ones have height 0 and the two inner
        // ones 8, which gives an arch along i.
        std::vector<Qx4DPoint> grid;
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                grid.emplace_back(i * 10 - 15, j * 10 - 15, (i % 3 == 0 ? 0 : 8), 1);
        auto* surface = new QxNurbsSurfaceFigure();
        // Eight knots per direction are 4 points plus degree 3 plus 1; the fourfold end knots make
        // the surface reach its corner points.
        surface->setShape(new QxNurbsSurface({0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1},
                                             4, 4, grid, 3, 3, false, false));
        surface->setMaterial(document.getMaterialList()[0]);
        std::vector<Qx4DPoint> points;
        for (int i = 0; i < 4; ++i)
            points.emplace_back(i * 8 - 12, -20, (i % 2) * 10, 1);
        auto* curve = new QxNurbsCurveFigure(
            new QxNurbsCurve({0, 0, 0, 0, 1, 1, 1, 1}, 3, points, false), nullptr);
        QxPointList list;
        list.setPoints({{-20, 20, 0}, {0, 25, 5}, {20, 20, 0}});
        auto* polyline = new QxPolylineFigure(list, document.getMaterialList()[0]);
        // The element type is spelled out because the three pointers have different types and a
        // plain braced list would not deduce one.
        for (QxModelFigure* figure : std::initializer_list<QxModelFigure*>{surface, curve, polyline}) {
            figure->select(true);
            document.addFigure(figure);
        }
        // The recount comes after the last addFigure, so that enable rules see all three selected
        // figures.
        document.updateFigureStatistics();
        document.raiseAllRefreshFlags();
        views().redraw(false);
        viewRedraw::settle(views());
    }

    void showWindow() {
        app.mainFrame->show();
        // Showing a window finishes only in the event loop, so this waits until the main view is
        // visible and has a usable width.
        ASSERT_TRUE(endToEnd::processEventsUntil([this] {
            Qx3DView* main = views().getMainView();
            return main != nullptr && main->isVisible() && main->width() > 10;
        }));
    }
};

// The menus whose commands edit figures.
bool editsFigures(int id) {
    // Judged by the outermost menu, so entries of submenus count as well. A command without a
    // placement is left out.
    const QxMenuPlacement* placement = findMenuPlacement(id);
    if (placement == nullptr || placement->path.empty())
        return false;
    const std::u16string& top = placement->path.front();
    return top == u"図形編集(&Z)" || top == u"曲線/曲面(&C)" || top == u"細分割曲面(&D)" ||
           top == u"メタボール(&M)";
}

TEST_F(ViewRedrawStartupTest, EveryCommandThatChangesTheSceneShowsItsResult) {
    start();
    showWindow();
    CMainFrame& frame = *app.mainFrame;
    CMy3DViewDoc& document = *app.document;
    // A dialog a command opens is cancelled and a wait for a selection ended:
    // the walk is after the commands that change the scene at once.
    QTimer cancel;
    // A modal dialog runs its own event loop inside OnCommand; the timer still fires there, and
    // rejecting the dialog lets OnCommand return.
    cancel.setInterval(10);
    QObject::connect(&cancel, &QTimer::timeout, [this] {
        // A command waiting for a selection the scene lacks is let go.
        if (views().waitingForSelection)
            views().OnSelectionWaitEnded(1);
        if (QWidget* modal = QApplication::activeModalWidget())
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            }
    });
    cancel.start();

    // Menu texts ending in an ellipsis are skipped up front; the timer deals with dialogs opened
    // by the others.
    std::vector<int> ids;
    for (const QxCommand& command : frame.commands().all())
        if (editsFigures(command.id) && !command.menuText.ends_with(u"..."))
            ids.push_back(command.id);
    ASSERT_FALSE(ids.empty());

    int changing = 0;
    for (const int id : ids) {
        // Each command gets a fresh scene, so one command's result cannot affect the next. The
        // materials are reset before buildScene, which uses the first entry of the list.
        document.clearDocument();
        document.resetMaterials();
        document.undoHistory().clearUndoRecords();
        buildScene();
        frame.updateCommandStates();
        if (!frame.commands().state(id).enabled)
            continue;
        // Taken after buildScene, so only steps added by the command itself count.
        const int steps = document.undoHistory().count();
        frame.OnCommand(id);
        // Ends any interaction the command started, so that it does not carry over into the next
        // round.
        views().resetToDefaultInteraction();
        if (document.undoHistory().count() == steps)
            continue;
        ++changing;
        EXPECT_TRUE(viewRedraw::viewsShowTheScene(views())) << "command " << id;
    }
    // The scene gives work to several of them (curve and surface turns,
    // creases, conversions).
    EXPECT_GE(changing, 3);
}

TEST_F(ViewRedrawStartupTest, ApplyingAControlPointMoveShowsTheMovedSurface) {
    start();
    showWindow();
    buildScene();
    CMainFrame& frame = *app.mainFrame;
    frame.updateCommandStates();
    ASSERT_TRUE(frame.commands().state(32844).enabled);
    frame.OnCommand(32844);
    QApplication::processEvents();
    auto* handler = dynamic_cast<QxMoveControlPointsHandler*>(views().currentInteractionHandler());
    ASSERT_NE(handler, nullptr);
    QDialog* dialog = nullptr;
    // The dialog is found by its object name among all widgets; the visibility test passes over
    // hidden ones of the same name.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* d = qobject_cast<QDialog*>(widget);
            d != nullptr && d->objectName() == QStringLiteral("207") && d->isVisible())
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    auto* z = dialog->findChild<QLineEdit*>(QString::number(QxMoveControlPointsForm::zField));
    auto* apply = dialog->findChild<QPushButton*>(QString::number(QxMoveControlPointsForm::applyButton));
    ASSERT_NE(z, nullptr);
    ASSERT_NE(apply, nullptr);
    // A band over the whole main view selects every control point.
    Qx3DView* main = views().getMainView();
    // The band stays 2 pixels inside the view on every side: with a width of 400 it runs from x 2
    // to 397, the last column being 399.
    QxMousePoint corner{2, 2};
    QxMousePoint across{main->width() - 3, main->height() - 3};
    handler->onLButtonDown(corner, *main);
    handler->onMouseMove(across, *main);
    handler->onLButtonUp(across, *main);
    ASSERT_FALSE(handler->selection().empty());
    // The selected points are drawn before the reference pictures are taken, so the later
    // difference comes from the move and not from the selection.
    views().redraw(false);
    viewRedraw::settle(views());
    const std::vector<QImage> before = viewRedraw::shownPictures(views());

    z->setText(QStringLiteral("15"));
    ASSERT_TRUE(apply->isEnabled());
    apply->click();
    // This alone would also hold if nothing had moved, hence the comparison with the earlier
    // pictures below.
    EXPECT_TRUE(viewRedraw::viewsShowTheScene(views()));
    EXPECT_NE(viewRedraw::shownPictures(views()), before) << "the move changed nothing";
    views().resetToDefaultInteraction();
}

TEST_F(ViewRedrawStartupTest, TheSampleExtensionsCubeAppearsAtOnce) {
    // The extension must be in place and the data folder redirected before start, as start-up is
    // what puts the command in the menu.
    const std::string folder = folder_.file("data") + "/KalvenModeller/Plugins/";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(KM_SAMPLE_EXTENSION, folder + "km_sample_cube.so");
    const endToEnd::ScopedEnvironment data("XDG_DATA_HOME", folder_.file("data"));
    start();
    showWindow();
    QAction* command = nullptr;
    // The command sits two levels down: the extension menu holds submenus, and their entries are
    // searched by text.
    for (QAction* top : app.mainFrame->menuBar()->actions())
        if (top->menu() != nullptr && top->text() == QStringLiteral("拡張(&X)"))
            for (QAction* entry : top->menu()->actions())
                if (entry->menu() != nullptr)
                    for (QAction* item : entry->menu()->actions())
                        if (item->text() == QStringLiteral("立方体の追加"))
                            command = item;
    ASSERT_NE(command, nullptr);
    viewRedraw::settle(views());
    const std::vector<QImage> before = viewRedraw::shownPictures(views());
    const int steps = app.document->undoHistory().count();

    command->trigger();
    // Exactly one undo step proves that the command ran and changed the document before any
    // picture is judged.
    ASSERT_EQ(app.document->undoHistory().count(), steps + 1);
    EXPECT_TRUE(viewRedraw::viewsShowTheScene(views()));
    EXPECT_NE(viewRedraw::shownPictures(views()), before) << "the cube is not in view";
}

} // namespace
