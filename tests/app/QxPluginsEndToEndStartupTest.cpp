// The built checker and gradient plug-ins as a new user meets them in the
// running program: the material list makes a new material and gives it to a
// sphere; the material editor adds "チェック" and its "設定..." opens
// "チェックの設定" left of the editor, where "穴" and a size of 0.5 preview
// at once; the render settings' environment page adds "グラデーション" with two
// colours from the colour dialog; the 64 × 48 render shows the gradient
// through the holes; and the saved document reopens with both parameter
// blocks unchanged.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/materials/QxMaterialPreviewBox.h"
#include "app/materials/QxSelectMaterialDlg.h"
#include "app/materials/QxSetupMaterialDlg.h"
#include "app/render/QxRenderWndFrame.h"
#include "app/render/QxRenderWndSetupBkGroundPage.h"
#include "app/render/QxRenderWndSetupSheet.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxRenderSettings.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxFunctionalBackground.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginRegistry.h"
#include "materials/plugins/QxPluginFolders.h"
#include "render/window/QxRenderWnd.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"
#include "geometry/QxCamera.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QAction>
#include <QColorDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A scene of one sphere (radius 2 at the origin) and a light, rendered at
// 64 × 48.
void pluginsEndToEndWriteScene(const std::string& path, const std::string& autosaveFolder) {
    CMy3DViewDoc writer(autosaveFolder);
    // The image size goes into the document through the view manager, so the fake one must be set
    // up and attached before the write; the render later expects these 64 × 48 pixels.
    FakeViewManager views;
    views.render.imageWidth = 64;
    views.render.imageHeight = 48;
    writer.setViewManager(&views);
    auto* sphere = new QxPointFigure(Qx3DPoint(0, 0, 0), writer.getMaterialList().front());
    sphere->setRadius(2.0f);
    writer.addFigure(sphere);
    writer.addFigure(new QxLightFigure(Qx3DPoint(20, -30, 40), 0x00ffffffu, 1.0, kLightPoint));
    writer.writeWholeDocument(path);
    // The fake view manager is declared after the document and is therefore destroyed first.
    // Detaching it keeps the document from holding a pointer to a dead object while its own
    // destructor runs.
    writer.setViewManager(nullptr);
}

// The row of `list` showing `text`, or -1.
int pluginsEndToEndRow(const QListWidget& list, const QString& text) {
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->text() == text)
            return row;
    return -1;
}

// Both titles are compared as whole strings, including any mnemonic in them. A menu with the right
// title but without the item does not end the search; the result is null when no pair matches, so
// callers check it before use.
QAction* pluginsEndToEndMenuItem(QxRenderWndFrame& window, const QString& menu,
                                 const QString& item) {
    for (QAction* top : window.menuBar()->actions()) {
        if (top->text() != menu || top->menu() == nullptr)
            continue;
        for (QAction* action : top->menu()->actions())
            if (action->text() == item)
                return action;
    }
    return nullptr;
}

// Returns a copy, so a block taken from one application object can still be compared after that
// object and its document are gone. Null data or a size of zero or less gives an empty vector.
std::vector<std::uint8_t> pluginsEndToEndBytes(const std::uint8_t* data, int size) {
    if (data == nullptr || size <= 0)
        return {};
    return std::vector<std::uint8_t>(data, data + size);
}

// The sizes are compared first, which keeps every coordinate of the loops valid in both images.
// One differing channel in one pixel is enough for false.
bool pluginsEndToEndSamePicture(const QxImageBuffer& a, const QxImageBuffer& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            std::uint8_t ar = 0, ag = 0, ab = 0, br = 0, bg = 0, bb = 0;
            a.getPixel(x, y, ar, ag, ab);
            b.getPixel(x, y, br, bg, bb);
            if (ar != br || ag != bg || ab != bb)
                return false;
        }
    return true;
}

// Picks `colour` in the next colour dialog.
void pluginsEndToEndPickColour(const QColor& colour, bool& picked) {
    // The callback runs after this function has returned, so the colour is captured by value,
    // while the flag is the caller's and must live until the dialog closes. Call this before the
    // click that opens the colour dialog.
    dialogTest::whenShown([colour, &picked](QWidget* dialog) {
        auto* chooser = qobject_cast<QColorDialog*>(dialog);
        ASSERT_NE(chooser, nullptr) << dialog->metaObject()->className();
        chooser->setCurrentColor(colour);
        picked = true;
        chooser->accept();
    });
}

