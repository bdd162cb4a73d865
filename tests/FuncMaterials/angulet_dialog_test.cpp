// The angulet's settings dialog, opened through angulet.kfm's kfm_setup.

#include "FuncMaterials/angulet/core/QxAnguletParams.h"
#include "tests/FuncMaterials/vapor_angulet_dialog_driver.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

QxDialogDriverModule& anguletDialogModule() {
    static QxDialogDriverModule module("angulet.kfm");
    return module;
}

template <class T> T* anguletDialogChild(QDialog* dialog, int id) {
    T* child = dialog->findChild<T*>(QString::number(id));
    EXPECT_NE(child, nullptr) << id;
    return child;
}

std::uint8_t anguletDialogRun(QxDialogDriverBlock& block) {
    return anguletDialogModule().setup(&block.data, &block.size, 1, 800, 100, 400, 300);
}

} // namespace

TEST(AnguletDialogTest, OpensLeftOfTheHostAndCancelChangesNothing) {
    ASSERT_TRUE(anguletDialogModule().loaded());
    QxDialogDriverPreviews previews;
    QxDialogDriverBlock block(std::vector<std::uint8_t>{});
    QRect frame;
    bool transparencyOn = false, reflectanceEnabled = true, parallel = false, exponential = false;
    whenDialogDriverModal([&](QDialog* dialog) {
        frame = dialog->frameGeometry();
        transparencyOn = anguletDialogChild<QCheckBox>(dialog, 2004)->isChecked();
        reflectanceEnabled = anguletDialogChild<QLineEdit>(dialog, 2003)->isEnabled();
        parallel = anguletDialogChild<QRadioButton>(dialog, 2006)->isChecked();
        exponential = anguletDialogChild<QRadioButton>(dialog, 2009)->isChecked();
        dialog->findChild<QPushButton*>(QStringLiteral("2"))->click();
    });
    EXPECT_EQ(anguletDialogRun(block), 0);
    EXPECT_EQ(frame.x() + frame.width(), 798);
    EXPECT_EQ(frame.y(), 100);
    EXPECT_TRUE(transparencyOn);
    EXPECT_FALSE(reflectanceEnabled);
    EXPECT_TRUE(parallel);
    EXPECT_TRUE(exponential);
    EXPECT_EQ(block.size, 0);
    EXPECT_EQ(block.data, nullptr);
}

TEST(AnguletDialogTest, LegacyBlockOpensAndIsWrittenInTheCurrentLayout) {
    ASSERT_TRUE(anguletDialogModule().loaded());
    QxDialogDriverPreviews previews;
    std::vector<std::uint8_t> legacy(8);
    const float transparency = 0.7f, exponent = 2.0f;
    std::memcpy(legacy.data(), &transparency, 4);
    std::memcpy(legacy.data() + 4, &exponent, 4);
    QxDialogDriverBlock block(legacy);
    QString shown, rate;
    whenDialogDriverModal([&](QDialog* dialog) {
        shown = anguletDialogChild<QLineEdit>(dialog, 2005)->text();
        rate = anguletDialogChild<QLineEdit>(dialog, 2015)->text();
        dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    EXPECT_EQ(anguletDialogRun(block), 1);
    EXPECT_EQ(shown, QStringLiteral("0.7"));
    EXPECT_EQ(rate, QStringLiteral("0.04"));
    ASSERT_EQ(block.size, anguletBlockSize);
    const QxAnguletParams p = readAnguletParams(block.data, block.size);
    EXPECT_TRUE(p.transparencyOn);
    EXPECT_NEAR(p.opacity, 0.3f, 1e-6f);
    EXPECT_NEAR(p.exponent, 2.0f, 1e-5f);
    EXPECT_EQ(p.direction, 1);
    EXPECT_EQ(p.changeType, 1);
}

TEST(AnguletDialogTest, PreviewsLimitValuesAndFollowEveryBarStep) {
    ASSERT_TRUE(anguletDialogModule().loaded());
    QxDialogDriverPreviews previews;
    QxAnguletParams p;
    p.reflectanceOn = true;
    p.exponent = 5.0f; // rate 0.1: bar at 10
    std::vector<std::uint8_t> bytes(anguletBlockSize);
    QxBlockWriter out(bytes.data());
    writeAnguletParams(p, out);
    QxDialogDriverBlock block(bytes);
    QString reflectanceShown;
    std::size_t afterEdit = 0, afterSteps = 0;
    bool rateEnabledAfterLinear = true;
    whenDialogDriverModal([&](QDialog* dialog) {
        auto* reflectance = anguletDialogChild<QLineEdit>(dialog, 2003);
        reflectance->setText(QStringLiteral("1.5"));
        Q_EMIT reflectance->editingFinished();
        reflectanceShown = reflectance->text();
        afterEdit = previews.blocks.size();
        auto* rateBar = anguletDialogChild<QScrollBar>(dialog, 2018);
        rateBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        rateBar->triggerAction(QAbstractSlider::SliderPageStepSub);
        rateBar->setSliderDown(true);
        rateBar->setSliderPosition(30);
        rateBar->setSliderDown(false);
        afterSteps = previews.blocks.size();
        anguletDialogChild<QRadioButton>(dialog, 2008)->click();
        rateEnabledAfterLinear = anguletDialogChild<QScrollBar>(dialog, 2018)->isEnabled();
        dialog->findChild<QPushButton*>(QStringLiteral("2"))->click();
    });
    EXPECT_EQ(anguletDialogRun(block), 0);
    EXPECT_EQ(reflectanceShown, QStringLiteral("1"));
    ASSERT_EQ(afterEdit, 1u);
    EXPECT_EQ(previews.floatAt(0, 12), 1.0f);
    EXPECT_EQ(previews.blocks[0].size(), 26u);
    EXPECT_EQ(previews.indices[0], 1);
    // One preview per step, the drag included; the exponent never below 1e-6.
    ASSERT_EQ(afterSteps, 4u);
    EXPECT_NEAR(previews.floatAt(1, 22), 4.5f, 1e-5f);
    EXPECT_FLOAT_EQ(previews.floatAt(2, 22), 0.000001f); // position -1
    EXPECT_NEAR(previews.floatAt(3, 22), 15.0f, 1e-5f);
    EXPECT_FALSE(rateEnabledAfterLinear);
}
