// The views' "属性..." in the running program: the figure under the right
// click alone or the whole selection during the attribute dialogs, the
// selection as found afterwards, every selection flag changed under the
// drawing lock, and the information window when there is nothing to edit.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/QxCamera.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"
#include "view/QxGLViewEngine.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int contextAttributesCommand = 32858;

// A point that notes the drawing lock count at every change of its
// selected flag.
class LockNotingPoint : public QxPointFigure {
public:
    LockNotingPoint(const Qx3DViewManager& manager, const Qx3DPoint& at)
        : QxPointFigure(at), manager_(manager) {}
    void select(bool on) override {
        lockCounts.push_back(manager_.drawingLockCount());
        QxPointFigure::select(on);
    }
    std::vector<int> lockCounts;

private:
    const Qx3DViewManager& manager_;
};

// A triangle-mesh cube of edge 2s centred at the origin.
QxTriangleMeshFigure* makeContextAttributesCube(CMy3DViewDoc& document, double s) {
    return endToEnd::makeCubeFigure(Qx3DPoint(0, 0, 0), s, document.getMaterialList().front());
}

class ContextAttributesStartupTest : public ProgramStartupTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.InitInstance({}));
        started = true;
        app.mainFrame->show();
        manager = &app.mainFrame->viewManager();
        // The empty scene drawn first, so that its first drawing (and the
        // fit it may bring) is over before the camera below is set.
        app.document->setSceneChanged();
        showFigures();
        CMy3DViewDoc& doc = *app.document;
        // The active view shows a sphere of radius 50 round the origin: the
        // cube covers its middle, the points lie far outside it.
        Qx3DView* view = manager->getActiveView();
        ASSERT_NE(view, nullptr);
        manager->lockDrawing();
        view->camera().setViewRangeBySphere(Qx3DPoint(0, 0, 0), 50.0, true);
        cube = makeContextAttributesCube(doc, 10.0);
        doc.addFigure(cube);
        for (const double y : {5000.0, -5000.0}) {
            auto* point = new LockNotingPoint(*manager, Qx3DPoint(0, y, 5000));
            doc.addFigure(point);
            points.push_back(point);
        }
        manager->unlockDrawing();
        doc.setSceneChanged();
        doc.updateFigureStatistics();
        showFigures();
    }

    // The views pick what they last drew: the scene's draw lists are made
    // when a view paints, which a loaded machine may put off past a few
    // event rounds.
    void showFigures() {
        manager->redraw(false);
        ASSERT_TRUE(endToEnd::processEventsUntil([this] {
            Qx3DView* view = manager->getActiveView();
            return view != nullptr && view->engine != nullptr && view->engine->hasContext() &&
                   !app.document->isSceneChanged();
        }));
        manager->waitForDrawingIdle();
        QApplication::processEvents();
    }

    // The right click that opened the context menu, on the world point `at`.
    void rightClickAt(const Qx3DPoint& at) {
        double x = 0;
        double y = 0;
        Qx3DView* view = manager->getActiveView();
        view->camera().worldToScreen(at, x, y);
        ASSERT_TRUE(x >= 0 && y >= 0 && x < view->clientWidth() && y < view->clientHeight())
            << "the point is off the view: (" << x << ", " << y << ")";
        rightClickAtPixel(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    }
    void rightClickAtPixel(int x, int y) {
        Qx3DView* view = manager->getActiveView();
        ASSERT_NE(view, nullptr);
        view->contextMenuX = x;
        view->contextMenuY = y;
    }

    std::vector<bool> selection() const {
        std::vector<bool> flags;
        for (QxModelFigure* figure : app.document->getFigureList())
            flags.push_back(figure->isSelected());
        return flags;
    }

    // Runs the command; every modal window that opens meanwhile is noted
    // (title and the selection at that moment) and cancelled.
    void runAnsweringDialogs() {
        for (LockNotingPoint* point : points)
            point->lockCounts.clear();
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            titles.push_back(dialog->windowTitle());
            duringDialogs.push_back(selection());
            dialog->reject();
        });
        answer.start();
        ASSERT_TRUE(app.mainFrame->commands().execute(contextAttributesCommand));
        // A command the view manager posted runs now.
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        answer.stop();
    }

    Qx3DViewManager* manager = nullptr;
    QxTriangleMeshFigure* cube = nullptr;
    std::vector<LockNotingPoint*> points;
    std::vector<QString> titles;
    std::vector<std::vector<bool>> duringDialogs;
};

TEST_F(ContextAttributesStartupTest, TheFigureUnderTheClickOrTheWholeSelectionIsEdited) {
    struct Case {
        const char* name;
        bool cubeSelected;
        std::vector<bool> duringFirstDialog; // cube, point, point
    };
    const Case cases[] = {
        {"an unselected figure: it alone, the others reselected after", false,
         {true, false, false}},
        {"a selected figure: the whole selection", true, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        titles.clear();
        duringDialogs.clear();
        cube->select(c.cubeSelected);
        for (LockNotingPoint* point : points)
            point->select(true);
        const std::vector<bool> before = selection();
        const int history = app.document->undoHistory().count();
        rightClickAt(Qx3DPoint(0, 0, 0));

        runAnsweringDialogs();

        ASSERT_FALSE(titles.empty()) << "no attribute dialog opened";
        EXPECT_EQ(duringDialogs.front(), c.duringFirstDialog);
        EXPECT_EQ(selection(), before) << "the selection as the command found it";
        EXPECT_EQ(app.document->undoHistory().count(), history) << "cancelled: no entry";
        // Steps 6 and 8 change the flags while drawing threads may read them.
        for (LockNotingPoint* point : points) {
            ASSERT_FALSE(point->lockCounts.empty());
            for (const int count : point->lockCounts)
                EXPECT_GT(count, 0) << "selected flag changed without the drawing lock";
        }
        EXPECT_EQ(manager->drawingLockCount(), 0);
    }
}

TEST_F(ContextAttributesStartupTest, EmptySpaceWithNothingSelectedShowsTheInformationWindow) {
    cube->select(false);
    for (LockNotingPoint* point : points)
        point->select(false);
    // A corner of the view, far from every figure.
    rightClickAtPixel(3, 3);

    runAnsweringDialogs();

    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles.front(), QStringLiteral("各種情報"));
    EXPECT_EQ(selection(), std::vector<bool>(3, false));
}

} // namespace
