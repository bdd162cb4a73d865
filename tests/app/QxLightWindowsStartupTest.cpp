// The program's own start-up installs the light property dialog (238), the
// background (492) and sky-sphere (372) image dialogs and mode 25 with its
// dialog (166); each opens from its real command, OK changes the document
// and Cancel changes nothing; exit takes them out again. The sky a render
// sees follows the sky dialog's count and start, the attenuation start
// travels in percent, and the light direction chosen again after a drag
// keeps it.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxLightWindowsInstall.h"
#include "app/dialogs/QxLightPropertyDlg.h"
#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxSceneImageForms.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxHistoryBoxModel.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "interaction/QxInteractionFactories.h"
#include "interfaces/QxInteractionHandler.h"
#include "materials/textures/QxImageFile.h"
#include "render/engine/QxRenderBackgroundSetup.h"
#include "render/primitives/QxRenderBackground.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

bool lightWindowsStartupInstalled() {
    return dynamic_cast<QxLightPropertyDialogs*>(getLightDialogs()) != nullptr &&
           isCommandFormInstalled<QxBackgroundImageForm>() &&
           isCommandFormInstalled<QxSkySphereImageForm>() && findInteractionFactory(25) != nullptr;
}

class LightWindowsStartupTest : public ProgramStartupTest {
protected:
    void startProgram() {
        ASSERT_TRUE(app.InitInstance({}));
        started = true;
        ASSERT_NE(app.mainFrame, nullptr);
    }
    // Runs `script` on the command's dialog while the command runs from its
    // menu item; false when the item is missing or disabled.
    bool runFromMenu(int id, std::function<void(QWidget*)> script) {
        QAction* item = menuWalk::placedItem(*app.mainFrame, id);
        if (item == nullptr)
            return false;
        app.document->updateFigureStatistics();
        bool ran = false;
        dialogTest::whenShown([&ran, script](QWidget* dialog) {
            ran = true;
            script(dialog);
        });
        const bool chosen = menuWalk::choose(*app.mainFrame, *item);
        EXPECT_TRUE(ran) << id;
        return chosen;
    }
    template <class T> static T* lightControl(QWidget* dialog, int id) {
        return dialogTest::child<T>(*dialog, id);
    }
};

