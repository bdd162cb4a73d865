// The program's start-up run in-process: the probe, the main window with its
// bars, status panes and panes, the views drawing a cube named on the command
// line, the four-view layout, the close that writes the settings, and the
// files of the command line when the first one is damaged.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxOpenGLProbe.h"
#include "app/QxProfile.h"
#include "app/QxQtDocumentPrompts.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "geometry/QxImageBuffer.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int toggleFourViewsCommand = 33240;

using endToEnd::centreOf;
using endToEnd::describe;
using endToEnd::Pixel;
using endToEnd::pixelAt;
using endToEnd::ScopedEnvironment;
using endToEnd::writeCubeDocument;

class StartupTest : public ProgramStartupTest {
protected:
    std::string settingsFolderPath() const { return folder.file("config") + "/KalvenModeller"; }

    // The view's picture once it has drawn the document's changes.
    QxImageBuffer captureView(Qx3DView& view) { return endToEnd::captureView(view, *app.document); }
};

TEST_F(StartupTest, ShowsTheCubeOfTheCommandLineAndWritesTheSettingsAtClose) {
    const std::string cubePath = folder.file("cube.kme");
    writeCubeDocument(cubePath, folder.file("writer-autosave"));
    ASSERT_TRUE(QFile::exists(QString::fromStdString(cubePath)));

    ASSERT_TRUE(app.InitInstance({cubePath}));
    started = true;
    ASSERT_NE(app.mainFrame, nullptr);
    ASSERT_NE(app.document, nullptr);
    ASSERT_NE(app.viewManager, nullptr);
    CMainFrame& frame = *app.mainFrame;
    CMy3DViewDoc& doc = *app.document;
    Qx3DViewManager& manager = *app.viewManager;

    // The file became the document.
    EXPECT_TRUE(app.hasCommandLineFiles);
    EXPECT_EQ(doc.pathName(), cubePath);
    EXPECT_EQ(doc.getFigureList().size(), 1u);
    ASSERT_FALSE(app.recentFiles.entries().empty());
    EXPECT_EQ(app.recentFiles.entries().front(), cubePath);
    EXPECT_EQ(app.lastFolder, folder.path() + "/");
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("cube.kme - KalvenModeller"));
    EXPECT_FALSE(app.creatingFirstDocument);
    // A first run: nothing stored, so the bars count as outdated, no reset.
    EXPECT_TRUE(app.toolBarsOutdated);
    EXPECT_FALSE(app.layoutReset);

    // The window: menus, six bars, the status panes and nine hidden panes.
    EXPECT_TRUE(frame.isVisible());
    EXPECT_FALSE(frame.menuBar()->actions().isEmpty());
    EXPECT_EQ(frame.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly).size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(frame.toolBar(i), nullptr) << i;
    }
    EXPECT_NE(frame.action(toggleFourViewsCommand), nullptr);
    // The message pane, the 5-pixel pane and the three coordinate panes.
    EXPECT_EQ(frame.statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly).size(), 5);
    frame.setCoordinateTexts(u"X:1.0000", u"Y:2.0000", u"Z:3.0000");
    EXPECT_EQ(frame.coordinateText(0), QStringLiteral("X:1.0000"));
    EXPECT_EQ(frame.coordinateText(2), QStringLiteral("Z:3.0000"));
    ASSERT_EQ(frame.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly).size(), CMainFrame::paneCount);
    for (int i = 0; i < CMainFrame::paneCount; ++i) {
        ASSERT_NE(frame.pane(i), nullptr) << i;
        EXPECT_FALSE(frame.pane(i)->isVisible()) << i;
    }

    // Layout 1: view 1 alone, showing the cube on black.
    EXPECT_EQ(manager.getViewLayout(), 1);
    ASSERT_EQ(manager.views().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(manager.views()[static_cast<std::size_t>(i)]->isVisible(), i == 1) << i;
    }
    {
        const QxImageBuffer picture = captureView(*manager.getMainView());
        ASSERT_GT(picture.width(), 0);
        const Pixel centre = centreOf(picture);
        EXPECT_TRUE(centre.lit()) << describe(centre);
        const Pixel corner = pixelAt(picture, 0, picture.height() - 1);
        EXPECT_TRUE(corner.black()) << describe(corner);
    }

    // The four views, each with the cube in its middle.
    EXPECT_TRUE(frame.OnCommand(toggleFourViewsCommand));
    EXPECT_EQ(manager.getViewLayout(), 4);
    for (int i = 0; i < 4; ++i) {
        Qx3DView& view = *manager.views()[static_cast<std::size_t>(i)];
        EXPECT_TRUE(view.isVisible()) << i;
        const QxImageBuffer picture = captureView(view);
        ASSERT_GT(picture.width(), 0) << i;
        const Pixel centre = centreOf(picture);
        EXPECT_TRUE(centre.lit()) << "view " << i << ": " << describe(centre);
    }

    // The close writes the settings file and the profile.
    FakeDocumentPrompts answers;
    answers.failOnUnscripted = false;
    answers.yesNoCancelAnswers.push_back(QxDocumentPrompts::Answer::no);
    doc.setPrompts(&answers);
    EXPECT_TRUE(frame.close());
    EXPECT_TRUE(
        QFile::exists(QString::fromStdString(settingsFolderPath() + "/KalvenModeller.xml")));
    const std::unique_ptr<QSettings> profile = openProfile();
    EXPECT_EQ(profileInt(*profile, "Version", "ProductL"), 2);
    EXPECT_EQ(profileInt(*profile, "Version", "ProductM"), 8);
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(app.mainFrame, nullptr);
    EXPECT_EQ(app.document, nullptr);

    // The next start finds what this run left: a current profile, the recent
    // file, an untitled document without command-line files.
    CMy3DViewApp next;
    ASSERT_TRUE(next.InitInstance({}));
    EXPECT_FALSE(next.toolBarsOutdated);
    EXPECT_FALSE(next.layoutReset);
    ASSERT_FALSE(next.recentFiles.entries().empty());
    EXPECT_EQ(next.recentFiles.entries().front(), cubePath);
    EXPECT_TRUE(next.document->pathName().empty());
    EXPECT_TRUE(next.document->getFigureList().empty());
    next.ExitInstance();
}

