// A user's VRML round trip in the started program, against Coin3D, an
// independent VRML implementation: File > "読み込み(R)..." with the VRML type,
// whose "設定..." ("VRML読み込みの設定") ticks "多角形を三角形に分割", imports a
// Coin-written VRML97 file (a textured quad face set, a PointLight and a
// Viewpoint) as a textured triangle mesh, a light figure and an eye
// position; "書き出し(&U)" > "VRML(v1.0)(&V)..." writes scene.wrl with
// scene_texture0.png beside it; Coin finds the same triangles in it, and
// importing it again brings the same figure kinds and counts.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/dialogs/QxFileIODlg.h"
#include "app/dialogs/QxImportPositionDlg.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxViewpoint.h"
#include "exchange/QxFileMenuCommands.h"
#include "exchange/vrml/QxVrmlExportCommand.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/app/exchange_startup_support.h"
#include "tests/app/menu_walk_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Runs the Coin helper with `arguments`; its standard output, or an empty
// string with a failure recorded when it does not end well.
std::string vrmlEndToEndRunCoin(const QStringList& arguments) {
    QProcess coin;
    coin.start(QStringLiteral(KM_VRML_COIN_PEER_PROGRAM), arguments);
    if (!coin.waitForFinished(60000) || coin.exitStatus() != QProcess::NormalExit ||
        coin.exitCode() != 0) {
        ADD_FAILURE() << "Coin helper failed: " << arguments.join(QLatin1Char(' ')).toStdString()
                      << ": " << coin.readAllStandardError().toStdString();
        return {};
    }
    return coin.readAllStandardOutput().toStdString();
}

// What Coin finds in a VRML file it reads whole: its triangles, and the
// Viewpoint nodes of the text.
struct VrmlEndToEndCoinCount {
    int triangles = -1;
    int viewpoints = -1;
};

VrmlEndToEndCoinCount vrmlEndToEndCoinCount(const std::string& path) {
    const std::string out = vrmlEndToEndRunCoin({QStringLiteral("count"), QString::fromStdString(path)});
    VrmlEndToEndCoinCount count;
    if (std::sscanf(out.c_str(), "triangles %d viewpoints %d", &count.triangles, &count.viewpoints) != 2)
        ADD_FAILURE() << "unexpected Coin output: " << out;
    return count;
}

// The kinds of figures beyond the first `from`, by their class names, sorted
// (the writer puts lights before the shapes).
std::vector<std::string> vrmlEndToEndKinds(CMy3DViewDoc& document, std::size_t from) {
    std::vector<std::string> kinds;
    const auto& figures = document.getFigureList();
    for (std::size_t i = from; i < figures.size(); ++i) {
        const QxModelFigure& figure = *figures[i];
        kinds.push_back(typeid(figure).name());
    }
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

int vrmlEndToEndTriangles(CMy3DViewDoc& document, std::size_t from) {
    int triangles = 0;
    const auto& figures = document.getFigureList();
    for (std::size_t i = from; i < figures.size(); ++i)
        if (auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figures[i]))
            triangles += mesh->getTriangleCount();
    return triangles;
}

class VrmlExchangeEndToEndTest : public ExchangeStartupFixture {};

