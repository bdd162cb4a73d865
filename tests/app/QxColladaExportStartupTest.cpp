// Collada export in the started program: "Collada(&C)..." sits in
// "ファイル(&F)" > "書き出し(&U)" and follows its rule. A user opens a saved
// scene at animation position 0.5, exports it through the save dialog, whose
// "設定..." opens dialog 746 to turn Z-up to Y-up: the file and its texture
// lie in the folder, assimp reads them as written, the document is left as
// it was, and importing the file again brings the cube back where it was.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/dialogs/QxFileIODlg.h"
#include "app/dialogs/QxImportPositionDlg.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewpoint.h"
#include "exchange/QxFileMenuCommands.h"
#include "exchange/collada/QxColladaWriteCommand.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/exchange_startup_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/wqz_test_support.h"
#include "tests/exchange/collada_peer_scene.h"
#include "view/QxCommandRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Adds nothing to the shared fixture and only gives these tests a suite name of their own.
class ColladaExportStartupTest : public ExchangeStartupFixture {};

// What a joint is before the export: parameters, frame and the matrices of
// its posture.
struct ColladaStartupJoint {
    std::vector<double> values;
    Qx3DPoint position, axis, reference;
    std::vector<double> matrices;
};

ColladaStartupJoint colladaStartupJointOf(const QxGroupNode& node) {
    // The values are listed in the order of the struct's fields. The three points have the same
    // type, so swapping two of them here or in the struct would still compile and would compare
    // the wrong vectors.
    ColladaStartupJoint out{node.values, node.position, node.unitAxis, node.unitReferenceDirection, {}};
    // The five matrices are laid end to end, row by row, giving 5 x 16 = 80 numbers. Two snapshots
    // can then be compared index by index.
    for (const Qx3DTMatrix* m : {&node.poseDelta, &node.worldToPosed, &node.posedToWorld, &node.worldToJoint,
                                 &node.jointToWorld})
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                out.matrices.push_back((*m)(r, c));
    return out;
}

void colladaStartupExpectSame(const std::vector<double>& got, const std::vector<double>& before, const char* what,
                              double tolerance = 1e-9) {
    // The sizes must agree before the loop indexes both lists. A failing ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(got.size(), before.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], before[i], tolerance) << what << " " << i;
}

void colladaStartupExpectSamePoint(const Qx3DPoint& got, const Qx3DPoint& before, const char* what) {
    colladaStartupExpectSame(std::vector<double>{got.x, got.y, got.z}, std::vector<double>{before.x, before.y, before.z},
                             what);
}

// Sorts the corners by x, then y, then z, so that two meshes can be compared point by point even
// if their vertices are stored in a different order.
std::vector<Qx3DPoint> colladaStartupCorners(QxModelFigure& figure) {
    std::vector<Qx3DPoint> points;
    figure.getVertices(points);
    std::sort(points.begin(), points.end(), [](const Qx3DPoint& a, const Qx3DPoint& b) {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    });
    return points;
}

TEST_F(ColladaExportStartupTest, TheCommandSitsInTheExportMenuAndNeedsFiguresOrEyePositions) {
    start();
    CMy3DViewDoc& document = *app.document;
    const std::vector<QString> exportMenu{QStringLiteral("ファイル(&F)"), QStringLiteral("書き出し(&U)")};
    ASSERT_NE(menuWalk::itemAlong(*app.mainFrame, exportMenu, kFileExportColladaCommand), nullptr);
    const QxCommand* command = app.mainFrame->commands().find(kFileExportColladaCommand);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->menuText, u"Collada(&C)...");
    // A newly started document has neither figures nor eye positions, so the command is off. One
    // viewpoint without any figure is enough to turn it on.
    EXPECT_FALSE(app.mainFrame->commands().state(kFileExportColladaCommand).enabled);
    document.getEyePositions().push_back(std::make_unique<QxViewpoint>(u"視点1"));
    EXPECT_TRUE(app.mainFrame->commands().state(kFileExportColladaCommand).enabled);
    document.getEyePositions().clear();
}

