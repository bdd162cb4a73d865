// The program's own start-up installs the light property dialog (238), the
// background (492) and sky-sphere (372) image dialogs and mode 25 with its
// dialog (166); each opens from its real command, OK changes the document
// and Cancel changes nothing; exit takes them out again.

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
#include "interaction/QxInteractionHandler.h"
#include "materials/textures/QxImageFile.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

bool lightWindowsStartupInstalled() {
    return dynamic_cast<QxLightPropertyDialogs*>(getLightDialogs()) != nullptr &&
           isCommandFormInstalled<QxBackgroundImageForm>() &&
           isCommandFormInstalled<QxSkySphereImageForm>() && findInteractionFactory(25) != nullptr;
}

class LightWindowsStartupTest : public ::testing::Test {
protected:
    LightWindowsStartupTest()
        : config("XDG_CONFIG_HOME", folder.file("config")),
          state("XDG_STATE_HOME", folder.file("state")), savedOptions(getApplicationOptions()) {}
    ~LightWindowsStartupTest() override {
        if (started)
            app.ExitInstance();
        getApplicationOptions() = savedOptions;
    }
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

    WqzTestFolder folder;
    endToEnd::ScopedEnvironment config;
    endToEnd::ScopedEnvironment state;
    QxApplicationOptions savedOptions;
    CMy3DViewApp app;
    bool started = false;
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
            auto* files = qobject_cast<QFileDialog*>(shown);
            ASSERT_NE(files, nullptr);
            files->selectFile(QString::fromStdString(picture));
            static_cast<QDialog*>(files)->accept();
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
            auto* files = qobject_cast<QFileDialog*>(shown);
            ASSERT_NE(files, nullptr);
            files->selectFile(QString::fromStdString(junk));
            static_cast<QDialog*>(files)->accept();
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
