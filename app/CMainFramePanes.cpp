// The frame's nine tool-window panes: creation with their default places, the
// pane layout and the window's workspace state in the profile, and the
// visibility and placement answers the view manager asks for.

#include "app/CMainFrame.h"
#include "app/RegisterGroupCommands.h"
#include "app/RegisterMaterialPanes.h"

#include "app/QxFloatingFramePlacement.h"
#include "app/QxFloatingPaneTranslucency.h"
#include "app/QxFrameAccelerators.h"
#include "app/QxProfile.h"
#include "app/QxSelectTextureDlg.h"
#include "app/controls/QxToolWindowOwner.h"
#include "view/Qx3DViewManager.h"
#include "app/dialogs/QxEyePositionsDlg.h"
#include "app/dialogs/QxFullAnimationDlg.h"
#include "app/dialogs/QxRotateViewDynamicDlg.h"
#include "app/dialogs/QxUCSListDlg.h"
#include "app/dialogs/QxViewpointExRdDlg.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QSettings>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr int viewAnglePane = 0;
constexpr int controlPanelPane = 1;
constexpr int eyePositionPane = 2;
constexpr int groupListPane = 3;
constexpr int materialEditorPaneIndex = 4;
constexpr int materialListPaneIndex = 5;
constexpr int ucsListPane = 8;
constexpr int textureListPane = 6;
constexpr int animationEditorPane = 7;

const std::array<const char16_t*, CMainFrame::paneCount> paneCaptions = {
    u"視点角度ウインドウ", u"コントロールパネル", u"視点一覧",
    u"グループ/関節一覧",  u"材質設定",           u"材質一覧",
    u"テクスチャ一覧",     u"アニメーション",     u"ユーザー座標系一覧",
};

const QString workspaceGeometryKey = QStringLiteral("Workspace/Geometry");
const QString workspaceStateKey = QStringLiteral("Workspace/State");

std::string numberedSection(const char* prefix, int n) {
    return std::string(prefix) + "_" + std::to_string(n);
}

QRect screenArea(const QWidget* widget, bool available) {
    QScreen* screen = widget->screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return QRect(0, 0, 1024, 768);
    }
    return available ? screen->availableGeometry() : screen->geometry();
}

QxFrameRect frameRectOf(const QRect& rect) {
    return QxFrameRect{rect.x(), rect.y(), rect.width(), rect.height()};
}

} // namespace

// ---- Qx3DViewFramePane ---------------------------------------------------------

Qx3DViewFramePane::Qx3DViewFramePane(int paneIndex, const QString& caption, QWidget* parent)
    : QDockWidget(caption, parent), index(paneIndex) {
    // saveState/restoreState find the pane by its object name.
    setObjectName(QStringLiteral("Pane%1").arg(paneIndex));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    // Its title bar and, floating, its translucency.
    new Qx3DViewFramePaneFrameWnd(*this);
}

void Qx3DViewFramePane::setContent(QWidget* dialog, bool floatPane) {
    contentWidget = dialog;
    if (dialog == nullptr) {
        setWidget(nullptr);
        return;
    }
    // Where the content stands now on the screen, before the pane takes it.
    const QRect content = dialog->isWindow()
                              ? dialog->geometry()
                              : QRect(dialog->mapToGlobal(QPoint(0, 0)), dialog->size());
    setWidget(dialog);
    if (!floatPane || !isFloatingAlone()) {
        return;
    }
    // The frame goes to the content's place and grows so that the content
    // keeps its size; the pane's layout shows what the client area is now.
    if (layout() != nullptr) {
        layout()->activate();
    }
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const QxFrameRect fitted =
        fitFloatingFrame(frameRectOf(content), frameRectOf(frame), dialog->width(),
                         dialog->height(), frameRectOf(screenArea(this, false)));
    // setGeometry places the window inside the window manager's decorations.
    setGeometry(QRect(fitted.left, fitted.top, fitted.width, fitted.height)
                    .adjusted(inner.left() - frame.left(), inner.top() - frame.top(),
                              inner.right() - frame.right(), inner.bottom() - frame.bottom()));
}

bool Qx3DViewFramePane::isFloatingAlone() const {
    if (!isFloating()) {
        return false;
    }
    // A floating pane in Qt has a window of its own; a pane tabbed with
    // others in a floating group is not reported floating. Checked anyway.
    const auto* frame = qobject_cast<const QMainWindow*>(parentWidget());
    return frame == nullptr ||
           frame->tabifiedDockWidgets(const_cast<Qx3DViewFramePane*>(this)).isEmpty();
}

// ---- CMainFrame: panes ----------------------------------------------------------

