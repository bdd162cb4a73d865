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
#include "tests/app/plugin_startup_support.h"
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
    const pluginStartup::PluginSettings settings(folder);
    pluginStartup::userMaterialFolderWith(
        folder, {{std::string(KM_FIXTURE_PLUGIN_DIR) + "/valid.kfm", "effect.kfm"}});
    const std::vector<std::uint8_t> block = pluginStartup::effectBlock();
    const std::string opened = folder.file("effect.kme");
    const std::string saved = folder.file("saved.kme");
    pluginStartup::writeEffectDocument(opened, folder.file("writer"), block);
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
        const QxFunctionalMaterial* effect = pluginStartup::firstEffect(*app.document);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->displayName, u"テスト効果");
        ASSERT_NE(effect->getImageEffect, nullptr);
        ASSERT_EQ(effect->size, 37);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), effect->data.get()));

        // The bound effect changes a 4 × 4 image as the fixture plug-in does.
        const pluginStartup::EffectImage image = pluginStartup::applyToFourByFour(*effect);
        EXPECT_EQ(image.red[15], 1.5f);
        EXPECT_EQ(image.green[0], 2.0f);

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
}

} // namespace
