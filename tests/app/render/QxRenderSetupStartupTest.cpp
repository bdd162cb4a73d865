// The render window's settings dialogs in the running program: after the
// program's own start-up "画像の大きさ..." (32867) and "レンダリングの設定..."
// (32870) are enabled, open the real dialogs, and OK reaches the render
// settings, the image and the document's modified flag; every OK of the
// settings redraws every editing view after the settings are written.

#include "app/render/QxRenderWndSetupSheet.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/render/render_startup_support.h"
#include "view/Qx3DView.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QTabWidget>

#include <map>

namespace {

class RenderSetupStartupTest : public RenderStartupFixture {};

// Counts the paints of every shown editing view and notes the antialiasing
// threshold of the render settings each view's last paint saw: a paint that
// saw the value the sheet wrote came after the write.
class RenderSetupViewPaints : public QObject {
public:
    explicit RenderSetupViewPaints(Qx3DViewManager& views) : views_(views) {
        for (const auto& view : views.views())
            if (view != nullptr && view->isVisible()) {
                view->installEventFilter(this);
                seen[view.get()];
            }
    }
    ~RenderSetupViewPaints() override {
        for (const auto& [view, record] : seen)
            const_cast<QObject*>(view)->removeEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            Record& record = seen[watched];
            ++record.paints;
            record.threshold = views_.renderSettings().antialiasingThreshold;
        }
        return false;
    }
    void reset() {
        for (auto& [view, record] : seen)
            record = Record{};
    }

    struct Record {
        int paints = 0;
        double threshold = -1.0;
    };
    std::map<const QObject*, Record> seen;

private:
    Qx3DViewManager& views_;
};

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

TEST_F(RenderSetupStartupTest, EveryOkMarksTheDocumentAndRedrawsEveryViewAfterTheWrite) {
    ASSERT_TRUE(start());
    window->show();
    ASSERT_TRUE(endToEnd::processEventsUntil([this] {
        Qx3DView* main = manager().getMainView();
        return main != nullptr && main->isVisible() && main->width() > 10;
    }));
    window->updateCommandStates();
    QAction* setup = window->commandAction(32870);
    ASSERT_TRUE(setup->isEnabled());
    RenderSetupViewPaints paints(manager());
    ASSERT_FALSE(paints.seen.empty());

    // Each OK, the second as much as the first (values exact in the
    // page's float).
    for (const double threshold : {0.25, 0.5}) {
        SCOPED_TRACE(threshold);
        app.document->setModified(false);
        paints.reset();
        dialogTest::whenShown([threshold](QWidget* dialog) {
            auto* sheet = qobject_cast<QxRenderWndSetupSheet*>(dialog);
            ASSERT_NE(sheet, nullptr);
            dialogTest::child<QLineEdit>(*sheet->tabs()->widget(7), 1719)
                ->setText(QString::number(threshold));
            dialogTest::clickOk(*sheet);
        });
        setup->trigger();
        EXPECT_DOUBLE_EQ(manager().renderSettings().antialiasingThreshold, threshold);
        EXPECT_TRUE(app.document->isModified());
        for (const auto& [view, record] : paints.seen) {
            EXPECT_GE(record.paints, 1) << view->objectName().toStdString();
            EXPECT_DOUBLE_EQ(record.threshold, threshold)
                << "the last paint came before the settings were written";
        }
    }

    // Cancel writes nothing and leaves the document unmodified.
    app.document->setModified(false);
    dialogTest::whenShown([](QWidget* dialog) {
        auto* sheet = qobject_cast<QxRenderWndSetupSheet*>(dialog);
        ASSERT_NE(sheet, nullptr);
        dialogTest::child<QLineEdit>(*sheet->tabs()->widget(7), 1719)->setText(QStringLiteral("0.75"));
        sheet->reject();
    });
    setup->trigger();
    EXPECT_DOUBLE_EQ(manager().renderSettings().antialiasingThreshold, 0.5);
    EXPECT_FALSE(app.document->isModified());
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
