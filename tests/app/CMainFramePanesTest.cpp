// The frame's tool-window panes: creation, the saved pane layout, the
// workspace state and the view manager's visibility and placement questions.

#include "app/CMainFrame.h"
#include "app/QxProfile.h"
#include "tests/app/main_frame_fixture.h"
#include "app/dialogs/QxEyePositionsDlg.h"
#include "app/dialogs/QxUCSListDlg.h"

#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

class CMainFramePanesTest : public MainFrameFixture {
protected:
    std::unique_ptr<QSettings> makeProfile() {
        return std::make_unique<QSettings>(folder.filePath(QStringLiteral("profile.ini")),
                                           QSettings::IniFormat);
    }
    void dock(int index, Qt::DockWidgetArea area = Qt::RightDockWidgetArea) {
        frame->pane(index)->setFloating(false);
        frame->addDockWidget(area, frame->pane(index));
        frame->pane(index)->show();
    }

    QTemporaryDir folder;
};

TEST_F(CMainFramePanesTest, StartUpMakesNineHiddenFloatingPanesWithTheirCaptions) {
    createFrame();
    const char16_t* captions[] = {
        u"視点角度ウインドウ", u"コントロールパネル", u"視点一覧",
        u"グループ/関節一覧",  u"材質設定",           u"材質一覧",
        u"テクスチャ一覧",     u"アニメーション",     u"ユーザー座標系一覧",
    };
    for (int i = 0; i < CMainFrame::paneCount; ++i) {
        SCOPED_TRACE(i);
        Qx3DViewFramePane* pane = frame->pane(i);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->windowTitle(), QString::fromUtf16(captions[i]));
        EXPECT_EQ(pane->paneIndex(), i);
        EXPECT_EQ(pane->objectName(), QStringLiteral("Pane%1").arg(i));
        EXPECT_TRUE(pane->isHidden());
        EXPECT_TRUE(pane->isFloatingAlone());
        EXPECT_FALSE(frame->isPaneVisible(i));
        EXPECT_FALSE(frame->viewManager().isFramePaneVisible(i));
        EXPECT_EQ(pane->allowedAreas(), Qt::AllDockWidgetAreas);
        EXPECT_TRUE(pane->features().testFlag(QDockWidget::DockWidgetClosable));
        EXPECT_TRUE(pane->features().testFlag(QDockWidget::DockWidgetFloatable));
        EXPECT_TRUE(pane->features().testFlag(QDockWidget::DockWidgetMovable));
    }
    EXPECT_FALSE(frame->isPaneVisible(-1));
    EXPECT_FALSE(frame->isPaneVisible(CMainFrame::paneCount));
}

TEST_F(CMainFramePanesTest, EyePositionAndUcsListsAreWiredToTheViewManager) {
    createFrame();
    auto* eyes = qobject_cast<QxEyePositionsDlg*>(frame->pane(2)->content());
    auto* systems = qobject_cast<QxUCSListDlg*>(frame->pane(8)->content());
    ASSERT_NE(eyes, nullptr);
    ASSERT_NE(systems, nullptr);
    EXPECT_EQ(frame->pane(2)->widget(), eyes);
    EXPECT_EQ(frame->pane(8)->widget(), systems);
    QxToolWindows& tools = frame->viewManager().toolWindows();
    EXPECT_EQ(tools.eyePositionList, static_cast<QxEyePositionListWindow*>(eyes));
    EXPECT_EQ(tools.ucsList, static_cast<QxUcsListWindow*>(systems));
    // Pane 3 holds the group list, 4 and 5 the material editor and list, 6
    // the texture list, 7 the animation editor.
    for (int i : {3, 4, 5, 6, 7}) {
        EXPECT_NE(frame->pane(i)->content(), nullptr) << i;
    }
    EXPECT_EQ(tools.textureList,
              dynamic_cast<QxTextureListWindow*>(frame->pane(6)->content()));
    EXPECT_EQ(tools.animation, dynamic_cast<QxAnimationWindow*>(frame->pane(7)->content()));

    // The manager's questions reach the frame's panes.
    frame->pane(8)->show();
    settle();
    EXPECT_TRUE(frame->viewManager().isFramePaneVisible(8));
    EXPECT_FALSE(frame->viewManager().isFramePaneVisible(2));

    // A content window that goes leaves no dangling reference behind.
    delete systems;
    EXPECT_EQ(tools.ucsList, nullptr);
}

