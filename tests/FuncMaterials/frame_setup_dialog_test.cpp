// The Qt side of the plug-ins' settings dialogs, and the service link on
// this program's own exported services.

#include "FuncMaterials/frame/QxPluginServices.h"
#include "FuncMaterials/frame/qt/QxSetupDialogFrame.h"

#include <QDialog>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <dlfcn.h>

// Tests the Qt layer of the settings dialogs on real widgets, and the linking of host services
// against the running test program. The dialog is prepared, placed beside a host window and then
// shown, and its frame is measured after that. The link test replaces the global service table and
// restores it at the end.
TEST(FrameSetupDialogTest, DialogSitsLeftOfTheHostWindow) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("設定"), &dialog));
    prepareSetupDialog(dialog);
    placeSetupDialog(dialog, 800, 100);
    dialog.show();
    EXPECT_EQ(dialog.frameGeometry().x() + dialog.frameGeometry().width(), 798);
    EXPECT_EQ(dialog.frameGeometry().y(), 100);
    EXPECT_TRUE(dialog.isModal());
}

TEST(FrameSetupDialogTest, ScrollBarActionsStepWithoutLimit) {
    QScrollBar bar(Qt::Horizontal);
    bar.setRange(0, 100);
    bar.setValue(100);
    std::vector<int> positions;
    // The action is signalled before the bar takes its new value, so the step starts from the old
    // one. At 100 a step gives 101, although the bar itself stays at 100, and the page step then
    // gives 90.
    QObject::connect(&bar, &QAbstractSlider::actionTriggered,
                     [&](int action) { positions.push_back(steppedScrollPosition(bar, action)); });
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar.triggerAction(QAbstractSlider::SliderPageStepSub);
    bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
    // Moving the slider while it is held down raises a move action, which reports the dragged
    // position.
    bar.setSliderDown(true);
    bar.setSliderPosition(37);
    bar.setSliderDown(false);
    ASSERT_GE(positions.size(), 4u);
    EXPECT_EQ(positions[0], 101);
    EXPECT_EQ(positions[1], 90);
    EXPECT_EQ(positions[2], 89);
    EXPECT_EQ(positions[3], 37);
}

TEST(FrameSetupDialogTest, LinkResolvesTheProgramsServices) {
    const QxPluginServiceTable saved = pluginServices();
    // A null name opens the main program itself, so its services are found just if the executable
    // exports them.
    void* self = dlopen(nullptr, RTLD_NOW);
    ASSERT_NE(self, nullptr);
    linkMaterialServices(self);
    const QxPluginServiceTable& t = pluginServices();
    EXPECT_NE(t.getBuffer, nullptr);
    EXPECT_NE(t.releaseBuffer, nullptr);
    EXPECT_NE(t.updatePreview, nullptr);
    EXPECT_NE(t.signedNoise, nullptr);
    EXPECT_NE(t.signedCellNoise, nullptr);
    EXPECT_NE(t.colorSpline, nullptr);
    EXPECT_NE(t.spotSize, nullptr);
    EXPECT_NE(t.getLight, nullptr);
    EXPECT_NE(t.releaseLightData, nullptr);
    linkBackgroundServices(self);
    EXPECT_NE(pluginServices().spotAngle, nullptr);
    // Linking the background services replaces shared entries such as getBuffer with the kfb_
    // variant.
    EXPECT_EQ(pluginServices().getBuffer,
              reinterpret_cast<QxGetBufferService>(dlsym(self, "kfb_getBuffer")));
    // A null handle clears the entries, so no pointer from the earlier link survives.
    linkMaterialServices(nullptr);
    EXPECT_EQ(pluginServices().signedNoise, nullptr);
    dlclose(self);
    pluginServices() = saved;
}