// Gives each test an empty user folder with the checker plug-in already installed, so that the
// application finds it as it would for a user. The registry and the application options are
// process-wide, so both are put back to a neutral state at the end.
class PluginsEndToEndStartupTest : public ::testing::Test {
protected:
    PluginsEndToEndStartupTest()
        : userFolders(folder), data("XDG_DATA_HOME", folder.file("data")),
          savedOptions(getApplicationOptions()) {
        const std::string userMaterials =
            folder.file("data") + "/KalvenModeller/FunctionalMaterials/";
        // copy_file does not create missing parent folders, so the path has to exist first.
        std::filesystem::create_directories(userMaterials);
        std::filesystem::copy_file(std::string(KM_PLUGIN_MATERIAL_DIR) + "/checker.kfm",
                                   userMaterials + "checker.kfm");
        // Drops whatever an earlier test in this process has registered, so the next lookup scans
        // the folders again and meets the checker copied above.
        QxPluginRegistry::instance().clear();
    }
    ~PluginsEndToEndStartupTest() override {
        // The destructor body runs before the members are destroyed, so the registry is emptied
        // while the temporary folder and the environment variable are still in place.
        QxPluginRegistry::instance().clear();
        getApplicationOptions() = savedOptions;
    }

    // The program finds gradient.kfb beside itself; this test program lives
    // elsewhere in the build tree, so the folder the build writes is named.
    static void useBuiltBackgrounds() {
        // Changes one field of the current folders and leaves the others as start-up set them, the
        // per-user material folder among them. It therefore has to be called after InitInstance.
        QxPluginFolders folders = getPluginFolders();
        folders.programBackgrounds = std::string(KM_PLUGIN_BACKGROUND_DIR) + "/";
        setPluginFolders(folders);
    }

    // Declaration order is construction order: the folder comes first because the user folders and
    // the XDG_DATA_HOME value are built from it, and it is destroyed last.
    WqzTestFolder folder;
    endToEnd::UserFolders userFolders;
    endToEnd::ScopedEnvironment data;
    QxApplicationOptions savedOptions;
};