void CMainFrame::createPanes() {
    for (int i = 0; i < paneCount; ++i) {
        auto* made = new Qx3DViewFramePane(
            i, QString::fromUtf16(paneCaptions[static_cast<std::size_t>(i)]), this);
        // Hidden from the start: floated while not hidden, a pane is shown
        // at once and hidden again by the layout below, and a window manager
        // that gets the map of a pane shown again at start-up before it has
        // seen that unmap keeps the pane unmapped for good.
        made->hide();
        addDockWidget(Qt::LeftDockWidgetArea, made);
        made->setFloating(true);
        made->setGeometry(50, 50, 200, 200);
        panes[static_cast<std::size_t>(i)] = made;
        // Floating, each stays above the main window, also when restored
        // at start-up before the main window shows.
        keepToolWindowAboveOwner(*made, *this);
    }

    // The free area: the work area less the frame's margins up to the tool
    // bars (the add-figure bar on the left, the main bar on the top, the
    // utility bar on the right, the mouse-operation bar at the bottom).
    if (layout() != nullptr) {
        layout()->activate();
    }
    const QRect work = screenArea(this, true);
    // Frame-local coordinates: the frame's outer rectangle and the bars'.
    const QRect outer(frameGeometry().topLeft() - geometry().topLeft(), frameGeometry().size());
    const auto barRect = [this](int index) -> QRect {
        const QToolBar* bar = toolBar(index);
        if (bar == nullptr) {
            return QRect();
        }
        return QRect(bar->mapTo(this, QPoint(0, 0)), bar->size());
    };
    const QRect mainBar = barRect(0);
    const QRect utilityBar = barRect(1);
    const QRect addFigureBar = barRect(2);
    const QRect mouseBar = barRect(4);
    // Exclusive right and bottom edges, as window rectangles have them.
    const int left = work.left() +
                     (addFigureBar.isNull() ? 0 : addFigureBar.x() + addFigureBar.width() - outer.x() - 6);
    const int top = work.top() +
                    (mainBar.isNull() ? 0 : mainBar.y() + mainBar.height() - outer.y() - 6);
    const int right = work.x() + work.width() -
                      (utilityBar.isNull() ? 0 : outer.x() + outer.width() - utilityBar.x() - 6);
    const int bottom = work.y() + work.height() -
                       (mouseBar.isNull() ? 0 : outer.y() + outer.height() - mouseBar.y() - 6);

    // Contents that exist so far; the other panes stay empty until their
    // windows are built.
    Qx3DViewManager* views = manager;
    if (views != nullptr) {
        auto* viewAngles = new QxRotateViewDynamicDlg();
        panes[viewAnglePane]->setContent(viewAngles, true);
        viewAngles->setViewManager(views);
        views->toolWindows().rotationAngles = viewAngles;
        connect(viewAngles, &QObject::destroyed, views,
                [views] { views->toolWindows().rotationAngles = nullptr; });

        auto* controlPanel = new QxViewpointExRdDlg();
        panes[controlPanelPane]->setContent(controlPanel, true);
        controlPanel->setViewManager(views);
        views->toolWindows().viewpoint = controlPanel;
        connect(controlPanel, &QObject::destroyed, views,
                [views] { views->toolWindows().viewpoint = nullptr; });

        auto* eyePositions = new QxEyePositionsDlg();
        panes[eyePositionPane]->setContent(eyePositions, true);
        eyePositions->fillList(views);
        views->toolWindows().eyePositionList = eyePositions;
        connect(eyePositions, &QObject::destroyed, views,
                [views] { views->toolWindows().eyePositionList = nullptr; });

        auto* ucsList = new QxUCSListDlg(views);
        panes[ucsListPane]->setContent(ucsList, true);
        views->toolWindows().ucsList = ucsList;
        connect(ucsList, &QObject::destroyed, views,
                [views] { views->toolWindows().ucsList = nullptr; });

        installGroupListPane(*panes[groupListPane], *views);
        installMaterialPanes(*panes[materialEditorPaneIndex], *panes[materialListPaneIndex], *views);

        auto* textureList = new QxSelectTextureDlg(*views, nullptr);
        panes[textureListPane]->setContent(textureList, true);
        views->toolWindows().textureList = textureList;
        connect(textureList, &QObject::destroyed, views,
                [views] { views->toolWindows().textureList = nullptr; });

        auto* animationEditor = new QxFullAnimationDlg();
        panes[animationEditorPane]->setContent(animationEditor, true);
        installFrameAccelerators(animationEditor);
        animationEditor->attach(views);
        views->toolWindows().animation = animationEditor;
        connect(animationEditor, &QObject::destroyed, views, [views, animationEditor] {
            if (views->toolWindows().animation == animationEditor)
                views->toolWindows().animation = nullptr;
        });

        views->framePaneVisibility = [this](int n) { return isPaneVisible(n); };
        // The tool-window commands: show or hide without activating, then
        // the focus to the pane's content.
        views->framePaneShow = [this](int n, bool show) {
            if (n >= 0 && n < paneCount && pane(n) != nullptr)
                pane(n)->setVisible(show);
        };
        views->framePaneFocus = [this](int n) {
            if (n < 0 || n >= paneCount || pane(n) == nullptr)
                return;
            QWidget* content = pane(n)->widget();
            (content != nullptr ? content : pane(n))->setFocus(Qt::OtherFocusReason);
        };
        views->framePanePlacement = [this](int n, int width, int height) {
            return placePane(n, width, height);
        };
        views->cameraPanesSource = [this] {
            return std::vector<QWidget*>(cameraPanes.begin(), cameraPanes.end());
        };
        views->cameraPanesClear = [this] { clearCameraPanes(); };
        views->cameraPaneAppend = [this](QWidget* framePane) {
            appendCameraPane(static_cast<Qx3DViewFramePane*>(framePane));
        };
        views->cameraPaneMaker = [this](int number) { return createCameraPane(number); };
        views->cameraPaneContent = [](QWidget* framePane, QWidget* window) {
            framePane->setWindowIcon(window->windowIcon());
            static_cast<Qx3DViewFramePane*>(framePane)->setContent(window, true);
        };
    }

    for (int i = 0; i < paneCount; ++i) {
        Qx3DViewFramePane* framePane = panes[static_cast<std::size_t>(i)];
        const QSize size = framePane->frameGeometry().size();
        QPoint place;
        if (i == 0) {
            place = QPoint(right - size.width(), top);
        } else if (i == 1) {
            place = QPoint(right - size.width(), bottom - size.height());
        } else {
            place = QPoint(left, bottom - size.height());
        }
        framePane->move(place);
        framePane->hide();
    }
    // Camera panes come with the camera windows; until then none is made.
}