TEST_F(LightWindowsStartupTest, StartUpInstallsEveryWindowAndExitRemovesThem) {
    EXPECT_FALSE(lightWindowsStartupInstalled());
    startProgram();
    EXPECT_TRUE(lightWindowsStartupInstalled());
    EXPECT_TRUE(lightWindowsInstalled());
    app.mainFrame->updateCommandStates();
    for (const int id : {33232, 33231, 32839}) {
        QAction* item = menuWalk::placedItem(*app.mainFrame, id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_TRUE(item->isEnabled()) << id;
    }
    app.ExitInstance();
    started = false;
    EXPECT_FALSE(lightWindowsStartupInstalled());
}

TEST_F(LightWindowsStartupTest, LightAttributesTurnAPointLightIntoALineLight) {
    startProgram();
    CMy3DViewDoc& document = *app.document;
    auto* figure = new QxLightFigure(Qx3DPoint(1, 2, 3), 0x00FFFFFFu, 1.0, kLightPoint);
    app.viewManager->lockDrawing();
    document.addFigure(figure);
    figure->select(true);
    app.viewManager->unlockDrawing();
    const std::size_t entries = document.undoHistory().historyBox().recordEntryCount();

    // Cancel: nothing changes.
    ASSERT_TRUE(runFromMenu(33164, [](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("238"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("光源の属性"));
        EXPECT_FALSE(lightControl<QGroupBox>(dialog, 1278)->isEnabled()) << "a point light";
        lightControl<QPushButton>(dialog, 2)->click();
    }));
    EXPECT_EQ(figure->getLight().kind, kLightPoint);
    EXPECT_EQ(document.undoHistory().historyBox().recordEntryCount(), entries);

    // "線光源", OK: one history entry.
    ASSERT_TRUE(runFromMenu(33164, [](QWidget* dialog) {
        auto* kind = lightControl<QComboBox>(dialog, 1273);
        const int line = kind->findText(QStringLiteral("線光源"));
        ASSERT_GE(line, 0);
        kind->setCurrentIndex(line);
        emit kind->activated(line);
        EXPECT_EQ(lightControl<QGroupBox>(dialog, 1278)->title(), QStringLiteral("位置2"));
        EXPECT_TRUE(lightControl<QGroupBox>(dialog, 1278)->isEnabled());
        EXPECT_FALSE(lightControl<QWidget>(dialog, 2262)->isEnabled());
        dialogTest::clickOk(*dialog);
    }));
    EXPECT_EQ(figure->getLight().kind, kLightLine);
    const QxHistoryBoxModel& history = document.undoHistory().historyBox();
    EXPECT_EQ(history.recordEntryCount(), entries + 1);
}

TEST_F(LightWindowsStartupTest, BackgroundImageLoadsWithOkAndCancelKeepsTheDocument) {
    startProgram();
    CMy3DViewDoc& document = *app.document;
    const std::string picture = folder.file("background.bmp");
    writeImageFile(picture, QxImageBuffer(40, 10), QxGrayImage(), false);

    ASSERT_TRUE(runFromMenu(33232, [&picture](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("492"));
        auto* remove = lightControl<QPushButton>(dialog, 1221);
        EXPECT_FALSE(remove->isEnabled()) << "no picture yet";
        dialogTest::whenShown([&picture](QWidget* shown) {
            dialogTest::acceptFile(shown, QString::fromStdString(picture));
        });
        lightControl<QPushButton>(dialog, 1610)->click();
        EXPECT_TRUE(remove->isEnabled());
        lightControl<QCheckBox>(dialog, 1895)->setChecked(true);
        dialogTest::clickOk(*dialog);
    }));
    ASSERT_NE(document.backgroundImage, nullptr);
    EXPECT_EQ(document.backgroundImage->width(), 40);
    EXPECT_EQ(document.backgroundImage->height(), 10);
    EXPECT_TRUE(document.backgroundStretch);

    // "削除", then Cancel: the document keeps its picture.
    ASSERT_TRUE(runFromMenu(33232, [](QWidget* dialog) {
        auto* remove = lightControl<QPushButton>(dialog, 1221);
        EXPECT_TRUE(remove->isEnabled());
        remove->click();
        EXPECT_FALSE(remove->isEnabled());
        lightControl<QPushButton>(dialog, 2)->click();
    }));
    ASSERT_NE(document.backgroundImage, nullptr);
    EXPECT_EQ(document.backgroundImage->width(), 40);

    // A refused file: the message, no picture, "削除" still enabled.
    const std::string junk = folder.file("junk.xyz");
    writeWholeFile(junk, {'n', 'o'});
    dialogTest::MessageCatcher messages;
    ASSERT_TRUE(runFromMenu(33232, [&junk](QWidget* dialog) {
        dialogTest::whenShown([&junk](QWidget* shown) {
            dialogTest::acceptFile(shown, QString::fromStdString(junk));
        });
        lightControl<QPushButton>(dialog, 1610)->click();
        EXPECT_TRUE(lightControl<QPushButton>(dialog, 1221)->isEnabled());
        dialogTest::clickOk(*dialog);
    }));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages.front(), QStringLiteral("この形式のファイルは読み込めません。"));
    EXPECT_EQ(document.backgroundImage, nullptr);
}

