// The render window's settings dialogs in the running program: after the
// program's own start-up "画像の大きさ..." (32867) and "レンダリングの設定..."
// (32870) are enabled, open the real dialogs, and OK reaches the render
// settings, the image and the document's modified flag.

#include "app/render/QxRenderWndSetupSheet.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/render/render_startup_support.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

class RenderSetupStartupTest : public RenderStartupFixture {};

TEST_F(RenderSetupStartupTest, SetupSheetOpensFromTheWindowAndOkReachesTheSettings) {
    ASSERT_TRUE(start());
    window->show();
    window->updateCommandStates();
    QAction* setup = window->commandAction(32870);
    ASSERT_TRUE(setup->isEnabled());
    manager().renderSettings().toonRendering = false;
    manager().renderSettings().globalIllumination = true;
    app.document->setModified(false);
    bool shown = false;
    dialogTest::whenShown([&shown](QWidget* dialog) {
        auto* sheet = qobject_cast<QxRenderWndSetupSheet*>(dialog);
        ASSERT_NE(sheet, nullptr);
        shown = true;
        QWidget* toon = sheet->tabs()->widget(6);
        dialogTest::child<QCheckBox>(*toon, 2299)->click();
        dialogTest::clickOk(*sheet);
    });
    setup->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(manager().renderSettings().toonRendering);
    EXPECT_FALSE(manager().renderSettings().globalIllumination);
    EXPECT_TRUE(app.document->isModified());
    EXPECT_TRUE(frame().isEnabled());
}

TEST_F(RenderSetupStartupTest, ImageSizeDialogOpensFromTheWindowAndOkResizesTheImage) {
    ASSERT_TRUE(start());
    window->show();
    core().setImageSize(640, 480, false, false);
    window->updateCommandStates();
    QAction* size = window->commandAction(32867);
    ASSERT_TRUE(size->isEnabled());
    bool shown = false;
    dialogTest::whenShown([&shown](QWidget* dialog) {
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("画像の大きさ"));
        dialogTest::child<QLineEdit>(*dialog, 1119)->setText(QStringLiteral("320"));
        dialogTest::child<QLineEdit>(*dialog, 1121)->setText(QStringLiteral("200"));
        dialogTest::clickOk(*dialog);
    });
    size->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(core().imageWidth(), 320);
    EXPECT_EQ(core().imageHeight(), 200);
    EXPECT_EQ(manager().renderSettings().imageWidth, 320);
}

} // namespace