// Every dialog here is modal, so its click or trigger does not return until the dialog closes. The
// pattern is to register a callback with whenShown first, then click, and afterwards check a flag
// that the callback set. The flag is needed because a failed ASSERT inside a callback leaves only
// the callback, not the test.
TEST_F(PluginsEndToEndStartupTest, CheckerHolesShowTheGradientAndBothBlocksSurviveASave) {
    const std::string scene = folder.file("scene.kme");
    const std::string saved = folder.file("saved.kme");
    pluginsEndToEndWriteScene(scene, folder.file("writer-autosave"));
    std::vector<std::uint8_t> checkerBlock, gradientBlock;
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({scene}));
        useBuiltBackgrounds();
        CMainFrame& frame = *app.mainFrame;
        CMy3DViewDoc& document = *app.document;

        // A new material from the material list, given to the selected sphere.
        frame.pane(4)->show();
        frame.pane(5)->show();
        // Lets the pending events of both panes run before their widgets are fetched and driven.
        QApplication::processEvents();
        auto* list = qobject_cast<QxSelectMaterialDlg*>(frame.pane(5)->widget());
        auto* editor = qobject_cast<QxSetupMaterialDlg*>(frame.pane(4)->widget());
        ASSERT_NE(list, nullptr);
        ASSERT_NE(editor, nullptr);
        // Counted before the click, so the check proves that exactly one material was added and
        // that the last entry is the new one.
        const std::size_t materialsBefore = document.getMaterialList().size();
        dialogTest::child<QPushButton>(*list, 1091)->click(); // "作成..."
        ASSERT_EQ(document.getMaterialList().size(), materialsBefore + 1);
        QxMaterial* material = document.getMaterialList().back();
        ASSERT_EQ(editor->material(), material) << "the editor shows the new material";
        QxPointFigure* sphere = nullptr;
        for (QxModelFigure* figure : document.getFigureList())
            if (auto* point = dynamic_cast<QxPointFigure*>(figure))
                sphere = point;
        ASSERT_NE(sphere, nullptr);
        sphere->select(true);
        // The selection was changed on the figure itself, so the document is told separately that
        // its counts are stale before the button that acts on the selection is clicked.
        document.setSelectionCountsDirty();
        dialogTest::child<QPushButton>(*list, 2209)->click(); // "図形に設定"
        ASSERT_EQ(sphere->getMaterial(), material);

        // "追加..." in the editor: "チェック" from the installed effects.
        auto* effectPreview = dialogTest::child<QxMaterialPreviewBox>(*editor, 1700);
        ASSERT_NE(effectPreview, nullptr);
        if (!effectPreview->isVisible())
            dialogTest::child<QPushButton>(*editor, 1061)->click(); // ">>"
        bool added = false;
        dialogTest::whenShown([&added](QWidget* dialog) {
            auto* installed = dialogTest::child<QListWidget>(*dialog, 2115);
            const int row = pluginsEndToEndRow(*installed, QStringLiteral("チェック"));
            ASSERT_GE(row, 0);
            installed->setCurrentRow(row);
            added = true;
            dialogTest::clickOk(*dialog);
        });
        dialogTest::child<QPushButton>(*editor, 1701)->click();
        ASSERT_TRUE(added);
        ASSERT_EQ(material->getEffectCount(), 1);
        ASSERT_EQ(material->getEffect(0)->identifier, u"km.checker");

        // "設定...": the plug-in's dialog left of the editor; "穴" and size
        // 0.5 each preview at once, OK keeps them.
        auto* effects = dialogTest::child<QListWidget>(*editor, 1699);
        effects->setCurrentRow(0);
        // Taken before the dialog opens, as the reference for its place. With the editor's left
        // edge at x = 500, the right edge of the dialog, window frame included, must come to 498,
        // and the tops must be level.
        const QPoint editorTopLeft = editor->mapToGlobal(QPoint(0, 0));
        int previews = 0;
        bool setUp = false;
        dialogTest::whenShown([&](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("チェックの設定"));
            const QRect placed = dialog->frameGeometry();
            EXPECT_EQ(placed.x() + placed.width(), editorTopLeft.x() - 2);
            EXPECT_EQ(placed.y(), editorTopLeft.y());
            QxImageBuffer last = effectPreview->image();
            // Compares with the previous picture and then makes the current one the new reference.
            // The second count therefore proves a change caused by the size alone, not a leftover
            // of the hole mode.
            const auto previewChanged = [&] {
                const bool changed = effectPreview->hasPreview() &&
                                     !pluginsEndToEndSamePicture(effectPreview->image(), last);
                last = effectPreview->image();
                return changed;
            };
            dialogTest::child<QRadioButton>(dialog, "2002")->click(); // "穴"
            if (previewChanged())
                ++previews;
            auto* size = dialogTest::child<QLineEdit>(dialog, "2007");
            size->setText(QStringLiteral("0.5"));
            // QLineEdit emits editingFinished on Return or loss of focus, not on setText, so the
            // signal is sent by hand to make the dialog take the new value.
            emit size->editingFinished();
            if (previewChanged())
                ++previews;
            setUp = true;
            dialogTest::clickOk(*dialog);
        });
        dialogTest::child<QPushButton>(*editor, 1703)->click();
        ASSERT_TRUE(setUp);
        EXPECT_EQ(previews, 2) << "the editor's preview follows each change";
        const QxFunctionalMaterial* checker = material->getEffect(0);
        // The size is asserted before the block is read, which keeps byte 1 and the float in bytes
        // 10 to 13 within the 34 bytes.
        ASSERT_EQ(checker->size, 34);
        EXPECT_EQ(checker->data[1], 1) << "hole mode";
        float cellSize = 0.0f;
        // Copied bytewise because offset 10 is not a multiple of four, so the float cannot be read
        // through a cast pointer.
        std::memcpy(&cellSize, checker->data.get() + 10, 4);
        EXPECT_EQ(cellSize, 0.5f);
        checkerBlock = pluginsEndToEndBytes(checker->data.get(), checker->size);

        // The render window's settings, "環境": "追加..." adds the gradient,
        // whose "設定..." takes a red and a blue through "追加".
        auto* window = dynamic_cast<QxRenderWndFrame*>(app.viewManager->toolWindows().render);
        ASSERT_NE(window, nullptr);
        window->show();
        // Refreshes the enabled state of the window's actions, which the check on the settings
        // command below reads.
        window->updateCommandStates();
        QAction* setup = window->commandAction(32870);
        ASSERT_TRUE(setup->isEnabled());
        bool backgroundSet = false;
        bool redPicked = false, bluePicked = false;
        // Callbacks nest as the dialogs do: the sheet's callback opens the list of effects and
        // then the gradient's settings, whose callback in turn opens the colour dialog twice.
        // Capturing by reference works because trigger returns only after the sheet has closed.
        dialogTest::whenShown([&](QWidget* dialog) {
            auto* sheet = qobject_cast<QxRenderWndSetupSheet*>(dialog);
            ASSERT_NE(sheet, nullptr);
            sheet->tabs()->setCurrentIndex(2);
            auto* page = qobject_cast<QxRenderWndSetupBkGroundPage*>(sheet->tabs()->widget(2));
            ASSERT_NE(page, nullptr);
            bool chosen = false;
            dialogTest::whenShown([&chosen](QWidget* adder) {
                EXPECT_EQ(adder->windowTitle(), QStringLiteral("背景効果の追加"));
                auto* candidates = dialogTest::child<QListWidget>(*adder, 2116);
                const int row = pluginsEndToEndRow(*candidates, QStringLiteral("グラデーション"));
                ASSERT_GE(row, 0);
                candidates->setCurrentRow(row);
                chosen = true;
                dialogTest::clickOk(*adder);
            });
            dialogTest::child<QPushButton>(*page, 1839)->click();
            ASSERT_TRUE(chosen);
            QListWidget* pageEffects = page->effectListWidget();
            ASSERT_EQ(pageEffects->count(), 1);
            pageEffects->setCurrentRow(0);
            dialogTest::whenShown([&](QWidget* gradient) {
                EXPECT_EQ(gradient->windowTitle(), QStringLiteral("グラデーションの設定"));
                auto* add = dialogTest::child<QPushButton>(gradient, "4001");
                // One pick is registered per click. The first click has finished with its colour
                // dialog before blue is registered, so red and blue cannot be swapped.
                pluginsEndToEndPickColour(QColor(255, 0, 0), redPicked);
                add->click();
                pluginsEndToEndPickColour(QColor(0, 0, 255), bluePicked);
                add->click();
                EXPECT_EQ(dialogTest::child<QListWidget>(gradient, "4003")->count(), 2);
                dialogTest::clickOk(*gradient);
            });
            dialogTest::child<QPushButton>(*page, 1841)->click();
            backgroundSet = true;
            dialogTest::clickOk(*sheet);
        });
        setup->trigger();
        ASSERT_TRUE(backgroundSet);
        EXPECT_TRUE(redPicked);
        EXPECT_TRUE(bluePicked);
        QxRenderSettings& settings = app.viewManager->renderSettings();
        ASSERT_EQ(settings.backgroundPlugins.size(), 1u);
        const QxFunctionalBackground& gradient = settings.backgroundPlugins.front();
        EXPECT_EQ(gradient.identifier, u"km.gradient");
        gradientBlock = pluginsEndToEndBytes(gradient.data.get(), gradient.size);
        ASSERT_FALSE(gradientBlock.empty());

        // Zoomed in on the sphere in the main view, whose eye the render
        // takes, so that the cells are several pixels wide.
        Qx3DView* mainView = app.viewManager->getMainView();
        ASSERT_NE(mainView, nullptr);
        // The range is a sphere of radius 2.2 around one of radius 2, which fills most of the view
        // but leaves a margin. The corner pixel checked below depends on that margin to show
        // background.
        mainView->changeCamera(
            [](QxCamera& camera) { camera.setViewRangeBySphere(Qx3DPoint(0, 0, 0), 2.2, true); });

        // "操作" › "レンダリング" at 64 × 48.
        QxRenderWnd& core = window->core();
        ASSERT_EQ(core.imageWidth(), 64);
        ASSERT_EQ(core.imageHeight(), 48);
        window->updateCommandStates();
        QAction* render =
            pluginsEndToEndMenuItem(*window, QStringLiteral("操作"), QStringLiteral("レンダリング"));
        ASSERT_NE(render, nullptr);
        ASSERT_TRUE(render->isEnabled());
        render->trigger();
        // The render goes on after trigger returns, so events are processed until the flag is down
        // and no controller is running. The image is read only after both hold; a wait that runs
        // out fails the test.
        ASSERT_TRUE(endToEnd::processEventsUntil(
            [&] { return !core.rendering.load() && core.runningControllers() == 0; }, 120000));

        // The background is the gradient of red and blue (no green); the
        // sphere is lit grey. Gradient pixels between sphere pixels of the
        // same row are holes.
        const QxImageBuffer& image = core.colorImage();
        int surface = 0, holes = 0;
        for (int y = 0; y < 48; ++y) {
            std::vector<endToEnd::Pixel> row;
            for (int x = 0; x < 64; ++x)
                row.push_back(endToEnd::pixelAt(image, x, y));
            int first = -1, last = -1;
            for (int x = 0; x < 64; ++x) {
                // Green tells the two apart: the grey sphere has some, the red and blue gradient
                // has none. If green is found at x = 20, 21 and 25, first is 20, last is 25 and
                // surface grows by 3.
                if (row[x].g > 0) {
                    if (first < 0)
                        first = x;
                    last = x;
                    ++surface;
                }
            }
            // Looks only between the outermost sphere pixels, so background beside the sphere is
            // not counted. In the row above, 22 to 24 count as three holes if they carry red or
            // blue; black pixels do not count. A row without sphere leaves first at -1 and is
            // skipped.
            for (int x = first + 1; first >= 0 && x < last; ++x)
                if (row[x].g == 0 && row[x].r + row[x].b > 0)
                    ++holes;
        }
        const endToEnd::Pixel corner = endToEnd::pixelAt(image, 0, 0);
        EXPECT_EQ(corner.g, 0) << endToEnd::describe(corner);
        EXPECT_GT(corner.r, 0) << "red and blue mixed: " << endToEnd::describe(corner);
        EXPECT_GT(corner.b, 0) << "red and blue mixed: " << endToEnd::describe(corner);
        EXPECT_GT(surface, 50);
        EXPECT_GT(holes, 10);

        document.writeWholeDocument(saved);
        ASSERT_TRUE(std::filesystem::exists(saved));
        document.setModified(false);
        frame.close();
        app.ExitInstance();
    }

    // Reopened (as from the command line, once the background folder is
    // named): both blocks byte for byte, with no read message.
    QxPluginRegistry::instance().clear();
    {
        CMy3DViewApp app;
        QString readMessage;
        QTimer answer;
        // A message box would block the opening call below in its own event loop. The timer still
        // fires in that loop, notes the text and accepts the box, so an unexpected message becomes
        // a failed check instead of a hang.
        QObject::connect(&answer, &QTimer::timeout, [&readMessage] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                readMessage += box->text();
                box->accept();
            }
        });
        answer.start(100);
        // Started without a file on purpose: the background folder can be named only after
        // start-up, and it has to be known before the document with the gradient is read.
        ASSERT_TRUE(app.InitInstance({}));
        useBuiltBackgrounds();
        app.openCommandLineFiles({saved});
        answer.stop();
        EXPECT_TRUE(readMessage.isEmpty()) << readMessage.toStdString();
        useBuiltBackgrounds();
        const QxFunctionalMaterial* checker = nullptr;
        // Keeps the last material that has an effect; the session above added an effect to one
        // material only.
        for (QxMaterial* material : app.document->getMaterialList())
            if (material != nullptr && material->getEffectCount() > 0)
                checker = material->getEffect(0);
        ASSERT_NE(checker, nullptr);
        EXPECT_EQ(checker->identifier, u"km.checker");
        // The expected bytes were copied out in the first session, so this compares across the
        // save and not with live data.
        EXPECT_EQ(pluginsEndToEndBytes(checker->data.get(), checker->size), checkerBlock);
        const QxRenderSettings& settings = app.viewManager->renderSettings();
        ASSERT_EQ(settings.backgroundPlugins.size(), 1u);
        const QxFunctionalBackground& gradient = settings.backgroundPlugins.front();
        EXPECT_EQ(gradient.identifier, u"km.gradient");
        EXPECT_EQ(pluginsEndToEndBytes(gradient.data.get(), gradient.size), gradientBlock);
        app.document->setModified(false);
        app.mainFrame->close();
        app.ExitInstance();
    }
}

} // namespace