TEST_F(VrmlExchangeEndToEndTest, CoinSceneImportedExportedAndReadBack) {
    start();
    CMainFrame& frame = *app.mainFrame;
    CMy3DViewDoc& document = *app.document;
    document.exchangeOptions.wrl.inputPolygonsByTMesh = false;

    // The texture and the Coin-written VRML97 scene beside it.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(40, 160, 220));
    ASSERT_TRUE(image.save(QString::fromStdString(folder_.file("quad.png")), "PNG"));
    const std::string coinPath = folder_.file("coin.wrl");
    vrmlEndToEndRunCoin({QStringLiteral("write97"), QString::fromStdString(coinPath),
                         QStringLiteral("quad.png")});
    ASSERT_TRUE(std::filesystem::exists(coinPath));
    const VrmlEndToEndCoinCount coinRead = vrmlEndToEndCoinCount(coinPath);
    const int coinTriangles = coinRead.triangles;
    ASSERT_EQ(coinTriangles, 2);
    EXPECT_EQ(coinRead.viewpoints, 1) << "Coin's own VRML97 Viewpoint";

    // No message may come up on the way (an unreadable texture, a read error).
    ExchangeMessageBoxAnswer unexpected;

    // File > 読み込み(R)...: the VRML type, its options, the file, then the
    // placement dialog keeping the file's position.
    QAction* import = menuWalk::placedItem(frame, QxFileCommand::import);
    ASSERT_NE(import, nullptr);
    ImportDialogAnswer answer(6, QString::fromStdString(coinPath), QStringLiteral("748"),
                              [](QWidget* options) {
                                  auto* polygons = options->findChild<QCheckBox*>(QStringLiteral("2355"));
                                  ASSERT_NE(polygons, nullptr);
                                  EXPECT_EQ(polygons->text(), QStringLiteral("多角形を三角形に分割"));
                                  polygons->setChecked(true);
                              });
    ASSERT_TRUE(menuWalk::choose(frame, *import));
    ASSERT_TRUE(answer.fileAnswered());
    ASSERT_TRUE(answer.optionsAnswered());
    EXPECT_EQ(answer.optionsCaption, QStringLiteral("VRML読み込みの設定"));
    EXPECT_TRUE(answer.placementAnswered());
    EXPECT_TRUE(document.exchangeOptions.wrl.inputPolygonsByTMesh);

    // A textured triangle mesh and a light figure; the Viewpoint an eye
    // position.
    const auto& figures = document.getFigureList();
    ASSERT_EQ(figures.size(), 2u);
    QxTriangleMeshFigure* mesh = nullptr;
    int lights = 0;
    for (QxModelFigure* figure : figures) {
        if (auto* m = dynamic_cast<QxTriangleMeshFigure*>(figure))
            mesh = m;
        if (dynamic_cast<QxLightFigure*>(figure) != nullptr)
            ++lights;
    }
    ASSERT_NE(mesh, nullptr) << "the quad became a triangle mesh, not a subdivision surface";
    EXPECT_EQ(lights, 1);
    EXPECT_EQ(mesh->getTriangleCount(), coinTriangles);
    EXPECT_TRUE(mesh->hasTextureCoords());
    for (int t = 0; t < mesh->getTriangleCount(); ++t) {
        EXPECT_NE(mesh->getTexture(t), nullptr) << t;
        EXPECT_NE(mesh->getCurrentTextureCoords(t), nullptr) << t;
    }
    ASSERT_EQ(document.getEyePositions().size(), 1u);
    EXPECT_EQ(document.getEyePositions().front()->name, u"Front");

    // 書き出し(&U) > VRML(v1.0)(&V)...: scene.wrl and its texture.
    document.updateFigureStatistics();
    const std::vector<QString> exportMenu{QStringLiteral("ファイル(&F)"), QStringLiteral("書き出し(&U)")};
    QAction* exportItem = menuWalk::itemAlong(frame, exportMenu, QxVrmlCommand::exportVrml);
    ASSERT_NE(exportItem, nullptr);
    ExportSaveDialogAnswer save(QString::fromStdString(folder_.file("scene")), [](QWidget*) {});
    ASSERT_TRUE(menuWalk::choose(frame, *exportItem));
    EXPECT_TRUE(save.saveAnswered());
    const std::string scenePath = folder_.file("scene.wrl");
    ASSERT_TRUE(std::filesystem::exists(scenePath));
    const std::string texturePath = folder_.file("scene_texture0.png");
    ASSERT_TRUE(std::filesystem::exists(texturePath));
    QImage written(QString::fromStdString(texturePath));
    EXPECT_EQ(written.size(), image.size());
    const VrmlEndToEndCoinCount exported = vrmlEndToEndCoinCount(scenePath);
    EXPECT_EQ(exported.triangles, mesh->getTriangleCount());
    EXPECT_EQ(exported.viewpoints, 1)
        << "the eye position is written as a Viewpoint Coin reads past";

    // Importing scene.wrl adds the same kinds and counts.
    const std::size_t before = figures.size();
    const std::vector<std::string> kinds = vrmlEndToEndKinds(document, 0);
    ASSERT_TRUE(importFileWithUndo(scenePath, document));
    QApplication::processEvents();
    EXPECT_EQ(vrmlEndToEndKinds(document, before), kinds);
    EXPECT_EQ(vrmlEndToEndTriangles(document, before), vrmlEndToEndTriangles(document, 0) / 2);
    EXPECT_EQ(document.getEyePositions().size(), 2u);
    for (std::size_t i = before; i < document.getFigureList().size(); ++i) {
        if (auto* again = dynamic_cast<QxTriangleMeshFigure*>(document.getFigureList()[i])) {
            EXPECT_NE(again->getTexture(0), nullptr) << "the exported texture came back";
        }
    }

    EXPECT_FALSE(unexpected.answered()) << unexpected.text.toStdString();
    document.setModified(false);
}

} // namespace