TEST_F(LightWindowsStartupTest, SkySphereOptionsComeBackOnOkOnly) {
    startProgram();
    CMy3DViewDoc& document = *app.document;
    ASSERT_TRUE(runFromMenu(33231, [](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("372"));
        dialogTest::typeInto(*dialog, 1244, QStringLiteral("2"));
        dialogTest::typeInto(*dialog, 1334, QStringLiteral("0.5"));
        lightControl<QCheckBox>(dialog, 1616)->setChecked(true);
        dialogTest::clickOk(*dialog);
    }));
    EXPECT_FLOAT_EQ(document.skySphereCount, 2.0f);
    EXPECT_FLOAT_EQ(document.skySphereStart, 0.5f);
    EXPECT_TRUE(document.skySphereShown);

    // Not a number: the message keeps the dialog open; Cancel then.
    dialogTest::MessageCatcher messages;
    ASSERT_TRUE(runFromMenu(33231, [](QWidget* dialog) {
        dialogTest::child<QLineEdit>(*dialog, 1244)->setText(QStringLiteral("x"));
        dialogTest::clickOk(*dialog);
        EXPECT_TRUE(dialog->isVisible());
        lightControl<QPushButton>(dialog, 2)->click();
    }));
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_FLOAT_EQ(document.skySphereCount, 2.0f);
}

TEST_F(LightWindowsStartupTest, LightDirectionModeDragsOkKeepsAndCancelRestores) {
    startProgram();
    CMy3DViewDoc& document = *app.document;
    Qx3DViewManager& views = *app.viewManager;
    Qx3DView* main = views.getMainView();
    ASSERT_NE(main, nullptr);
    // The light follows the main view (angles: about Z 10, about Y -60).
    views.setEditLight(10.0f, -60.0f, true);
    QAction* item = menuWalk::placedItem(*app.mainFrame, 32839);
    ASSERT_NE(item, nullptr);

    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *item));
    EXPECT_EQ(views.currentInteractionMode(), 25);
    auto* dialog = app.mainFrame->findChild<QDialog*>(QStringLiteral("166"));
    if (dialog == nullptr) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QStringLiteral("166") && top->isVisible())
                dialog = qobject_cast<QDialog*>(top);
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("編集用光源の方向"));

    // A click at the centre of the main view as the operation counts it
    // (rows from the bottom) with the light following it.
    QxInteractionHandler* handler = views.currentInteractionHandler();
    ASSERT_NE(handler, nullptr);
    QxMousePoint centre{main->clientWidth() / 2, main->clientHeight() - main->clientHeight() / 2};
    handler->onLButtonDown(centre, *main);
    handler->onLButtonUp(centre, *main);
    EXPECT_DOUBLE_EQ(main->editLightAngle2, -90.0);
    EXPECT_DOUBLE_EQ(main->editLightAngle1, 0.0);

    // OK keeps it and marks the document modified.
    document.setModified(false);
    dialogTest::clickOk(*dialog);
    EXPECT_NE(views.currentInteractionMode(), 25);
    EXPECT_TRUE(document.isModified());
    EXPECT_DOUBLE_EQ(main->editLightAngle2, -90.0);

    // Again: "0" and a typed angle, then Cancel puts the start back.
    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *item));
    dialog = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("166") && top->isVisible())
            dialog = qobject_cast<QDialog*>(top);
    ASSERT_NE(dialog, nullptr);
    dialogTest::typeInto(*dialog, 1084, QStringLiteral("-30"));
    lightControl<QPushButton>(dialog, 1078)->click();
    EXPECT_DOUBLE_EQ(main->editLightAngle2, -30.0);
    document.setModified(false);
    lightControl<QPushButton>(dialog, 2)->click();
    EXPECT_NE(views.currentInteractionMode(), 25);
    EXPECT_DOUBLE_EQ(main->editLightAngle2, -90.0);
    EXPECT_FALSE(document.isModified());
}

} // namespace

namespace {

TEST_F(LightWindowsStartupTest, ExitWhileTheLightDirectionModeRunsEndsItFirst) {
    startProgram();
    QAction* item = menuWalk::placedItem(*app.mainFrame, 32839);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *item));
    ASSERT_EQ(app.viewManager->currentInteractionMode(), 25);
    app.ExitInstance();
    started = false;
    EXPECT_FALSE(lightWindowsStartupInstalled());
}

} // namespace

