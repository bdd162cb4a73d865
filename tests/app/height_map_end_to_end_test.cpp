// Height-map smoothing and mesh bump reduction from the real main window's
// "図形編集(&Z)" menu: the command runs on the selection (the reduction
// through dialog 361 itself), makes one history step with its name, and
// Undo and Redo follow it.

#include "app/dialogs/QxDocumentHeightMapDialogs.h"
#include "app/QxMainMenu.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/app/main_frame_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Both tests build a figure in the document, select it, refresh the figure statistics, trigger the
// menu item that figureEditItem finds, then check the geometry and the newest history entry. Undo
// and redo go through the frame's OnCommand, and the results are read through pointers taken
// before them, so these steps have to change the figure's data in place.
class HeightMapEndToEndTest : public MainFrameFixture {
protected:
    // Runs after each test, also the smoothing one that installs no dialogs, and before the base
    // fixture lets go of the frame they were installed with.
    ~HeightMapEndToEndTest() override { removeDocumentHeightMapDialogs(); }

    // Refreshes the command states first, because the enabled check reads them. A missing or
    // disabled item is recorded as a failure but still returned, so callers assert on null before
    // triggering.
    QAction* figureEditItem(const QString& submenu, int id) {
        frame->updateCommandStates();
        QAction* item = menuItem({QStringLiteral("図形編集(&Z)"), submenu}, id);
        EXPECT_NE(item, nullptr) << id;
        if (item != nullptr) {
            EXPECT_TRUE(item->isEnabled()) << id;
        }
        return item;
    }
};

TEST_F(HeightMapEndToEndTest, SmoothingFromTheMenuIsOneStepThatUndoAndRedoFollow) {
    createFrame();
    auto* grid = new QxHeightField();
    // Only the middle sample has neighbours on all sides; its height of 1 makes the result
    // readable as a weight.
    grid->setData({{0, 0, 0}, {0, 1, 0}, {0, 0, 0}});
    auto* map = new QxHeightFieldFigure();
    map->setShape(grid);
    map->setMaterial(document->getMaterialList().front());
    document->addFigure(map);
    map->select(true);
    document->updateFigureStatistics();

    QAction* item = figureEditItem(QStringLiteral("高さマップ"), 33207);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("滑らかにする"));
    item->trigger();
    // 0.5625 is 9/16 of the peak, or 0.75 × 0.75; the border sample beside it stays exactly 0.
    EXPECT_FLOAT_EQ(grid->rows[1][1], 0.5625f);
    EXPECT_EQ(grid->rows[0][1], 0.0f);
    EXPECT_EQ(document->undoHistory().historyBox().recordEntry(0), u"1 滑らかにする（高さマップ）");
    ASSERT_TRUE(frame->OnCommand(QxFrameCommand::undo));
    EXPECT_EQ(grid->rows[1][1], 1.0f);
    ASSERT_TRUE(frame->OnCommand(QxFrameCommand::redo));
    EXPECT_FLOAT_EQ(grid->rows[1][1], 0.5625f);
}

TEST_F(HeightMapEndToEndTest, BumpReductionRunsDialog361AndUndoPutsTheVerticesBack) {
    createFrame();
    installDocumentHeightMapDialogs(frame.get());
    // A closed octahedron of eight faces, pulled out of shape: vertex 0 lies at 1.5 where a
    // regular one has 1.
    const std::vector<Qx3DPoint> bumpy = {{1.5, 0, 0}, {-1, 0, 0}, {0, 1, 0},
                                          {0, -1, 0.2}, {0, 0, 1}, {0.1, 0, -1}};
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, bumpy, {0, 2, 1, 3, 2, 1, 3, 0}, {2, 1, 3, 0, 0, 2, 1, 3},
                 {4, 4, 4, 4, 5, 5, 5, 5});
    auto* mesh = new QxTriangleMeshFigure();
    mesh->setShape(shape);
    mesh->setMaterial(document->getMaterialList().front());
    document->addFigure(mesh);
    mesh->select(true);
    document->updateFigureStatistics();

    QAction* item = figureEditItem(QStringLiteral("三角形メッシュの部分(&S)"), 33128);
    ASSERT_NE(item, nullptr);
    const QString caption = triggerPressingInDialog(frame.get(), item);
    EXPECT_EQ(caption, QStringLiteral("三角形メッシュの凹凸を減らす"));
    EXPECT_EQ(document->undoHistory().historyBox().recordEntry(0),
              u"1 三角形メッシュの凹凸を減らす");
    EXPECT_EQ(mesh->getTriangleCount(), 8);
    const auto& vertices = mesh->getMesh()->getVertices();
    // Asserted because the loop after undo indexes by bumpy's size.
    ASSERT_EQ(vertices.size(), bumpy.size());
    EXPECT_FALSE(vertices[0]->equals(bumpy[0], 1e-9));
    ASSERT_TRUE(frame->OnCommand(QxFrameCommand::undo));
    for (std::size_t v = 0; v < bumpy.size(); ++v)
        EXPECT_TRUE(vertices[v]->equals(bumpy[v], 1e-12)) << v;
}

} // namespace