TEST_F(CMainFramePanesTest, DefaultPlacesShareTheirEdges) {
    createFrame();
    const auto rect = [this](int i) { return frame->pane(i)->frameGeometry(); };
    // Panes 0 and 1 on the right edge, 1 to 8 on the bottom edge, 2 to 8 on
    // the left edge of the free area.
    EXPECT_EQ(rect(0).right(), rect(1).right());
    EXPECT_LT(rect(0).top(), rect(1).top());
    for (int i = 2; i < CMainFrame::paneCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rect(i).left(), rect(2).left());
        EXPECT_EQ(rect(i).bottom(), rect(1).bottom());
    }
    EXPECT_LT(rect(2).left(), rect(1).left());

    // The edges follow the bars' places at creation: 6 pixels into the
    // add-figure bar on the left and into the main bar on the top, offset
    // from the work area as the bars are from the frame.
    const QRect work = frame->screen()->availableGeometry();
    const QRect outer = frame->frameGeometry();
    const auto globalRect = [this](int bar) {
        const QToolBar* toolBar = frame->toolBar(bar);
        return QRect(toolBar->mapToGlobal(QPoint(0, 0)), toolBar->size());
    };
    const QRect addFigureBar = globalRect(2);
    const QRect mainBar = globalRect(0);
    EXPECT_EQ(rect(2).left(),
              work.left() + addFigureBar.left() + addFigureBar.width() - outer.left() - 6);
    EXPECT_EQ(rect(0).top(), work.top() + mainBar.top() + mainBar.height() - outer.top() - 6);
}

TEST_F(CMainFramePanesTest, LayoutWritesOnlyFloatingUntabbedPanes) {
    createFrame();
    // Every pane docked, tabbed with pane 1, except pane 2 (floating, hidden).
    dock(0);
    dock(1, Qt::BottomDockWidgetArea);
    for (int i = 3; i < CMainFrame::paneCount; ++i) {
        dock(i, Qt::BottomDockWidgetArea);
        frame->tabifyDockWidget(frame->pane(1), frame->pane(i));
    }
    settle();
    ASSERT_FALSE(frame->pane(0)->isFloatingAlone());
    ASSERT_FALSE(frame->pane(1)->isFloatingAlone());
    ASSERT_FALSE(frame->tabifiedDockWidgets(frame->pane(1)).isEmpty());
    ASSERT_TRUE(frame->pane(2)->isFloatingAlone());

    const auto profile = makeProfile();
    // Entries of an earlier, longer layout stay but are beyond the count.
    writeProfileInt(*profile, "FloatingPane_2", "ID", 5);
    writeProfileInt(*profile, "CameraPane", "Count", 4);
    frame->savePaneLayout(*profile);
    EXPECT_EQ(profileInt(*profile, "FloatingPane", "Count", -1), 1);
    EXPECT_EQ(profileInt(*profile, "FloatingPane_1", "ID", -1), 2);
    EXPECT_EQ(profileInt(*profile, "FloatingPane_1", "Visible", -1), 0);
    EXPECT_EQ(profileInt(*profile, "CameraPane", "Count", -1), 0);

    // Floating panes in index order, with what they show.
    frame->pane(6)->setFloating(true);
    frame->pane(6)->hide();
    frame->pane(2)->show();
    settle();
    frame->savePaneLayout(*profile);
    EXPECT_EQ(profileInt(*profile, "FloatingPane", "Count", -1), 2);
    EXPECT_EQ(profileInt(*profile, "FloatingPane_1", "ID", -1), 2);
    EXPECT_EQ(profileInt(*profile, "FloatingPane_1", "Visible", -1), 1);
    EXPECT_EQ(profileInt(*profile, "FloatingPane_2", "ID", -1), 6);
    EXPECT_EQ(profileInt(*profile, "FloatingPane_2", "Visible", -1), 0);
}

