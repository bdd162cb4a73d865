// The render window's settings dialogs in the running program: after the
// program's own start-up "画像の大きさ..." (32867) and "レンダリングの設定..."
// (32870) are enabled, open the real dialogs, and OK reaches the render
// settings, the image and the document's modified flag; every OK of the
// settings redraws every editing view after the settings are written.

#include "app/controls/QxInputEdit.h"
#include "app/render/QxRenderWndSetupSheet.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/render/render_startup_support.h"
#include "view/Qx3DView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QTabWidget>

#include <map>
#include <string>
#include <vector>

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


// What every page of the sheet shows: each check box, field and list a user
// sees, by its page and control id.
std::map<std::string, std::string> renderSetupShown(QxRenderWndSetupSheet& sheet) {
    std::map<std::string, std::string> shown;
    for (int page = 0; page < sheet.tabs()->count(); ++page) {
        QWidget* widget = sheet.tabs()->widget(page);
        const std::string prefix = std::to_string(page) + "/";
        for (QCheckBox* box : widget->findChildren<QCheckBox*>())
            if (box->isVisibleTo(widget))
                shown[prefix + box->objectName().toStdString()] = box->isChecked() ? "on" : "off";
        for (QLineEdit* edit : widget->findChildren<QLineEdit*>())
            if (edit->isVisibleTo(widget) && qobject_cast<QComboBox*>(edit->parentWidget()) == nullptr)
                shown[prefix + edit->objectName().toStdString()] = edit->text().toStdString();
        for (QComboBox* list : widget->findChildren<QComboBox*>())
            if (list->isVisibleTo(widget))
                shown[prefix + list->objectName().toStdString()] = std::to_string(list->currentIndex());
    }
    return shown;
}

// Every option of every page changed the way a user would: each check box
// clicked on in page order (so the later pages' exclusions win), each field
// given a value inside its limits, each list its last entry; then the user's
// own depth of field and 10 threads on "その他".
void changeEveryRenderSetupOption(QxRenderWndSetupSheet& sheet) {
    for (int page = 0; page < sheet.tabs()->count(); ++page) {
        sheet.tabs()->setCurrentIndex(page);
        QWidget* widget = sheet.tabs()->widget(page);
        for (QCheckBox* box : widget->findChildren<QCheckBox*>())
            if (box->isVisibleTo(widget) && box->isEnabled() && !box->isChecked())
                box->click();
        for (QComboBox* list : widget->findChildren<QComboBox*>())
            if (list->isVisibleTo(widget) && list->isEnabled() && list->count() > 0)
                list->setCurrentIndex(list->count() - 1);
        for (QxInputEdit* edit : widget->findChildren<QxInputEdit*>()) {
            if (!edit->isVisibleTo(widget) || !edit->isEnabled() || edit->isReadOnly())
                continue;
            const bool integer = edit->valueKind == QxInputEdit::Integer ||
                                 edit->valueKind == QxInputEdit::NonNegativeInteger;
            double value = integer ? 3 : 0.5;
            const double low = integer ? edit->intMinimum : edit->realMinimum;
            const double high = integer ? edit->intMaximum : edit->realMaximum;
            if (edit->hasMinimum && value < low)
                value = low;
            if (edit->hasMaximum && value > high)
                value = high;
            edit->setText(QString::number(value));
        }
    }
    QWidget* other = sheet.tabs()->widget(7);
    auto* dof = dialogTest::child<QCheckBox>(*other, 1563);
    if (!dof->isChecked())
        dof->click();
    dialogTest::child<QLineEdit>(*other, 2139)->setText(QStringLiteral("10"));
}

// The controls whose shown value differs, as "page/id: before -> after".
std::vector<std::string> renderSetupDifferences(const std::map<std::string, std::string>& before,
                                                const std::map<std::string, std::string>& after) {
    std::vector<std::string> differences;
    for (const auto& [key, value] : before) {
        const auto found = after.find(key);
        const std::string now = found == after.end() ? "(missing)" : found->second;
        if (now != value)
            differences.push_back(key + ": " + value + " -> " + now);
    }
    return differences;
}

TEST_F(RenderSetupStartupTest, EveryOptionComesBackAfterOkAndThroughTheSettingsFile) {
    ASSERT_TRUE(start());
    window->show();
    window->updateCommandStates();
    QAction* setup = window->commandAction(32870);
    ASSERT_TRUE(setup->isEnabled());

    std::map<std::string, std::string> atOk;
    dialogTest::whenShown([&atOk](QWidget* dialog) {
        auto* sheet = qobject_cast<QxRenderWndSetupSheet*>(dialog);
        ASSERT_NE(sheet, nullptr);
        changeEveryRenderSetupOption(*sheet);
        atOk = renderSetupShown(*sheet);
        dialogTest::clickOk(*sheet);
    });
    setup->trigger();
    ASSERT_FALSE(atOk.empty());
    EXPECT_TRUE(manager().renderSettings().depthOfField);
    EXPECT_EQ(manager().renderSettings().threadCount, 10);

    const auto reopened = [&] {
        std::map<std::string, std::string> shown;
        dialogTest::whenShown([&shown](QWidget* dialog) {
            auto* sheet = qobject_cast<QxRenderWndSetupSheet*>(dialog);
            ASSERT_NE(sheet, nullptr);
            shown = renderSetupShown(*sheet);
            sheet->reject();
        });
        setup->trigger();
        return shown;
    };
    EXPECT_EQ(renderSetupDifferences(atOk, reopened()), std::vector<std::string>{});

    // Through the settings file: written, the render settings reset, read back.
    const std::string path = folder.file("render-settings.xml");
    ASSERT_TRUE(app.writeSettingsXml(path));
    manager().renderSettings() = QxRenderSettings{};
    ASSERT_TRUE(app.readSettingsXml(path));
    EXPECT_TRUE(manager().renderSettings().depthOfField);
    EXPECT_EQ(renderSetupDifferences(atOk, reopened()), std::vector<std::string>{});
}

} // namespace