TEST_F(ColladaExportStartupTest, ASavedSceneExportsFromTheMenuAndImportsBack) {
    // The scene, saved at animation position 0.5 by the native writer.
    const std::string scenePath = folder_.file("rig.kme");
    {
        // The scene is written by a separate document that is destroyed before the program starts,
        // so the program knows it only through the file.
        CMy3DViewDoc writer(folder_.file("writer-autosave"));
        colladaPeerBuildScene(writer);
        // The position has to be set before writing, because the test later expects the opened
        // file to stand at 0.5.
        writer.setAnimationPosition(0.5f, false);
        writer.writeWholeDocument(scenePath);
    }
    // The path is passed as a start argument, so the scene is already open when InitInstance()
    // returns.
    ASSERT_TRUE(app.InitInstance({scenePath}));
    ASSERT_NE(app.mainFrame, nullptr);
    ASSERT_NE(app.document, nullptr);
    CMainFrame& frame = *app.mainFrame;
    CMy3DViewDoc& document = *app.document;
    ASSERT_EQ(document.pathName(), scenePath);
    ASSERT_FLOAT_EQ(document.getAnimationPosition(), 0.5f);
    QxTriangleMeshFigure* cube = colladaPeerFindCube(document);
    ASSERT_NE(cube, nullptr);
    const std::vector<Qx3DPoint> cubeCorners = colladaStartupCorners(*cube);
    // Kept as the boundary between old and new figures: after the import, the search for the cube
    // begins at this index.
    const std::size_t figuresBefore = document.getFigureList().size();
    // The joints are copied by value, not kept as pointers, because the export moves the animation
    // position and brings it back, which recomputes the matrices of the live nodes.
    std::vector<ColladaStartupJoint> jointsBefore;
    for (const QxGroupNode* node : document.getGroupList())
        jointsBefore.push_back(colladaStartupJointOf(*node));
    const std::size_t historyBefore = document.undoHistory().historyBox().entries().size();
    // Save being off means the opened document counts as unchanged. The same check after the
    // export shows that exporting does not mark it as modified.
    EXPECT_FALSE(frame.commands().state(QxFileCommand::save).enabled);

    // 書き出し(&U) > Collada(&C)...: the folder, the typed name, then
    // "設定..." ticking "上方向をZ軸からY軸に変更" in 746.
    const std::vector<QString> exportMenu{QStringLiteral("ファイル(&F)"), QStringLiteral("書き出し(&U)")};
    QAction* item = menuWalk::itemAlong(frame, exportMenu, kFileExportColladaCommand);
    ASSERT_NE(item, nullptr);
    // A folder of its own, which the next file dialog starts in.
    const std::string exportFolder = folder_.file("export");
    std::filesystem::create_directories(exportFolder);
    // The two options start with opposite values, so a dialog that ignored the document or mixed
    // up its boxes would be noticed. The second one is never clicked and must still be true
    // afterwards.
    document.exchangeOptions.dae.outputTopZtoY = false;
    document.exchangeOptions.dae.outputSDivSurfaceByLattice = true;
    // Made inside the answer to the save dialog but owned out here, so that its "answered" flag
    // can still be read after both dialogs have closed.
    std::unique_ptr<ExchangeModalAnswer> options;
    QString optionsCaption;
    // Must exist before the menu item is chosen, since the save dialog blocks that call. The last
    // argument picks the modal window this answer is meant for, here any QFileDialog.
    ExchangeModalAnswer save(
        [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->setDirectory(QString::fromStdString(exportFolder));
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            edit->clear();
            // The name is typed without an extension, and the file is later expected as
            // "scene.dae", so the save path has to add the suffix.
            QTest::keyClicks(edit, QStringLiteral("scene"));
            auto* settings = dialog->findChild<QPushButton*>(QStringLiteral("1861"));
            ASSERT_NE(settings, nullptr);
            // The inner answer is prepared before the button is clicked, because the click returns
            // only when the options dialog is closed. Matching on the object name "746" keeps it
            // from acting on the file dialog that is still open beneath.
            options = std::make_unique<ExchangeModalAnswer>(
                [&](QWidget* box) {
                    optionsCaption = box->windowTitle();
                    auto* check = box->findChild<QCheckBox*>(QStringLiteral("2353"));
                    auto* lattice = box->findChild<QCheckBox*>(QStringLiteral("2356"));
                    ASSERT_NE(check, nullptr);
                    ASSERT_NE(lattice, nullptr);
                    EXPECT_EQ(check->text(), QStringLiteral("上方向をZ軸からY軸に変更"));
                    // The dialog shows the document's options as stored.
                    EXPECT_FALSE(check->isChecked());
                    EXPECT_TRUE(lattice->isChecked());
                    check->setChecked(true);
                    box->findChild<QPushButton*>(QStringLiteral("1"))->click();
                },
                nullptr, [](QWidget* box) { return box->objectName() == QStringLiteral("746"); });
            settings->click();
            // accept() is protected in QFileDialog but public in QDialog, so the call goes through
            // the base class. It is virtual, so the file dialog's own handling of the name still
            // runs.
            static_cast<QDialog*>(dialog)->accept();
            // A file dialog stays open when it refuses a name. Rejecting it then turns an endless
            // wait into a reported failure.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the save dialog did not take the typed name";
                dialog->reject();
            }
        },
        nullptr, [](QWidget* modal) { return qobject_cast<QFileDialog*>(modal) != nullptr; });
    ASSERT_TRUE(menuWalk::choose(frame, *item));
    ASSERT_TRUE(save.answered);
    // The pointer stays null if the outer answer stopped before it reached the settings button, so
    // it is tested before it is used.
    ASSERT_TRUE(options && options->answered);
    EXPECT_EQ(optionsCaption, QStringLiteral("ファイル書き出しの設定"));
    EXPECT_TRUE(document.exchangeOptions.dae.outputTopZtoY);
    EXPECT_TRUE(document.exchangeOptions.dae.outputSDivSurfaceByLattice);

    const std::string written = exportFolder + "/scene.dae";
    ASSERT_TRUE(std::filesystem::exists(written));
    EXPECT_TRUE(std::filesystem::exists(exportFolder + "/Texture.png"));
    ASSERT_FALSE(app.recentFiles.entries().empty());
    // The exported file is expected at the front of the recent list, ahead of the scene that was
    // opened.
    EXPECT_EQ(app.recentFiles.entries().front(), written);
    EXPECT_FALSE(frame.commands().state(QxFileCommand::save).enabled);
    EXPECT_EQ(document.undoHistory().historyBox().entries().size(), historyBefore);
    EXPECT_FLOAT_EQ(document.getAnimationPosition(), 0.5f);
    // The number of joints must be unchanged before the loop pairs them by index.
    ASSERT_EQ(document.getGroupList().size(), jointsBefore.size());
    for (std::size_t i = 0; i < jointsBefore.size(); ++i) {
        SCOPED_TRACE(i);
        const ColladaStartupJoint now = colladaStartupJointOf(*document.getGroupList()[i]);
        colladaStartupExpectSame(now.values, jointsBefore[i].values, "parameters");
        colladaStartupExpectSamePoint(now.position, jointsBefore[i].position, "origin");
        colladaStartupExpectSamePoint(now.axis, jointsBefore[i].axis, "axis");
        colladaStartupExpectSamePoint(now.reference, jointsBefore[i].reference, "reference direction");
        // The posture matrices are recomputed from the parameters when the
        // position comes back; the opened file's were posed from its stored
        // single-precision values, a few 1e-8 away.
        colladaStartupExpectSame(now.matrices, jointsBefore[i].matrices, "posture", 1e-6);
    }
    {
        // Reads the written XML directly. Y_UP is expected because the axis option was ticked
        // during the export, and the tool name ends in the version, so major 2 and minor 5 would
        // give "v2.5".
        const auto file = colladaTestParse(written);
        const TiXmlElement* asset = file->root().FirstChildElement("asset");
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(colladaTestText(asset->FirstChildElement("up_axis")), "Y_UP");
        EXPECT_EQ(colladaTestText(asset->FirstChildElement("contributor")->FirstChildElement("authoring_tool")),
                  "KalvenModeller v" + std::to_string(CMy3DViewApp::productMajor) + "." +
                      std::to_string(CMy3DViewApp::productMinor));
    }
    colladaPeerCheckWithAssimp(written, document, true);

    // File > 読み込み(R)...: the Collada type, "設定..." ticking
    // "上方向をＹ軸からＺ軸に変更" in 751, the file, then the placement
    // keeping the file's position.
    QAction* import = menuWalk::placedItem(frame, QxFileCommand::import);
    ASSERT_NE(import, nullptr);
    // Like the save answer, this one is set up before the menu item is chosen. Its last callback
    // also checks that the import dialog starts in the folder of the export just made.
    ImportDialogAnswer answer(
        4, QString::fromStdString(written), QStringLiteral("751"),
        [](QWidget* options) {
            auto* check = options->findChild<QCheckBox*>(QStringLiteral("2354"));
            ASSERT_NE(check, nullptr);
            EXPECT_EQ(check->text(), QStringLiteral("上方向をＹ軸からＺ軸に変更"));
            check->setChecked(true);
        },
        [&](QxFileIODlg& dialog) {
            EXPECT_EQ(dialog.directory().absolutePath(), QString::fromStdString(exportFolder));
        });
    ASSERT_TRUE(menuWalk::choose(frame, *import));
    ASSERT_TRUE(answer.fileAnswered());
    ASSERT_TRUE(answer.optionsAnswered());
    EXPECT_TRUE(document.exchangeOptions.dae.inputTopYtoZ);
    // The new figures may arrive only while events are processed, so the test waits for the count
    // to grow before it looks at the placement answer and the list.
    ASSERT_TRUE(endToEnd::processEventsUntil([&] { return document.getFigureList().size() > figuresBefore; }));
    EXPECT_TRUE(answer.placementAnswered());

    // The cube again: a second 12-triangle mesh at the original corners.
    QxTriangleMeshFigure* imported = nullptr;
    // The search skips the figures from before the import, or it would find the original cube and
    // compare it with itself. Twelve triangles are six faces of two each; if several meshes match,
    // the last one is taken.
    for (std::size_t i = figuresBefore; i < document.getFigureList().size(); ++i) {
        auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(document.getFigureList()[i]);
        if (mesh != nullptr && mesh->getTriangleCount() == 12)
            imported = mesh;
    }
    ASSERT_NE(imported, nullptr);
    const std::vector<Qx3DPoint> importedCorners = colladaStartupCorners(*imported);
    ASSERT_EQ(importedCorners.size(), cubeCorners.size());
    // Z-up to Y-up on export and Y-up to Z-up on import cancel out, so each corner should lie
    // within 1e-6 of its old place. A missing or doubled turn would move the corners.
    for (std::size_t i = 0; i < cubeCorners.size(); ++i)
        EXPECT_LT((importedCorners[i] - cubeCorners[i]).length(), 1e-6) << i;
    // The import changed the document, so the modified flag is cleared before the fixture takes
    // the program down.
    document.setModified(false);
}

} // namespace
