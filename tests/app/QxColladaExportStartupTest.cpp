// Collada export in the started program: "Collada(&C)..." sits in
// "ファイル(&F)" > "書き出し(&U)", follows its rule and writes the scene
// through the program's save dialog, whose "設定..." opens dialog 746 over
// the Collada options; the texture is written beside the file.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/Qx3DViewFileDialog.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewpoint.h"
#include "exchange/collada/QxColladaWriteCommand.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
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
#include <tinyxml.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

class ColladaExportStartupTest : public ExchangeStartupFixture {};

TEST_F(ColladaExportStartupTest, TheExportWritesTheSceneFromTheMenuWithTheChosenOptions) {
    start();
    CMy3DViewDoc& document = *app.document;
    document.resetMaterials();
    const std::vector<QString> exportMenu{QStringLiteral("ファイル(&F)"), QStringLiteral("書き出し(&U)")};
    QAction* item = menuWalk::itemAlong(*app.mainFrame, exportMenu, kFileExportColladaCommand);
    ASSERT_NE(item, nullptr);
    const QxCommand* command = app.mainFrame->commands().find(kFileExportColladaCommand);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->menuText, u"Collada(&C)...");
    EXPECT_FALSE(app.mainFrame->commands().state(kFileExportColladaCommand).enabled);
    document.getEyePositions().push_back(std::make_unique<QxViewpoint>(u"視点1"));
    EXPECT_TRUE(app.mainFrame->commands().state(kFileExportColladaCommand).enabled);

    auto* texture = new QxTexture(QxImageBuffer(4, 4), nullptr);
    texture->name = u"テクスチャ";
    document.getTextureList().push_back(texture);
    auto shape = std::make_unique<QxTriangleMeshShape>();
    shape->addTriangle(Qx3DTriangle(Qx3DPoint(1, 2, 3), Qx3DPoint(2, 2, 3), Qx3DPoint(1, 3, 3)), 5e-05);
    shape->buildTopology();
    auto* mesh = new QxTriangleMeshFigure();
    mesh->setMaterial(document.getMaterialList().front());
    mesh->setShape(shape.release());
    auto mapping = std::make_unique<QxTriangleTexCoords>();
    mapping->texture = texture;
    mesh->setTriangleTextureCoords(std::move(mapping), 0, kTextureStandard);
    document.getFigureList().push_back(mesh);
    // An animated joint, the document at position 0.5: written at 0 and left
    // at 0.5 with the joint's parameter as it was.
    auto* arm = new QxGroupNode(u"Arm", 2);
    document.getGroupList().push_back(arm);
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    curves.push_back(std::make_unique<QxBSplineCurve>(
        std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1},
        std::vector<Qx3DVector>{{0, 0, 1}, {1.0 / 3, 0, 1}, {2.0 / 3, 1.5, 1}, {1, 1.5, 1}}, 3, false));
    arm->setAnimationCurves(std::move(curves), {2.0f}, {0.0f});
    document.setAnimationPosition(0.5f, false);
    const std::vector<double> armBefore = arm->values;
    const std::size_t historyBefore = document.undoHistory().historyBox().entries().size();

    const QString path = QString::fromStdString(folder_.file("scene"));
    ExportSaveDialogAnswer answer(path, [](QWidget* options) {
        if (auto* check = options->findChild<QCheckBox*>(QStringLiteral("2353")))
            check->setChecked(true);
    });
    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *item));
    EXPECT_TRUE(answer.saveAnswered());
    ASSERT_TRUE(answer.optionsAnswered());
    EXPECT_EQ(answer.optionsCaption, QStringLiteral("ファイル書き出しの設定"));
    EXPECT_TRUE(document.exchangeOptions.dae.outputTopZtoY);

    const std::string written = folder_.file("scene.dae");
    TiXmlDocument xml;
    ASSERT_TRUE(xml.LoadFile(written.c_str())) << xml.ErrorDesc();
    const TiXmlElement* root = xml.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Value(), "COLLADA");
    const TiXmlElement* asset = root->FirstChildElement("asset");
    ASSERT_NE(asset, nullptr);
    EXPECT_STREQ(asset->FirstChildElement("up_axis")->GetText(), "Y_UP");
    const std::string version = asset->FirstChildElement("contributor")->FirstChildElement("authoring_tool")->GetText();
    EXPECT_EQ(version, "KalvenModeller v" + std::to_string(CMy3DViewApp::productMajor) + "." +
                           std::to_string(CMy3DViewApp::productMinor));
    const TiXmlElement* geometry = root->FirstChildElement("library_geometries")->FirstChildElement("geometry");
    ASSERT_NE(geometry, nullptr);
    const std::string positions =
        geometry->FirstChildElement("mesh")->FirstChildElement("source")->FirstChildElement("float_array")->GetText();
    EXPECT_EQ(positions.substr(0, 6), "1 3 -2") << positions;
    EXPECT_TRUE(std::filesystem::exists(folder_.file("Texture.png")));
    std::vector<Qx3DPoint> after;
    mesh->getVertices(after);
    EXPECT_NE(std::find(after.begin(), after.end(), Qx3DPoint(1, 2, 3)), after.end()) << "the document stays";
    EXPECT_EQ(document.undoHistory().historyBox().entries().size(), historyBefore);
    EXPECT_FLOAT_EQ(document.getAnimationPosition(), 0.5f);
    EXPECT_EQ(arm->values, armBefore);
    EXPECT_NE(std::string(xml.RootElement()->FirstChildElement("library_animations")->FirstChildElement("animation")->Attribute("id")),
              "") << "the joint's curve is written";
    ASSERT_FALSE(app.recentFiles.entries().empty());
    EXPECT_EQ(app.recentFiles.entries().front(), written);
}

} // namespace
