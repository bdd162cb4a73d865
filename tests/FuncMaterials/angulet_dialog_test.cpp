// The angulet's settings dialog, opened through angulet.kfm's kfm_setup.

#include "FuncMaterials/angulet/core/QxAnguletParams.h"
#include "tests/FuncMaterials/plugin_built_support.h"
#include "tests/FuncMaterials/plugin_test_services.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cstring>

namespace angulet {

namespace {

// The file the program's loader registered.
const QxBuiltPluginIdentity anguletDialogIdentity{"angulet.kfm", u"angulet", u"km.angulet", {}};

// Reads one float out of a recorded preview block. at() throws if that preview was never sent, and
// the copy allows offsets that are not aligned for a float.
float anguletDialogFloatAt(const QxRecordingPreviewTarget& previews, std::size_t preview,
                           std::size_t offset) {
    float v;
    std::memcpy(&v, previews.previews.at(preview).block.data() + offset, sizeof v);
    return v;
}

// Controls carry their numeric id as object name, so the id is turned into decimal text for the
// lookup. The requested widget type has to match as well.
template <class T> T* anguletDialogChild(QDialog* dialog, int id) {
    T* child = dialog->findChild<T*>(QString::number(id));
    EXPECT_NE(child, nullptr) << id;
    return child;
}

// Blocks until the dialog closes and returns 1 when it was accepted, 0 when it was cancelled. The
// block may be replaced meanwhile, so callers read pointer and size afterwards.
std::uint8_t anguletDialogRun(QxHostBlock& block) {
    return builtSetupEntry(anguletDialogIdentity)(&block.data, &block.size, 1, 800, 100, 400, 300);
}

} // namespace

TEST(AnguletDialogTest, OpensLeftOfTheHostAndCancelChangesNothing) {
    // The helper calls the entry without testing it, so the test has to stop here if the plugin
    // offers none.
    ASSERT_NE(builtSetupEntry(anguletDialogIdentity), nullptr);
    QxRecordingPreviewTarget previews;
    QxHostBlock block;
    QRect frame;
    bool transparencyOn = false, reflectanceEnabled = true, parallel = false, exponential = false;
    // The callback is registered before the blocking setup call and runs while the dialog is open.
    // It copies widget states into locals, and the checks follow once the dialog has closed.
    whenModalShows<QDialog>([&](QDialog& opened) {
        QDialog* dialog = &opened;
        frame = dialog->frameGeometry();
        transparencyOn = anguletDialogChild<QCheckBox>(dialog, 2004)->isChecked();
        reflectanceEnabled = anguletDialogChild<QLineEdit>(dialog, 2003)->isEnabled();
        parallel = anguletDialogChild<QRadioButton>(dialog, 2006)->isChecked();
        exponential = anguletDialogChild<QRadioButton>(dialog, 2009)->isChecked();
        // The button named 2 cancels the dialog; the one named 1 accepts it.
        dialog->findChild<QPushButton*>(QStringLiteral("2"))->click();
    });
    EXPECT_EQ(anguletDialogRun(block), 0);
    // The host starts at x = 800, so the dialog's outer frame ends two pixels to its left, level
    // with its top at y = 100.
    EXPECT_EQ(frame.x() + frame.width(), 798);
    EXPECT_EQ(frame.y(), 100);
    EXPECT_TRUE(transparencyOn);
    EXPECT_FALSE(reflectanceEnabled);
    EXPECT_TRUE(parallel);
    EXPECT_TRUE(exponential);
    // The host passed an empty block, and cancelling must not leave one filled with defaults.
    EXPECT_EQ(block.size, 0);
    EXPECT_EQ(block.data, nullptr);
}

TEST(AnguletDialogTest, LegacyBlockOpensAndIsWrittenInTheCurrentLayout) {
    ASSERT_NE(builtSetupEntry(anguletDialogIdentity), nullptr);
    QxRecordingPreviewTarget previews;
    std::vector<std::uint8_t> legacy(8);
    const float transparency = 0.7f, exponent = 2.0f;
    std::memcpy(legacy.data(), &transparency, 4);
    std::memcpy(legacy.data() + 4, &exponent, 4);
    QxHostBlock block(legacy);
    QString shown, rate;
    whenModalShows<QDialog>([&](QDialog& opened) {
        QDialog* dialog = &opened;
        shown = anguletDialogChild<QLineEdit>(dialog, 2005)->text();
        rate = anguletDialogChild<QLineEdit>(dialog, 2015)->text();
        dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    EXPECT_EQ(anguletDialogRun(block), 1);
    // The field shows transparency, as the old block stored it, and not the opacity of 0.3 that is
    // saved below.
    EXPECT_EQ(shown, QStringLiteral("0.7"));
    // The rate is the exponent divided by 50, so 2 appears as 0.04.
    EXPECT_EQ(rate, QStringLiteral("0.04"));
    // Accepting without any edit is enough to replace the 8 bytes by a block in the current
    // layout.
    ASSERT_EQ(block.size, anguletBlockSize);
    const QxAnguletParams p = readAnguletParams(block.data, block.size);
    EXPECT_TRUE(p.transparencyOn);
    EXPECT_NEAR(p.opacity, 0.3f, 1e-6f);
    EXPECT_NEAR(p.exponent, 2.0f, 1e-5f);
    EXPECT_EQ(p.direction, 1);
    EXPECT_EQ(p.changeType, 1);
}

TEST(AnguletDialogTest, PreviewsLimitValuesAndFollowEveryBarStep) {
    ASSERT_NE(builtSetupEntry(anguletDialogIdentity), nullptr);
    QxRecordingPreviewTarget previews;
    QxAnguletParams p;
    p.reflectanceOn = true;
    p.exponent = 5.0f; // rate 0.1: bar at 10
    std::vector<std::uint8_t> bytes(anguletBlockSize);
    QxBlockWriter out(bytes.data());
    writeAnguletParams(p, out);
    QxHostBlock block(bytes);
    QString reflectanceShown;
    std::size_t afterEdit = 0, afterSteps = 0;
    bool rateEnabledAfterLinear = true;
    whenModalShows<QDialog>([&](QDialog& opened) {
        QDialog* dialog = &opened;
        auto* reflectance = anguletDialogChild<QLineEdit>(dialog, 2003);
        reflectance->setText(QStringLiteral("1.5"));
        // Setting the text from code does not emit editingFinished, so the signal is sent by hand
        // to trigger the limit and the preview.
        Q_EMIT reflectance->editingFinished();
        reflectanceShown = reflectance->text();
        afterEdit = previews.previews.size();
        auto* rateBar = anguletDialogChild<QScrollBar>(dialog, 2018);
        // triggerAction moves the bar the way a click on it would. The bar goes from 10 to 9, then
        // a page further down to -1.
        rateBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        rateBar->triggerAction(QAbstractSlider::SliderPageStepSub);
        // Pressing, moving and releasing imitates a drag; only the move may produce a preview, not
        // the release as well.
        rateBar->setSliderDown(true);
        rateBar->setSliderPosition(30);
        rateBar->setSliderDown(false);
        afterSteps = previews.previews.size();
        anguletDialogChild<QRadioButton>(dialog, 2008)->click();
        rateEnabledAfterLinear = anguletDialogChild<QScrollBar>(dialog, 2018)->isEnabled();
        dialog->findChild<QPushButton*>(QStringLiteral("2"))->click();
    });
    EXPECT_EQ(anguletDialogRun(block), 0);
    EXPECT_EQ(reflectanceShown, QStringLiteral("1"));
    ASSERT_EQ(afterEdit, 1u);
    EXPECT_EQ(anguletDialogFloatAt(previews, 0, 12), 1.0f);
    EXPECT_EQ(previews.previews[0].block.size(), 26u);
    EXPECT_EQ(previews.previews[0].index, 1);
    // One preview per step, the drag included; the exponent never below 1e-6.
    ASSERT_EQ(afterSteps, 4u);
    // Position 9 is rate 0.09, and 0.09 * 50 = 4.5. Position 30 gives 15 in the same way.
    EXPECT_NEAR(anguletDialogFloatAt(previews, 1, 22), 4.5f, 1e-5f);
    EXPECT_FLOAT_EQ(anguletDialogFloatAt(previews, 2, 22), 0.000001f); // position -1
    EXPECT_NEAR(anguletDialogFloatAt(previews, 3, 22), 15.0f, 1e-5f);
    // The rate has a meaning only for the exponential change, so choosing linear disables its bar.
    EXPECT_FALSE(rateEnabledAfterLinear);
}

TEST(AnguletDialogTest, ColourSwatchChangesPreview) {
    ASSERT_NE(builtSetupEntry(anguletDialogIdentity), nullptr);
    QxRecordingPreviewTarget previews;
    QxHostBlock block;
    // The start value 99 makes the test fail if the callback never ran.
    std::size_t afterSwatches = 99;
    whenModalShows<QDialog>([&](QDialog& opened) {
        for (int id : {2011, 2012}) {
            // Invoking the signal by name stands in for a colour choice, so no nested colour
            // dialog has to be opened and closed.
            QMetaObject::invokeMethod(anguletDialogChild<QWidget>(&opened, id), "colorAccepted");
        }
        afterSwatches = previews.previews.size();
        opened.reject();
    });
    EXPECT_EQ(
        builtSetupEntry(anguletDialogIdentity)(&block.data, &block.size, 1, 800, 100, 400, 300), 0);
    // Each of the two swatches must send exactly one preview, even though its colour has not
    // changed.
    EXPECT_EQ(afterSwatches, 2u);
}

} // namespace angulet