void CMainFrame::savePaneLayout(QSettings& profile) const {
    int n = 0;
    for (int i = 0; i < paneCount; ++i) {
        const Qx3DViewFramePane* framePane = pane(i);
        if (framePane == nullptr || !framePane->isFloatingAlone()) {
            continue;
        }
        ++n;
        const std::string section = numberedSection("FloatingPane", n);
        writeProfileInt(profile, section.c_str(), "ID", i);
        writeProfileInt(profile, section.c_str(), "Visible", isPaneVisible(i) ? 1 : 0);
    }
    writeProfileInt(profile, "FloatingPane", "Count", n);
    saveCameraPanes(profile);
}

void CMainFrame::saveWorkspaceState(QSettings& profile) const {
    profile.setValue(workspaceGeometryKey, saveGeometry());
    profile.setValue(workspaceStateKey, saveState());
}

bool CMainFrame::restoreWorkspaceState(const QSettings& profile) {
    restoreCameraPanes(profile);
    const QByteArray geometry = profile.value(workspaceGeometryKey).toByteArray();
    const QByteArray state = profile.value(workspaceStateKey).toByteArray();
    if (geometry.isEmpty() && state.isEmpty()) {
        restoreFloatingPanes(profile);
        return false;
    }
    bool restored = true;
    if (!geometry.isEmpty()) {
        restored = restoreGeometry(geometry) && restored;
    }
    if (!state.isEmpty()) {
        restored = restoreState(state) && restored;
    }
    restoreFloatingPanes(profile);
    return restored;
}

void CMainFrame::discardWorkspaceState(QSettings& profile) {
    profile.remove(workspaceGeometryKey);
    profile.remove(workspaceStateKey);
}

bool CMainFrame::isPaneVisible(int index) const {
    if (index < 0 || index >= paneCount || pane(index) == nullptr) {
        return false;
    }
    // Shown as far as the frame is concerned (a floating pane is a window of
    // its own; a docked one shows with the frame).
    return pane(index)->isVisibleTo(this);
}

bool CMainFrame::placePane(int index, int width, int height) {
    if (index < 0 || index >= paneCount || pane(index) == nullptr) {
        return false;
    }
    Qx3DViewFramePane* framePane = pane(index);
    if (!framePane->isFloating()) {
        return false;
    }
    QRect frame = framePane->frameGeometry();
    const QWidget* content = framePane->widget();
    const QSize contentSize = content != nullptr ? content->size() : framePane->size();
    // Not above or left of the screen's origin.
    frame.moveTo(std::max(frame.x(), 0), std::max(frame.y(), 0));
    // The content gets the requested size; the chrome stays as it is.
    frame.setSize(QSize(frame.width() + (width - contentSize.width()),
                        frame.height() + (height - contentSize.height())));
    // Back on the screen where the right or bottom edge passes it.
    const QRect screen = screenArea(framePane, false);
    if (frame.x() + frame.width() > screen.width()) {
        frame.moveLeft(screen.width() - frame.width());
    }
    if (frame.y() + frame.height() > screen.height()) {
        frame.moveTop(screen.height() - frame.height());
    }
    const QSize chrome = framePane->frameGeometry().size() - framePane->size();
    framePane->move(frame.topLeft());
    framePane->resize(frame.size() - chrome);
    return true;
}