namespace {

// The colour of the sky picture's columns.
struct LightWindowsSkyColumn {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};
constexpr LightWindowsSkyColumn lightWindowsSkyColumns[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};

// The column of the picture whose colour the background gives, or -1.
int lightWindowsSkyColumnOf(double red, double green, double blue) {
    for (int column = 0; column < 4; ++column) {
        const LightWindowsSkyColumn& c = lightWindowsSkyColumns[column];
        if (std::abs(red - c.red / 256.0) < 0.01 && std::abs(green - c.green / 256.0) < 0.01 &&
            std::abs(blue - c.blue / 256.0) < 0.01)
            return column;
    }
    return -1;
}

// "天球画像の設定" with a picture of four coloured columns, "枚数：" 2 and
// "開始位置：" 0.5: the sky a render sees round the horizon shows the
// picture twice, starting half a picture width in.
TEST_F(LightWindowsStartupTest, SkySphereCountTwoAndStartHalfShowThePictureTwiceShiftedHalfAWidth) {
    startProgram();
    CMy3DViewDoc& document = *app.document;
    QxImageBuffer columns(4, 2);
    for (int x = 0; x < 4; ++x)
        columns.fillRect(x, 0, x, 1, lightWindowsSkyColumns[x].red, lightWindowsSkyColumns[x].green,
                         lightWindowsSkyColumns[x].blue);
    const std::string picture = folder.file("sky.bmp");
    writeImageFile(picture, columns, QxGrayImage(), false);

    ASSERT_TRUE(runFromMenu(33231, [&picture](QWidget* dialog) {
        dialogTest::whenShown([&picture](QWidget* shown) {
            dialogTest::acceptFile(shown, QString::fromStdString(picture));
        });
        lightControl<QPushButton>(dialog, 1610)->click();
        lightControl<QCheckBox>(dialog, 1616)->setChecked(true);
        dialogTest::typeInto(*dialog, 1244, QStringLiteral("2"));
        dialogTest::typeInto(*dialog, 1334, QStringLiteral("0.5"));
        dialogTest::clickOk(*dialog);
    }));
    ASSERT_NE(document.skySphereImage, nullptr);

    // The render's background as the render window sets it up.
    Qx3DView* main = app.viewManager->getMainView();
    ASSERT_NE(main, nullptr);
    QxRenderBackground background;
    setUpRenderBackground(main->camera(), 64, 48, &document, {}, background, Qx3DPoint(1, 1, 1),
                          Qx3DPoint(-1, -1, -1));
    // Eight horizontal directions, each in the middle of an eighth of the
    // way round (longitude fraction (k + 0.5) / 8, the picture's u before
    // count and start).
    std::vector<int> seen;
    for (int k = 0; k < 8; ++k) {
        const double fraction = (k + 0.5) / 8.0;
        const double angle = 2.0 * std::numbers::pi * (0.5 - fraction);
        double red = 0.0;
        double green = 0.0;
        double blue = 0.0;
        background.getColor(red, green, blue, Qx3DPoint(0, 0, 0),
                            Qx3DPoint(std::cos(angle), std::sin(angle), 0.0), 0);
        seen.push_back(lightWindowsSkyColumnOf(red, green, blue));
    }
    // Once round: columns 0 0 1 1 2 2 3 3. Twice and shifted half a width:
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 0, 1, 2, 3, 0, 1}));
}

