// The triangle-mesh split, detach, boolean, corner-cut and bevel commands are
// in the running program: registered, in their menus, enabled by their
// rules, running from their menu items, their dialogs installed at start-up.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/RegisterDocumentMeshEditCommands.h"
#include "commands/document/QxBevelForm.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxMeshBooleanForm.h"
#include "mesh/QxPartialSubdivisionForm.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/main_frame_fixture.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/startup_settings.h"
#include "tests/document/wqz_test_support.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One expected menu entry. The text is compared in full, with its mnemonic and any trailing dots.
struct MeshEditMenuItem {
    int id;
    std::vector<QString> path;
    QString text;
};

// Seven commands in five menus. Bevel appears twice with the same text, as 33041 under the mesh
// parts and as 33742 under the subdivision surfaces, so the id and not the text tells them apart.
std::vector<MeshEditMenuItem> meshEditMenuItems() {
    const QString figureEdit = QStringLiteral("図形編集(&Z)");
    const QString parts = QStringLiteral("三角形メッシュの部分(&S)");
    const QString meshes = QStringLiteral("三角形メッシュ(&E)");
    return {{32908, {figureEdit, parts}, QStringLiteral("分割(&D)...")},
            {33054, {figureEdit, parts}, QStringLiteral("切り離し(&S)")},
            {33041, {figureEdit, parts}, QStringLiteral("べベル(&B)...")},
            {33120, {figureEdit, meshes}, QStringLiteral("連結ごとに分割(&D)")},
            {33125, {figureEdit, meshes}, QStringLiteral("ブーリアン演算(&B)...")},
            {32976, {QStringLiteral("編集(&E)")}, QStringLiteral("角落とし(&B)")},
            {33742, {QStringLiteral("細分割曲面(&D)")}, QStringLiteral("べベル(&B)...")}};
}

// Two separate triangles in one mesh.
QxTriangleMeshFigure* meshEditStartupTwoPieces() {
    // The pieces lie at x 0 to 1 and x 5 to 6 and share no vertex, so splitting by connection must
    // give exactly two meshes.
    auto* mesh = new QxTriangleMeshShape;
    mesh->addTriangle(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 1e-05);
    mesh->addTriangle(Qx3DTriangle({5, 0, 0}, {6, 0, 0}, {5, 1, 0}), 1e-05);
    mesh->buildTopology();
    auto* figure = new QxTriangleMeshFigure;
    figure->setShape(mesh);
    return figure;
}

// A closed box from lo to hi, faces counter-clockwise seen from outside.
QxTriangleMeshFigure* meshEditStartupBox(const Qx3DPoint& lo, const Qx3DPoint& hi) {
    // The bits of an index choose the corner: bit 0 takes hi.x, bit 1 hi.y and bit 2 hi.z. Index
    // 5, binary 101, is therefore (hi.x, lo.y, hi.z).
    const Qx3DPoint c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z},
                            {hi.x, hi.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z},
                            {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}};
    // Two triangles per face, in the order low z, high z, low y, high y, low x, high x. For
    // example {4, 5, 7} goes (lo, lo), (hi, lo), (hi, hi) at hi.z, which is counter-clockwise from
    // above, so its normal points out. Swapping two indices in a row would turn that normal
    // inward.
    const int tris[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                             {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    auto* mesh = new QxTriangleMeshShape;
    for (const auto& t : tris)
        mesh->addTriangle(Qx3DTriangle(c[t[0]], c[t[1]], c[t[2]]), 1e-05);
    // Topology is built once, after all twelve triangles are in, so that it covers the closed
    // surface.
    mesh->buildTopology();
    auto* figure = new QxTriangleMeshFigure;
    figure->setShape(mesh);
    return figure;
}

// Whether the newest history entry (the one before the final "-----") names
// the operation.
bool meshEditStartupLastEntryIs(CMy3DViewDoc& doc, const std::u16string& name) {
    const std::vector<std::u16string> entries = doc.undoHistory().historyBox().entries();
    // With fewer than two entries there is no operation before the final marker, and the index
    // size() - 2 would wrap around.
    if (entries.size() < 2)
        return false;
    const std::u16string& last = entries[entries.size() - 2];
    // Compares only the end of the entry, since entries begin with a number: "1 トーラスの追加" has 9
    // units and the name 7, so the comparison starts at 2. The length test comes first because a
    // longer name would make the unsigned difference wrap and compare() throw.
    return last.size() >= name.size() && last.compare(last.size() - name.size(), name.size(), name) == 0;
}

// Reports one flag per form of this command group. The start-up test calls it three times: before
// InitInstance, while the program runs, and after ExitInstance.
std::vector<bool> meshEditStartupDialogsInstalled() {
    return {installedFormDialog<QxBevelForm>() != nullptr,
            installedFormDialog<QxPartialSubdivisionForm>() != nullptr,
            installedFormDialog<QxMeshBooleanForm>() != nullptr};
}

} // namespace