TEST_F(StartupTest, ADamagedFirstFileLeavesAnUntitledDocumentWithTheOthersMerged) {
    const std::string damaged = folder.file("damaged.kme");
    writeWholeFile(damaged, {'k', 'm', 'e', 1, 0, 0, 0, 0, 9, 9, 9});
    const std::string good = folder.file("good.kme");
    writeCubeDocument(good, folder.file("writer-autosave"));

    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    ASSERT_NE(app.document, nullptr);
    CMy3DViewDoc& doc = *app.document;
    EXPECT_FALSE(app.hasCommandLineFiles);
    EXPECT_EQ(app.mainFrame->windowTitle(), QStringLiteral("無題 - KalvenModeller"));
    const std::string folderBefore = app.lastFolder;
    const std::size_t recentBefore = app.recentFiles.entries().size();

    FakeDocumentPrompts prompts;
    prompts.failOnUnscripted = false;
    doc.setPrompts(&prompts);
    app.openCommandLineFiles({damaged, good});

    // The loader said why; the document stays untitled with the cube merged.
    EXPECT_FALSE(prompts.errors.empty() && prompts.messages.empty());
    EXPECT_TRUE(doc.pathName().empty());
    EXPECT_EQ(doc.getFigureList().size(), 1u);
    EXPECT_FALSE(doc.getMaterialList().empty());
    EXPECT_EQ(app.recentFiles.entries().size(), recentBefore);
    EXPECT_EQ(app.lastFolder, folderBefore);
    EXPECT_EQ(app.mainFrame->windowTitle(), QStringLiteral("無題 - KalvenModeller"));
    doc.setPrompts(app.prompts.get());
    doc.setModified(false);
}

TEST_F(StartupTest, AnUnsuitableDisplayIsRefusedBeforeAnyWindow) {
    app.openGLProbe = [] { return QxOpenGLProbeFindings{}; };
    QString shown;
    // The refusal is modal: read and close it once it is up.
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    closer.start();
    EXPECT_FALSE(app.InitInstance({folder.file("any.kme")}));
    started = true; // the program's end after a refused start is harmless too
    closer.stop();
    EXPECT_EQ(shown, QString::fromStdU16String(openGLRefusalMessage));
    EXPECT_EQ(app.mainFrame, nullptr);
    EXPECT_EQ(app.document, nullptr);
    EXPECT_FALSE(
        QFile::exists(QString::fromStdString(settingsFolderPath() + "/KalvenModeller.ini")));
}

constexpr int saveCommand = 33049;
constexpr int startupEndToEndUndoCommand = 32832;
constexpr int selectAllCommand = 32794;

// The menu item and every tool-bar button of a command are enabled (all of
// them), as read without opening a menu.
bool enabledEverywhere(CMainFrame& frame, int id) {
    QAction* item = frame.action(id);
    if (item == nullptr || !item->isEnabled()) {
        return false;
    }
    for (int bar = 0; bar < 6; ++bar) {
        for (QAction* button : frame.toolBar(bar)->actions()) {
            if (button->data().toInt() == id && !button->isEnabled()) {
                return false;
            }
        }
    }
    return true;
}

TEST_F(StartupTest, CommandStatesFollowTheFilesOfTheCommandLineWithoutAMenuOpened) {
    const std::string first = folder.file("first.kme");
    const std::string second = folder.file("second.kme");
    writeCubeDocument(first, folder.file("writer-autosave"));
    writeCubeDocument(second, folder.file("writer-autosave-2"), 2.0);

    ASSERT_TRUE(app.InitInstance({first, second}));
    started = true;
    CMainFrame& frame = *app.mainFrame;
    ASSERT_EQ(app.document->getFigureList().size(), 2u);
    // The merge made the document changed and undoable; figures are shown.
    EXPECT_TRUE(enabledEverywhere(frame, saveCommand));
    EXPECT_TRUE(enabledEverywhere(frame, startupEndToEndUndoCommand));
    EXPECT_TRUE(enabledEverywhere(frame, selectAllCommand));
    app.document->setModified(false);
}

TEST_F(StartupTest, CommandStatesFollowALoadThatIsNoCommand) {
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    CMainFrame& frame = *app.mainFrame;
    QApplication::processEvents();
    ASSERT_FALSE(enabledEverywhere(frame, startupEndToEndUndoCommand));
    ASSERT_FALSE(enabledEverywhere(frame, selectAllCommand));

    // A file dropped on a view is merged without a command.
    const std::string dropped = folder.file("dropped.kme");
    writeCubeDocument(dropped, folder.file("writer-autosave"));
    ASSERT_TRUE(importFileWithUndo(dropped, *app.document));
    QApplication::processEvents();
    EXPECT_TRUE(enabledEverywhere(frame, startupEndToEndUndoCommand));
    EXPECT_TRUE(enabledEverywhere(frame, selectAllCommand));
    EXPECT_TRUE(enabledEverywhere(frame, saveCommand));
    app.document->setModified(false);
}

TEST_F(StartupTest, QtOwnTextsAreJapaneseFromStartUp) {
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
              QStringLiteral("フォルダ"));
}

} // namespace