TEST_F(CMainFramePanesTest, WorkspaceStateRoundTripsAndIsDiscarded) {
    createFrame();
    const auto profile = makeProfile();
    EXPECT_FALSE(frame->restoreWorkspaceState(*profile));

    dock(4);
    settle();
    frame->saveWorkspaceState(*profile);
    EXPECT_TRUE(profile->contains(QStringLiteral("Workspace/Geometry")));
    EXPECT_TRUE(profile->contains(QStringLiteral("Workspace/State")));

    frame->pane(4)->setFloating(true);
    frame->pane(4)->hide();
    settle();
    EXPECT_TRUE(frame->restoreWorkspaceState(*profile));
    settle();
    EXPECT_FALSE(frame->pane(4)->isFloating());
    EXPECT_FALSE(frame->pane(4)->isHidden());

    CMainFrame::discardWorkspaceState(*profile);
    EXPECT_FALSE(profile->contains(QStringLiteral("Workspace/Geometry")));
    EXPECT_FALSE(profile->contains(QStringLiteral("Workspace/State")));
    EXPECT_FALSE(frame->restoreWorkspaceState(*profile));

    // Damaged entries are refused and change nothing.
    profile->setValue(QStringLiteral("Workspace/Geometry"), QByteArray("not a geometry"));
    profile->setValue(QStringLiteral("Workspace/State"), QByteArray("\x00\x01garbage", 9));
    EXPECT_FALSE(frame->restoreWorkspaceState(*profile));
    EXPECT_FALSE(frame->pane(4)->isFloating());
}

TEST_F(CMainFramePanesTest, PlacementGrowsTheFloatingFrameAroundTheContent) {
    createFrame();
    Qx3DViewFramePane* pane = frame->pane(8);
    pane->show();
    settle();
    EXPECT_FALSE(frame->placePane(-1, 100, 100));
    EXPECT_FALSE(frame->placePane(CMainFrame::paneCount, 100, 100));

    // Off the screen's origin: moved back to it.
    pane->move(-40, -30);
    settle();
    ASSERT_TRUE(frame->viewManager().placeFramePane(8, 260, 300));
    settle();
    EXPECT_GE(pane->frameGeometry().left(), 0);
    EXPECT_GE(pane->frameGeometry().top(), 0);
    EXPECT_EQ(pane->content()->size(), QSize(260, 300));

    // Past the screen's right and bottom edges: moved back inside.
    const QRect screen = pane->screen()->geometry();
    pane->move(screen.width() - 50, screen.height() - 50);
    settle();
    ASSERT_TRUE(frame->placePane(8, 200, 150));
    settle();
    EXPECT_LE(pane->frameGeometry().right(), screen.width() - 1);
    EXPECT_LE(pane->frameGeometry().bottom(), screen.height() - 1);

    // A docked pane is left alone.
    dock(8);
    settle();
    EXPECT_FALSE(frame->placePane(8, 100, 100));
}

TEST(Qx3DViewFramePaneTest, ContentKeepsItsSizeInAFloatingPane) {
    QMainWindow window;
    auto* pane = new Qx3DViewFramePane(3, QStringLiteral("グループ/関節一覧"), &window);
    window.addDockWidget(Qt::LeftDockWidgetArea, pane);
    pane->setFloating(true);
    pane->setGeometry(50, 50, 200, 200);
    EXPECT_TRUE(pane->isFloatingAlone());
    // The floating window exists and the server has answered for its first
    // size before the content arrives, so no late configure shrinks it.
    pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane));
    QApplication::processEvents();

    auto* content = new QWidget();
    content->resize(310, 220);
    pane->setContent(content, true);
    EXPECT_EQ(pane->content(), content);
    EXPECT_EQ(content->parentWidget(), pane);
    QApplication::processEvents();
    EXPECT_EQ(content->size(), QSize(310, 220));

    // Docked, the pane is not floating alone; tabbed neither.
    auto* other = new Qx3DViewFramePane(4, QStringLiteral("材質設定"), &window);
    window.addDockWidget(Qt::LeftDockWidgetArea, other);
    pane->setFloating(false);
    window.tabifyDockWidget(other, pane);
    EXPECT_FALSE(pane->isFloatingAlone());
    EXPECT_FALSE(other->isFloatingAlone());
}

} // namespace
