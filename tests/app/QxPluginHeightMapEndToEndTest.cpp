// One session of the running program with a plug-in: a document whose
// material carries the per-user plug-in's effect is opened and bound, the
// effect changes an image, "画像から作成..." makes a height map from a PNG the
// test wrote, and the saved document reopens with the same effect block and
// the same heights.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginRegistry.h"
#include "geometry/QxImageBuffer.h"
#include "materials/textures/QxImageFile.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/wqz_test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The first effect of the document's materials, or null.
const QxFunctionalMaterial* pluginSessionEffect(CMy3DViewDoc& document) {
    for (QxMaterial* material : document.getMaterialList())
        if (material != nullptr && material->getEffectCount() > 0)
            return material->getEffect(0);
    return nullptr;
}

// The document's height maps' samples, in figure order.
std::vector<QxHeightRows> pluginSessionHeights(CMy3DViewDoc& document) {
    std::vector<QxHeightRows> heights;
    for (QxModelFigure* figure : document.getFigureList())
        if (auto* field = dynamic_cast<QxHeightFieldFigure*>(figure))
            heights.push_back(field->getHeightField()->rows);
    return heights;
}

// Answers the next modal dialog once it is up.
void pluginSessionAnswer(std::function<void(QWidget&)> answer) {
    QTimer::singleShot(0, [answer] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) {
            pluginSessionAnswer(answer);
            return;
        }
        answer(*dialog);
    });
}

TEST(PluginHeightMapEndToEndTest, EffectAndHeightMapSurviveASaveAndReopen) {
    WqzTestFolder folder;
    endToEnd::ScopedEnvironment config("XDG_CONFIG_HOME", folder.file("config"));
    endToEnd::ScopedEnvironment state("XDG_STATE_HOME", folder.file("state"));
    endToEnd::ScopedEnvironment data("XDG_DATA_HOME", folder.file("data"));
    const std::string userFolder = folder.file("data") + "/KalvenModeller/FunctionalMaterials/";
    std::filesystem::create_directories(userFolder);
    std::filesystem::copy_file(std::string(KM_FIXTURE_PLUGIN_DIR) + "/valid.kfm",
                               userFolder + "effect.kfm");
    const QxApplicationOptions savedOptions = getApplicationOptions();
    QxPluginRegistry::instance().clear();

    // 37 bytes no default would give.
    std::vector<std::uint8_t> block(37);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(200 - 5 * i);
    const std::string opened = folder.file("effect.kme");
    const std::string saved = folder.file("saved.kme");
    {
        // The document names the effect by its identifier only.
        CMy3DViewDoc writer(folder.file("writer"));
        QxMaterial* material = writer.getMaterialList().front();
        auto effect = std::make_unique<QxFunctionalMaterial>();
        effect->identifier = u"km.test";
        effect->setParameterBlock(block.data(), static_cast<int>(block.size()));
        material->addEffect(std::move(effect));
        writer.addFigure(new QxPointFigure(Qx3DPoint(1, 2, 3), material));
        writer.writeWholeDocument(opened);
    }
    // A 3 × 2 image: the top row's first two pixels white, the rest black.
    QxImageBuffer hill(3, 2);
    hill.fillRect(0, 0, 1, 0, 255, 255, 255);
    const std::string hillPath = folder.file("hill.png");
    writeImageFile(hillPath, hill, QxGrayImage(), false);

    std::vector<QxHeightRows> madeHeights;
    for (const std::string& path : {opened, saved}) {
        SCOPED_TRACE(path);
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({path}));
        const QxFunctionalMaterial* effect = pluginSessionEffect(*app.document);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->displayName, u"テスト効果");
        ASSERT_NE(effect->getImageEffect, nullptr);
        ASSERT_EQ(effect->size, 37);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), effect->data.get()));

        // The bound effect changes a 4 × 4 image as the fixture plug-in does.
        QxMaterial material;
        material.addEffect(std::make_unique<QxFunctionalMaterial>(*effect));
        std::vector<float> red(16, 0.5f), green(16, 1.0f), blue(16, 0.0f), ones(16, 1.0f);
        std::vector<float> distance(16, 3.0f), normal(16, 0.0f);
        std::vector<std::int32_t> materials(16, 0);
        float* normals[3] = {normal.data(), normal.data(), normal.data()};
        QxMaterial::applyImageEffect(material, red.data(), green.data(), blue.data(), ones.data(),
                                     distance.data(), distance.data(), normals, materials.data(),
                                     ones.data(), 4, 4, 0);
        EXPECT_EQ(red[15], 1.5f);
        EXPECT_EQ(green[0], 2.0f);

        if (path == opened) {
            // "画像から作成..." from the menu, the image named in its dialog.
            QAction* item = menuWalk::placedItem(*app.mainFrame, 33205);
            ASSERT_NE(item, nullptr);
            pluginSessionAnswer([&hillPath](QWidget& dialog) {
                dialog.findChild<QLineEdit*>(QStringLiteral("1744"))
                    ->setText(QString::fromStdString(hillPath));
                dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
            });
            ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *item));
            madeHeights = pluginSessionHeights(*app.document);
            ASSERT_EQ(madeHeights.size(), 1u);
            ASSERT_EQ(madeHeights[0].size(), 2u);
            ASSERT_EQ(madeHeights[0][0].size(), 3u);
            // Two samples high (the white pixels), four low, whichever way
            // the rows run.
            std::vector<float> samples;
            for (const auto& row : madeHeights[0])
                samples.insert(samples.end(), row.begin(), row.end());
            const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
            ASSERT_LT(*low, *high);
            EXPECT_EQ(std::count(samples.begin(), samples.end(), *high), 2);
            EXPECT_EQ(std::count(samples.begin(), samples.end(), *low), 4);
            app.document->writeWholeDocument(saved);
        } else {
            EXPECT_EQ(pluginSessionHeights(*app.document), madeHeights);
        }
        app.document->setModified(false);
        app.ExitInstance();
    }
    getApplicationOptions() = savedOptions;
}

} // namespace
