// The commands that build from polylines and trace mesh borders are in the
// running program: registered, in their menus, enabled by their rules, their
// dialogs installed at start-up.

#include "app/CMy3DViewApp.h"
#include "app/RegisterDocumentPolymeshCommands.h"
#include "figures/basic/QxCurveInterpolationForm.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxPointList.h"
#include "interaction/QxMakeMeshInPolylineForm.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/main_frame_fixture.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/startup_settings.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Expected place of one command, with menu titles from the menu bar downwards.
struct PolymeshMenuItem {
    int id;
    std::vector<QString> path;
};

// Five commands, all under the edit menu but spread over three submenus.
std::vector<PolymeshMenuItem> polymeshMenuItems() {
    const QString edit = QStringLiteral("編集(&E)");
    const QString fromPolylines = QStringLiteral("ポリラインから作成(&M)");
    return {{32872, {edit, fromPolylines}},
            {32992, {edit, fromPolylines}},
            {32886, {edit, fromPolylines}},
            {33626, {edit, QStringLiteral("仕事上の処理")}},
            {32978, {edit, QStringLiteral("三角形メッシュ(&N)")}}};
}

// The last point repeats the first, which closes the line: four points but only three different
// corners, so filling it can give a single triangle.
QxPolylineFigure* polymeshStartupPolyline() {
    QxPointListShape shape;
    shape.setPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}});
    return new QxPolylineFigure(shape, nullptr);
}

// One triangle is enough here, as the border command's rule only asks for a visible mesh.
QxTriangleMeshFigure* polymeshStartupMesh() {
    auto* mesh = new QxTriangleMesh;
    mesh->addTriangle(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 1e-05);
    mesh->buildTopology();
    auto* figure = new QxTriangleMeshFigure;
    figure->setShape(mesh);
    return figure;
}

// Answers dialog 308 with its opening values (automatic plane) and OK.
class PolymeshStartupPlaneDialog : public QxFormDialog<QxMakeMeshInPolylineForm> {
public:
    PolymeshStartupPlaneDialog() { installFormDialog<QxMakeMeshInPolylineForm>(this); }
    // Clears the installed pointer, which would otherwise refer to a destroyed object.
    ~PolymeshStartupPlaneDialog() override { installFormDialog<QxMakeMeshInPolylineForm>(nullptr); }
    // Returning true counts as OK. The form is left untouched, so the command works with the
    // values it opened with.
    bool run(QxMakeMeshInPolylineForm&) override {
        ++runs;
        return true;
    }
    // Lets the test tell that the command really asked, and how often.
    int runs = 0;
};

} // namespace

class DocumentPolymeshCommandsTest : public MainFrameFixture {
protected:
    bool enabled(int id) { return frame->commands().state(id).enabled; }
};

TEST_F(DocumentPolymeshCommandsTest, EveryCommandIsInItsMenuAndFollowsItsRule) {
    createFrame();
    for (const PolymeshMenuItem& item : polymeshMenuItems()) {
        EXPECT_TRUE(frame->commands().contains(item.id)) << item.id;
        EXPECT_NE(menuItem(item.path, item.id), nullptr) << item.id;
    }
    // The loop finds a row without a command; this comparison finds a command without a row.
    EXPECT_EQ(documentPolymeshCommandIds().size(), polymeshMenuItems().size());

    // Each scene states its two results outright: one for the three commands that build from
    // polylines, one for the border command 32978.
    struct Case {
        const char* scene;
        bool polyline;
        bool polylineHidden;
        bool mesh;
        bool polylineRule;
        bool meshRule;
    };
    // The third row shows that a polyline does not enable the mesh rule, and the second that a
    // hidden polyline enables nothing but the command without a rule.
    const Case cases[] = {
        {"empty", false, false, false, false, false},
        {"hidden polyline", true, true, false, false, false},
        {"polyline", true, false, false, true, false},
        {"polyline and mesh", true, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        document->clearDocument();
        document->resetMaterials();
        if (c.polyline) {
            QxPolylineFigure* polyline = polymeshStartupPolyline();
            document->addFigure(polyline);
            polyline->setVisible(!c.polylineHidden);
        }
        if (c.mesh)
            document->addFigure(polymeshStartupMesh());
        // Follows the visibility change above, so a hidden polyline is already counted as hidden.
        document->updateFigureStatistics();
        for (const int id : {32872, 32992, 32886})
            EXPECT_EQ(enabled(id), c.polylineRule) << id;
        EXPECT_EQ(enabled(32978), c.meshRule);
        EXPECT_TRUE(enabled(33626)); // no rule: always enabled
    }
}

TEST_F(DocumentPolymeshCommandsTest, MenuItemFillsTheSelectedClosedPolyline) {
    createFrame();
    // Installs itself on construction, ahead of the menu choice that makes the command ask for its
    // plane.
    PolymeshStartupPlaneDialog dialog;
    QxPolylineFigure* polyline = polymeshStartupPolyline();
    document->addFigure(polyline);
    polyline->select(true);
    document->updateFigureStatistics();
    QAction* item = menuItem({QStringLiteral("編集(&E)"), QStringLiteral("ポリラインから作成(&M)")}, 32872);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(menuWalk::choose(*frame, *item));
    settle();
    EXPECT_EQ(dialog.runs, 1);
    // The polyline stays at index 0 and the new mesh follows it at index 1.
    ASSERT_EQ(document->getFigureList().size(), 2u);
    // Guards the static_cast below: with any other type the test stops here instead of reading the
    // figure as a mesh.
    ASSERT_EQ(document->getFigureList()[1]->getType(), 3);
    const auto* mesh = static_cast<const QxTriangleMeshFigure*>(document->getFigureList()[1]);
    // The closed line has three different corners, and a triangle's outline is filled by exactly
    // one triangle.
    EXPECT_EQ(mesh->getTriangleCount(), 1);
    EXPECT_TRUE(document->undoHistory().canUndo());
    EXPECT_TRUE(prompts->messages.empty());
}

TEST(DocumentPolymeshStartupTest, StartUpInstallsTheDialogsAndRegistersTheCommands) {
    // Checks two dialogs: the one for filling a polyline, which the test above replaced with its
    // own, and the one for curve interpolation.
    endToEnd::expectStartUpInstallsTheDialogsAndRegistersTheCommands<QxMakeMeshInPolylineForm,
                                                                     QxCurveInterpolationForm>(
        documentPolymeshCommandIds());
}