// A spot light whose fall-off starts at 0.255 of its radius: "減衰の詳細..."
// shows 25 %, and OK on both dialogs stores 0.25 as one history entry.
TEST_F(LightWindowsStartupTest, AttenuationStartOf0255ShowsTwentyFivePercentAndStoresAQuarter) {
    startProgram();
    CMy3DViewDoc& document = *app.document;
    auto* figure = new QxLightFigure(Qx3DPoint(1, 2, 30), 0x00FFFFFFu, 1.0, kLightSpot);
    figure->getLight().attenuationEnabled = true;
    figure->getLight().spotAttenuationEnabled = true;
    figure->getLight().spotAttenuationStartRatio = 0.255;
    app.viewManager->lockDrawing();
    document.addFigure(figure);
    figure->select(true);
    app.viewManager->unlockDrawing();
    const std::size_t entries = document.undoHistory().historyBox().recordEntryCount();

    bool detailsShown = false;
    ASSERT_TRUE(runFromMenu(33164, [&detailsShown](QWidget* dialog) {
        auto* details = lightControl<QPushButton>(dialog, 1282);
        ASSERT_TRUE(details->isEnabled());
        dialogTest::whenShown([&detailsShown](QWidget* shown) {
            detailsShown = true;
            EXPECT_EQ(shown->windowTitle(), QStringLiteral("光源の減衰の詳細"));
            EXPECT_EQ(dialogTest::child<QLineEdit>(*shown, 1518)->text(), QStringLiteral("25"));
            EXPECT_EQ(dialogTest::child<QScrollBar>(*shown, 1514)->value(), 25);
            dialogTest::clickOk(*shown);
        });
        details->click();
        dialogTest::clickOk(*dialog);
    }));
    EXPECT_TRUE(detailsShown);
    EXPECT_DOUBLE_EQ(figure->getLight().spotAttenuationStartRatio, 0.25);
    EXPECT_EQ(document.undoHistory().historyBox().recordEntryCount(), entries + 1);
}

// The drag moves the pointer with a mouse grab: a suite of its own that has
// the display to itself.
class LightWindowsDragExclusiveDisplayTest : public LightWindowsStartupTest {
protected:
    static void send(Qx3DView& view, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
                     Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(view.mapToGlobal(at)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
};

// "方向(&L)..." chosen again after a drag ends the operation, keeps the
// dragged direction in every view and marks the document modified.
TEST_F(LightWindowsDragExclusiveDisplayTest, ChoosingTheCommandAgainAfterADragKeepsTheDirection) {
    startProgram();
    CMy3DViewDoc& document = *app.document;
    Qx3DViewManager& views = *app.viewManager;
    Qx3DView* main = views.getMainView();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(endToEnd::processEventsUntil([main] { return main->isVisible() && main->width() > 100; }));
    views.setEditLight(10.0f, -60.0f, true);
    QAction* item = menuWalk::placedItem(*app.mainFrame, 32839);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *item));
    ASSERT_EQ(views.currentInteractionMode(), 25);
    document.setModified(false);

    // From the centre to halfway to the right edge on the middle row: the
    // light turns to the right (Z about 0), halfway down to the screen
    // plane (Y about −45).
    const QPoint centre(main->width() / 2, main->height() / 2);
    const QPoint right(main->width() * 3 / 4, main->height() / 2);
    send(*main, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    send(*main, QEvent::MouseMove, (centre + right) / 2, Qt::NoButton, Qt::LeftButton);
    send(*main, QEvent::MouseMove, right, Qt::NoButton, Qt::LeftButton);
    send(*main, QEvent::MouseButtonRelease, right, Qt::LeftButton, Qt::NoButton);
    const double draggedY = main->editLightAngle2;
    const double draggedZ = main->editLightAngle1;
    EXPECT_NEAR(draggedY, -45.0, 3.0);
    EXPECT_NEAR(draggedZ, 0.0, 3.0);
    EXPECT_FALSE(document.isModified()) << "a drag alone records nothing";

    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *item));
    EXPECT_NE(views.currentInteractionMode(), 25);
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->objectName() == QStringLiteral("166") && top->isVisible()) << "the dialog is gone";
    for (const auto& view : views.views()) {
        EXPECT_DOUBLE_EQ(view->editLightAngle2, draggedY);
        EXPECT_DOUBLE_EQ(view->editLightAngle1, draggedZ);
    }
    EXPECT_TRUE(document.isModified());
}

} // namespace
