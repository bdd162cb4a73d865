// The VRML exports in the started program: "VRML(v1.0)(&V)..." and
// "VRML(v1.0)出力..." sit in "ファイル(&F)" > "書き出し(&U)", follow their
// rules (a figure or an eye position; a visible triangle mesh) and write
// through the program's save dialog, the scene export with dialog 746 over
// the VRML options behind "設定...".

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/dialogs/Qx3DViewFileDialog.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewpoint.h"
#include "exchange/vrml/QxSimpleVrmlOutput.h"
#include "exchange/vrml/QxVrmlExportCommand.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/exchange_startup_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/QxCommandRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Starts the whole program through the fixture, puts a triangle into its document and drives the
// two VRML exports from the file menu. One test reads the command registry's enabled state while
// the document gains an eye position, a hidden mesh and a visible mesh. The other two trigger a
// menu item, answer the modal save dialog and compare the written bytes. start() comes first in
// each test because app.document and app.mainFrame are used right after it. The answer objects are
// built before menuWalk::choose, since the dialogs open and close during that call.
class VrmlExportStartupTest : public ExchangeStartupFixture {
protected:
    // Adds a figure with a single triangle and returns it so that the caller can go on changing
    // it; the figure itself stays in the document's list. The material list must not be empty,
    // because its first entry is taken without a check.
    QxTriangleMeshFigure* addVrmlStartupMesh() {
        CMy3DViewDoc& document = *app.document;
        auto shape = std::make_unique<QxTriangleMeshShape>();
        shape->addTriangle(Qx3DTriangle(Qx3DPoint(1, 2, 3), Qx3DPoint(2, 2, 3), Qx3DPoint(1, 3, 3)), 5e-05);
        // Works on the triangles already in the shape, so it follows addTriangle.
        shape->buildTopology();
        auto* mesh = new QxTriangleMeshFigure();
        mesh->setMaterial(document.getMaterialList().front());
        // release() gives the shape up to the figure; the unique_ptr only guards it while it is
        // being built.
        mesh->setShape(shape.release());
        document.getFigureList().push_back(mesh);
        // The mesh rule is read from the figure statistics, so each change to a figure in these
        // tests is followed by this call before the command state is checked.
        document.updateFigureStatistics();
        return mesh;
    }
};

TEST_F(VrmlExportStartupTest, BothCommandsSitInTheExportMenuWithTheirRules) {
    start();
    CMy3DViewDoc& document = *app.document;
    QxCommandRegistry& registry = app.mainFrame->commands();
    const std::vector<QString> exportMenu{QStringLiteral("ファイル(&F)"), QStringLiteral("書き出し(&U)")};
    for (const int id : {QxVrmlCommand::exportVrml, QxVrmlCommand::simpleVrmlOutput}) {
        EXPECT_NE(menuWalk::itemAlong(*app.mainFrame, exportMenu, id), nullptr) << id;
        const QxCommand* command = registry.find(id);
        // Stops the test before a null command is read, which also covers the two unchecked find()
        // calls after the loop.
        ASSERT_NE(command, nullptr) << id;
        EXPECT_TRUE(command->handler) << id;
    }
    EXPECT_EQ(registry.find(QxVrmlCommand::exportVrml)->menuText, u"VRML(v1.0)(&V)...");
    EXPECT_EQ(registry.find(QxVrmlCommand::simpleVrmlOutput)->menuText, u"VRML(v1.0)出力...");

    document.updateFigureStatistics();
    EXPECT_FALSE(registry.state(QxVrmlCommand::exportVrml).enabled) << "nothing to write";
    EXPECT_FALSE(registry.state(QxVrmlCommand::simpleVrmlOutput).enabled) << "no mesh";
    // An eye position alone enables the scene export, and without a statistics refresh in between,
    // unlike the mesh steps below.
    document.getEyePositions().push_back(std::make_unique<QxViewpoint>(u"E"));
    EXPECT_TRUE(registry.state(QxVrmlCommand::exportVrml).enabled) << "an eye position";
    EXPECT_FALSE(registry.state(QxVrmlCommand::simpleVrmlOutput).enabled) << "still no mesh";
    QxTriangleMeshFigure* mesh = addVrmlStartupMesh();
    // The same figure is hidden and then shown, so visibility is the only difference between the
    // refused and the accepted state.
    mesh->setVisible(false);
    document.updateFigureStatistics();
    EXPECT_FALSE(registry.state(QxVrmlCommand::simpleVrmlOutput).enabled) << "a hidden mesh";
    mesh->setVisible(true);
    document.updateFigureStatistics();
    EXPECT_TRUE(registry.state(QxVrmlCommand::simpleVrmlOutput).enabled) << "a visible mesh";
}

