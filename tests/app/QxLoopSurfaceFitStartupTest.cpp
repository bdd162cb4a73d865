// The Loop-surface fit through the running program: the fitting installed at
// start-up enables "三角形メッシュにループ曲面をフィット" in the main window's
// "仕事上の処理" submenu, the command adds the smoother mesh, one undo takes it
// away again without a trace in the saved file, and a bone's mesh is refused.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "commands/document/QxLoopSurfaceFitHook.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"
#include "tests/subdivision/loop_surface_test_support.h"

#include <QAction>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The saved file's bytes; the header's word at offset 4 is a random value
// that readers ignore, so it is left out.
std::string loopFitStartupBytes(CMy3DViewDoc& document, const std::string& path) {
    // Saves to the given path and reads the file back. Each call in the test uses a new name, so
    // the saves do not overwrite one another.
    document.writeWholeDocument(path);
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Drops bytes 4 to 7, so that two saves of an unchanged document compare equal. A file shorter
    // than 8 bytes is returned whole.
    if (bytes.size() >= 8)
        bytes.erase(4, 4);
    return bytes;
}

std::vector<Qx3DPoint> loopFitStartupVertices(const QxTriangleMeshFigure& figure) {
    std::vector<Qx3DPoint> out;
    figure.getVertices(out);
    return out;
}

TEST(LoopSurfaceFitStartupTest, FitCommandAddsTheSmootherMeshAndOneUndoTakesItAway) {
    WqzTestFolder folder;
    // The folder is there before the user folders are redirected and the program starts.
    std::filesystem::create_directories(folder.file("home"));
    endToEnd::UserFolders userFolders(folder);
    const QxApplicationOptions savedOptions = getApplicationOptions();
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        ASSERT_TRUE(hasLoopSurfaceFitHook());
        CMy3DViewDoc& document = *app.document;
        FakeDocumentPrompts prompts;
        // The program's prompts come back before the program goes, however
        // the test ends.
        struct RestorePrompts {
            // A null pointer here disarms the guard; the end of the test uses that once it has
            // restored the prompts itself.
            CMy3DViewDoc* document;
            QxDocumentPrompts* saved;
            // Also runs when a failed ASSERT returns early. The guard is declared after the
            // program and the test's prompts, so it is destroyed before both.
            ~RestorePrompts() {
                if (document != nullptr)
                    document->setPrompts(saved);
            }
        } restore{&document, document.prompts()};
        // Must follow the guard above, which has just noted the program's own prompts.
        document.setPrompts(&prompts);
        document.savePreview = false;

        QxTriangleMeshFigure* ball = loopTest::icosahedronFigure().release();
        // Given a material of its own so that the check on the new mesh's material has something
        // to compare.
        ball->setMaterial(document.getMaterialList().front());
        document.addFigure(ball);
        QxTriangleMeshFigure* bound = loopTest::fan(5, 0.2).release();
        document.addFigure(bound);
        // Putting the second mesh into a bone group is what makes the command pass it over.
        auto* bone = new QxGroupNode(u"関節1", 1);
        bone->isBone = true;
        ASSERT_TRUE(bone->isBoneJoint());
        document.getGroupList().push_back(bone);
        bone->addMember(bound, false);
        // Both meshes are selected, so the first run must fit one and skip the other.
        ball->select(true);
        bound->select(true);
        const std::vector<Qx3DPoint> ballBefore = loopFitStartupVertices(*ball);
        const std::vector<Qx3DPoint> boundBefore = loopFitStartupVertices(*bound);
        const std::string before = loopFitStartupBytes(document, folder.file("before.kme"));

        QAction* fit = menuWalk::itemAlong(
            *app.mainFrame, {QStringLiteral("編集(&E)"), QStringLiteral("仕事上の処理")}, 33646);
        ASSERT_NE(fit, nullptr);
        EXPECT_EQ(fit->text(), QStringLiteral("三角形メッシュにループ曲面をフィット"));
        // The selection was made directly on the figures, so the statistics and then the command
        // states are brought up to date by hand before the action is read.
        document.updateFigureStatistics();
        app.mainFrame->updateCommandStates();
        ASSERT_TRUE(fit->isEnabled());
        fit->trigger();

        // A reference to the live list, so the later size checks see the undo and the refused run
        // without fetching it again.
        const std::vector<QxModelFigure*>& list = document.getFigureList();
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[0], ball);
        EXPECT_EQ(list[1], bound);
        ASSERT_EQ(list[2]->getType(), kFigureTriangleMesh);
        const auto* made = static_cast<const QxTriangleMeshFigure*>(list[2]);
        EXPECT_FALSE(made->isSelected());
        // One split makes four triangles of each of the ball's 20, hence 80.
        EXPECT_EQ(made->getTriangleCount(), 80);
        EXPECT_EQ(made->getMesh()->getVertexCount(), 42); // 12 corners, 30 edge points
        EXPECT_EQ(made->getMaterial(), ball->getMaterial());
        EXPECT_EQ(made->getPartialMaterials(), nullptr);
        EXPECT_FALSE(made->hasTextureCoords());
        EXPECT_EQ(ball->getTriangleCount(), 20);
        EXPECT_EQ(loopFitStartupVertices(*ball), ballBefore);
        EXPECT_EQ(loopFitStartupVertices(*bound), boundBefore);
        // A selection with at least one mesh that can be fitted gives no message about the one
        // that was skipped.
        EXPECT_TRUE(prompts.messages.empty());

        ASSERT_TRUE(document.undoLastEdit());
        EXPECT_EQ(list.size(), 2u);
        EXPECT_EQ(loopFitStartupBytes(document, folder.file("after.kme")), before);

        // Only the bone's mesh: refused with the bone message.
        ball->select(false);
        fit->trigger();
        // Comparing the whole vector also requires that the message came exactly once.
        EXPECT_EQ(prompts.messages,
                  std::vector<std::u16string>{u"ボーンに属している図形の頂点は編集できません。"});
        EXPECT_EQ(list.size(), 2u);
        // The ball is no longer selected here but was when the first bytes were taken, so equality
        // also needs the selection to leave no mark in the file.
        EXPECT_EQ(loopFitStartupBytes(document, folder.file("refused.kme")), before);

        document.setPrompts(restore.saved);
        // Disarmed before the exit, so that the guard does not touch the document afterwards.
        restore.document = nullptr;
        app.ExitInstance();
        EXPECT_FALSE(hasLoopSurfaceFitHook());
    }
    getApplicationOptions() = savedOptions;
}

} // namespace
