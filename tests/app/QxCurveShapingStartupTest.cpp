// The knot-spacing, flattening, corner, crease-smoothing commands and the
// surfaces from a subdivision surface are in the running program: in
// "曲線/曲面(&C)", enabled by their rules, with their prompts; dialog 401 is
// installed at start-up and runs from the menu.

#include "app/CMy3DViewApp.h"
#include "app/RegisterCurveShapingCommands.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/curves/QxChamferCurveForm.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/main_frame_fixture.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/startup_settings.h"
#include "tests/document/wqz_test_support.h"
#include "tests/figures/sdiv_test_meshes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the curve-shaping commands first on a bare main frame, against fixed ids, texts, menu
// places and enabling rules, then in a started application, where one of them runs from its menu
// through its dialog. The builder functions supply small figures for the tests to hand to a
// document. A command's state follows the figure statistics, so figures are added, shown or hidden
// and counted before any state is read.
const QString kCurveShapingMenu = QStringLiteral("曲線/曲面(&C)");

// Builds three sides of a 10 by 10 square as one open quadratic curve. The knots at 1 and 2 are
// doubled, which lets a degree 2 curve turn sharply there, at (10, 0) and (10, 10). Seven points
// need 7 + 2 + 1 = 10 knots, so the two lists change together.
QxNurbsCurveFigure* curveShapingPath() {
    auto* figure = new QxNurbsCurveFigure();
    figure->setShape(new QxNurbsCurve({0, 0, 0, 1, 1, 2, 2, 3, 3, 3}, 2,
                                      {{0, 0, 0, 1}, {5, 0, 0, 1}, {10, 0, 0, 1}, {10, 5, 0, 1},
                                       {10, 10, 0, 1}, {5, 10, 0, 1}, {0, 10, 0, 1}},
                                      false));
    return figure;
}

// Flat unit square of degree 1 both ways: two points in a direction need 2 + 1 + 1 = 4 knots.
QxNurbsSurfaceFigure* curveShapingPatch() {
    const std::vector<double> knots{0, 0, 1, 1};
    auto* figure = new QxNurbsSurfaceFigure();
    figure->setShape(new QxNurbsSurface(
        knots, knots, 2, 2, {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}}, 1, 1, false,
        false));
    return figure;
}

QxSDivSurfaceFigure* curveShapingCube() {
    auto* mesh = new QxSDivSurfaceMesh(QxSDivSurfaceFigure::kTextureKindCount);
    sdivtest::buildMesh(*mesh, sdivtest::cubePositions(), sdivtest::cubeFaces());
    mesh->rebuildArrays();
    auto* figure = new QxSDivSurfaceFigure;
    figure->setShape(mesh);
    return figure;
}

} // namespace

class CurveShapingMenuTest : public MainFrameFixture {
protected:
    // Asks the command table and not the menu's action, so no refresh of the actions is needed
    // first.
    bool enabled(int id) { return frame->commands().state(id).enabled; }
};

TEST_F(CurveShapingMenuTest, EveryCommandIsInTheCurveMenuAndFollowsItsRule) {
    createFrame();
    for (const int id : curveShapingCommandIds()) {
        EXPECT_TRUE(frame->commands().contains(id)) << id;
        EXPECT_NE(menuItem({kCurveShapingMenu}, id), nullptr) << id;
    }
    EXPECT_EQ(curveShapingCommandIds(),
              (std::vector<int>{33139, 33114, 33162, 33166, 33167, 33639}));
    const QxCommand* round = frame->commands().find(33162);
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->prompt, u"曲線や曲面の区切りの位置に丸みを付けます。");
    EXPECT_EQ(round->toolTip, u"丸み付け");
    const QxCommand* fromSDiv = frame->commands().find(33639);
    ASSERT_NE(fromSDiv, nullptr);
    EXPECT_EQ(fromSDiv->menuText, u"細分割曲面から作成(&V)");
    EXPECT_EQ(fromSDiv->toolTip, u"細分割曲面から曲面作成");

    struct Case {
        const char* scene;
        bool curve;
        bool surface;
        bool sdiv;
        bool hidden;
    };
    const Case cases[] = {
        {"empty", false, false, false, false},
        {"curve", true, false, false, false},
        {"surface", false, true, false, false},
        {"subdivision surface", false, false, true, false},
        {"hidden curve and surface", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Each row starts from an emptied document, so a figure of the row before cannot enable a
        // command in this one.
        document->clearDocument();
        document->resetMaterials();
        std::vector<QxModelFigure*> added;
        if (c.curve)
            added.push_back(curveShapingPath());
        if (c.surface)
            added.push_back(curveShapingPatch());
        if (c.sdiv)
            added.push_back(curveShapingCube());
        for (QxModelFigure* figure : added) {
            document->addFigure(figure);
            figure->setVisible(!c.hidden);
        }
        document->updateFigureStatistics();
        // One visible curve or surface is enough for these five. The last row has both but hidden,
        // and the subdivision row has neither, so both expect false.
        const bool shown = !c.hidden && (c.curve || c.surface);
        for (const int id : {33139, 33114, 33162, 33166, 33167})
            EXPECT_EQ(enabled(id), shown) << id;
        EXPECT_EQ(enabled(33639), c.sdiv);
    }
}

TEST_F(CurveShapingMenuTest, SurfacesFromASubdivisionSurfaceComeLastInTheMenu) {
    createFrame();
    const QList<QAction*> items = menuWalk::itemsAlong(*frame, {kCurveShapingMenu});
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.back()->data().toInt(), 33639);
}

TEST(CurveShapingStartupTest, StartUpInstallsDialog401AndTheMenuRunsTheChamfer) {
    WqzTestFolder folder;
    const endToEnd::StartupSettings settings(folder);
    // The remembered distance outlives a form object; without this a value left by another test in
    // the process could reach the dialog.
    QxChamferCurveForm::resetRemembered();
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_NE(installedFormDialog<QxChamferCurveForm>(), nullptr);
        ASSERT_NE(app.mainFrame, nullptr);
        ASSERT_NE(app.document, nullptr);

        QxNurbsCurveFigure* path = curveShapingPath();
        app.document->addFigure(path);
        ASSERT_TRUE(path->selectPart(1, true));
        app.document->updateFigureStatistics();
        app.mainFrame->updateCommandStates();

        QAction* item = menuWalk::itemAlong(*app.mainFrame, {kCurveShapingMenu}, 33166);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        QString title;
        // trigger() does not return while the modal dialog is open, so the answer is queued first
        // and runs inside the dialog's own event loop.
        QTimer::singleShot(0, qApp, [&title] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            auto* distance = dialog->findChild<QLineEdit*>(QStringLiteral("1168"));
            ASSERT_NE(distance, nullptr);
            distance->setText(QStringLiteral("2"));
            dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
        });
        item->trigger();
        EXPECT_EQ(title, QStringLiteral("曲線/曲面の面取り"));
        // Three quadratic spans sharing their end points take 3 * 2 + 1 = 7 points. Cutting one
        // corner adds a fourth span, 4 * 2 + 1 = 9; cutting both would give 11.
        EXPECT_EQ(path->getCurve()->getControlPointCount(), 9u);
        EXPECT_TRUE(app.document->undoHistory().canUndo());
        // A newly made form starts with the accepted 2, so the value is kept outside the dialog
        // that took it.
        EXPECT_EQ(QxChamferCurveForm().distance, 2.0f);

        app.ExitInstance();
        EXPECT_EQ(installedFormDialog<QxChamferCurveForm>(), nullptr);
    }
    QxChamferCurveForm::resetRemembered();
}