TEST_F(VrmlExportStartupTest, TheSceneExportWritesFromTheMenuWithTheChosenOptions) {
    start();
    CMy3DViewDoc& document = *app.document;
    // Done before the mesh is added, because the helper gives the mesh the first material of the
    // list.
    document.resetMaterials();
    addVrmlStartupMesh();
    // Starts as true so that clearing the box in the options dialog leaves a trace; starting from
    // false, the later check would pass even if the box were never touched.
    document.exchangeOptions.wrl.outputTopZtoY = true;
    const std::vector<QString> exportMenu{QStringLiteral("ファイル(&F)"), QStringLiteral("書き出し(&U)")};
    QAction* item = menuWalk::itemAlong(*app.mainFrame, exportMenu, QxVrmlCommand::exportVrml);
    ASSERT_NE(item, nullptr);

    // The name has no extension here, yet the file is read back as "scene.wrl", so the export has
    // to add the ending itself.
    const QString path = QString::fromStdString(folder_.file("scene"));
    ExportSaveDialogAnswer answer(path, [](QWidget* options) {
        // If the box is missing the callback does nothing, and the check on outputTopZtoY after
        // the export fails instead of the test crashing here.
        if (auto* check = options->findChild<QCheckBox*>(QStringLiteral("2353")))
            check->setChecked(false);
    });
    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *item));
    EXPECT_TRUE(answer.saveAnswered());
    ASSERT_TRUE(answer.optionsAnswered());
    EXPECT_EQ(answer.optionsCaption, QStringLiteral("ファイル書き出しの設定"));
    EXPECT_FALSE(document.exchangeOptions.wrl.outputTopZtoY);

    const std::string written = folder_.file("scene.wrl");
    const std::vector<std::uint8_t> raw = readWholeFile(written);
    const std::string bytes(raw.begin(), raw.end());
    // rfind with position 0 can only match at the very start, so this is a "starts with" test.
    EXPECT_EQ(bytes.rfind("#VRML V1.0 ascii\r\nSeparator {\r\n", 0), 0u);
    EXPECT_NE(bytes.find("\r\n1 2 3,\r\n"), std::string::npos) << "written as stored";
    ASSERT_FALSE(app.recentFiles.entries().empty());
    // The recent files list holds the name with the added extension, not the name typed into the
    // dialog.
    EXPECT_EQ(app.recentFiles.entries().front(), written);
}

TEST_F(VrmlExportStartupTest, TheSimpleOutputWritesFromTheMenu) {
    start();
    addVrmlStartupMesh();
    const std::vector<QString> exportMenu{QStringLiteral("ファイル(&F)"), QStringLiteral("書き出し(&U)")};
    QAction* item = menuWalk::itemAlong(*app.mainFrame, exportMenu, QxVrmlCommand::simpleVrmlOutput);
    ASSERT_NE(item, nullptr);
    const QString path = QString::fromStdString(folder_.file("meshes.wrl"));
    ExchangeModalAnswer answer([&](QWidget* modal) {
        auto* save = qobject_cast<Qx3DViewFileDialog*>(modal);
        // Another modal window is reported and also closed, because a dialog left open would keep
        // the menu call from returning.
        if (save == nullptr) {
            ADD_FAILURE() << "not the save dialog: " << modal->windowTitle().toStdString();
            modal->close();
            return;
        }
        dialogTest::chooseFile(*save, path);
        // accept() is called through QDialog, where it is public; it is virtual, so an override in
        // the save dialog still runs.
        static_cast<QDialog*>(save)->accept();
    });
    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *item));
    EXPECT_TRUE(answer.answered);
    const std::vector<std::uint8_t> raw = readWholeFile(path.toStdString());
    const std::string bytes(raw.begin(), raw.end());
    // This output has its own layout: the brace stands on its own line, ShapeHints follows at
    // once, and coordinates carry six decimals where the scene export writes "1 2 3".
    EXPECT_EQ(bytes.rfind("#VRML V1.0 ascii\r\nSeparator\r\n{\r\nShapeHints\r\n", 0), 0u);
    EXPECT_NE(bytes.find("1.000000 2.000000 3.000000,"), std::string::npos);
}

} // namespace