// Gives the two tests below a main frame without a full program start; the start-up test further
// down builds the whole application instead.
class DocumentMeshEditCommandsTest : public MainFrameFixture {
protected:
    bool enabled(int id) { return frame->commands().state(id).enabled; }
};

TEST_F(DocumentMeshEditCommandsTest, EveryCommandIsInItsMenuAndFollowsItsRule) {
    createFrame();
    for (const MeshEditMenuItem& item : meshEditMenuItems()) {
        EXPECT_TRUE(frame->commands().contains(item.id)) << item.id;
        QAction* action = menuItem(item.path, item.id);
        ASSERT_NE(action, nullptr) << item.id;
        EXPECT_EQ(action->text(), item.text) << item.id;
    }
    // Equal sizes show that no command of the group is left without a row in the table.
    EXPECT_EQ(documentMeshEditCommandIds().size(), meshEditMenuItems().size());

    // A scene with its expected results. Two rules are kept apart because bevel also accepts a
    // subdivision surface, while the other five commands need a visible triangle mesh.
    struct Case {
        const char* scene;
        bool mesh;
        bool meshHidden;
        bool surface;
        bool meshRule;
        bool bevelRule;
    };
    const Case cases[] = {
        {"empty", false, false, false, false, false},
        {"hidden mesh", true, true, false, false, false},
        {"mesh", true, false, false, true, true},
        {"subdivision surface", false, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        document->clearDocument();
        document->resetMaterials();
        if (c.mesh) {
            QxTriangleMeshFigure* mesh = meshEditStartupTwoPieces();
            document->addFigure(mesh);
            // The figure is hidden after it has been added, so the statistics must be updated
            // below before the states are read.
            mesh->setVisible(!c.meshHidden);
        }
        // release() hands out the bare pointer; without it the temporary owner would delete the
        // figure at the end of the statement.
        if (c.surface)
            document->addFigure(sdivfig::makeQuadFigure().release());
        document->updateFigureStatistics();
        // These five follow the mesh alone, so in the "subdivision surface" scene they must be
        // disabled while the two bevel ids below are enabled.
        for (const int id : {32908, 33054, 33120, 33125, 32976})
            EXPECT_EQ(enabled(id), c.meshRule) << id;
        for (const int id : {33041, 33742})
            EXPECT_EQ(enabled(id), c.bevelRule) << id;
    }
}

TEST_F(DocumentMeshEditCommandsTest, MenuItemSplitsTheSelectedMeshIntoItsPieces) {
    createFrame();
    QxTriangleMeshFigure* mesh = meshEditStartupTwoPieces();
    document->addFigure(mesh);
    mesh->select(true);
    document->updateFigureStatistics();
    QAction* item = menuItem({QStringLiteral("図形編集(&Z)"), QStringLiteral("三角形メッシュ(&E)")}, 33120);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(menuWalk::choose(*frame, *item));
    settle();
    // The pieces replace the original: two figures remain, and neither is the old one. The loop
    // compares addresses only and never reads through the old pointer.
    ASSERT_EQ(document->getFigureList().size(), 2u);
    for (const QxModelFigure* piece : document->getFigureList())
        EXPECT_NE(piece, mesh);
    // The message names the number of pieces, here 2, which ties it to the figure count above.
    EXPECT_EQ(prompts->messages,
              std::vector<std::u16string>{u"2個の三角形メッシュに分割されました。"});
    EXPECT_TRUE(document->undoHistory().canUndo());
}

// Uses plain TEST, because CMy3DViewApp creates its own main frame and document.
TEST(DocumentMeshEditStartupTest, StartUpInstallsTheDialogsAndRegistersTheCommands) {
    WqzTestFolder folder;
    // Built on the folder and declared after it, so it is destroyed first. The application lives
    // in the inner block and is gone before both.
    const endToEnd::StartupSettings settings(folder);
    // Nothing may be installed yet; otherwise the same check after InitInstance would not prove
    // that start-up did it.
    for (const bool installed : meshEditStartupDialogsInstalled())
        EXPECT_FALSE(installed);
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        for (const bool installed : meshEditStartupDialogsInstalled())
            EXPECT_TRUE(installed);
        ASSERT_NE(app.mainFrame, nullptr);
        for (const int id : documentMeshEditCommandIds()) {
            ASSERT_NE(app.mainFrame->commands().find(id), nullptr) << id;
            // An id can be in the table without anything to run, so the handler is checked as
            // well.
            EXPECT_TRUE(app.mainFrame->commands().find(id)->handler) << id;
        }

        // The boolean and the bevel run from their menu items through the
        // program's own dialogs 358 and 273.
        CMainFrame& frame = *app.mainFrame;
        CMy3DViewDoc& doc = *app.document;
        // The boxes overlap in x 1 to 2, y 1.3 to 2 and z 0.7 to 2. The uneven numbers keep any
        // two faces from lying in the same plane, so the surfaces cross cleanly.
        QxTriangleMeshFigure* a = meshEditStartupBox({0, 0, 0}, {2, 2, 2});
        QxTriangleMeshFigure* b = meshEditStartupBox({1, 1.3, 0.7}, {3.1, 3.2, 2.9});
        for (QxTriangleMeshFigure* box : {a, b}) {
            doc.addFigure(box);
            box->select(true);
        }
        doc.updateFigureStatistics();
        // Brings the menu actions up to date with the two selected boxes; a QAction that is still
        // disabled would ignore trigger().
        frame.updateCommandStates();
        const QString figureEdit = QStringLiteral("図形編集(&Z)");
        QAction* boolean =
            menuWalk::itemAlong(frame, {figureEdit, QStringLiteral("三角形メッシュ(&E)")}, 33125);
        ASSERT_NE(boolean, nullptr);
        ASSERT_TRUE(boolean->isEnabled());
        // The answer is set up before trigger(), which does not return until the dialog closes.
        // Choosing radio button 1574 leads to the union entry checked in the history below.
        dialogTest::whenShown([](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("三角形メッシュのブーリアン演算"));
            dialogTest::child<QRadioButton>(d, "1574")->click();
            dialogTest::child<QPushButton>(d, "1")->click();
        });
        boolean->trigger();
        EXPECT_TRUE(meshEditStartupLastEntryIs(doc, u"三角形メッシュの和演算"));
        // Kept as the starting count for the bevel check; the exact number of figures after the
        // union is left open.
        const std::size_t pieces = doc.getFigureList().size();
        EXPECT_GE(pieces, 2u);

        // A unit square at z = 5, clear of the boxes, which end at 2.9. Its two triangles share
        // the diagonal from (0, 0) to (1, 1).
        auto* grid = new QxTriangleMeshShape;
        grid->addTriangle(Qx3DTriangle({0, 0, 5}, {1, 0, 5}, {1, 1, 5}), 1e-05);
        grid->addTriangle(Qx3DTriangle({0, 0, 5}, {1, 1, 5}, {0, 1, 5}), 1e-05);
        grid->buildTopology();
        auto* flat = new QxTriangleMeshFigure;
        flat->setShape(grid);
        doc.addFigure(flat);
        // Selects one triangle and not the whole figure, so the bevel gets a part of the mesh to
        // work on.
        ASSERT_TRUE(flat->selectTriangle(0, true));
        doc.updateFigureStatistics();
        frame.updateCommandStates();
        QAction* bevel = menuWalk::itemAlong(frame, {QStringLiteral("細分割曲面(&D)")}, 33742);
        ASSERT_NE(bevel, nullptr);
        ASSERT_TRUE(bevel->isEnabled());
        dialogTest::whenShown([](QWidget* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("273"));
            // Both amounts are typed in before button 1 accepts the dialog.
            dialogTest::child<QLineEdit>(d, "1383")->setText(QStringLiteral("0.1"));
            dialogTest::child<QLineEdit>(d, "1384")->setText(QStringLiteral("0.2"));
            dialogTest::child<QPushButton>(d, "1")->click();
        });
        bevel->trigger();
        EXPECT_TRUE(meshEditStartupLastEntryIs(doc, u"べベル"));
        // pieces + 1 is the count with the flat mesh included, so the bevel itself must have added
        // at least one figure.
        EXPECT_GT(doc.getFigureList().size(), pieces + 1);
        // A newly made form starts with the 0.1 typed into the dialog, so the amount is remembered
        // outside any one form.
        EXPECT_FLOAT_EQ(QxBevelForm().inwardAmount, 0.1f);
        // The remembered values would otherwise carry over into later tests in this process.
        QxBevelForm::resetRemembered();
        QxMeshBooleanForm::resetRemembered();

        app.ExitInstance();
        // Checked while the application object still exists, so it is ExitInstance and not the
        // destructor that removes the dialogs.
        for (const bool installed : meshEditStartupDialogsInstalled())
            EXPECT_FALSE(installed);
    }
}
