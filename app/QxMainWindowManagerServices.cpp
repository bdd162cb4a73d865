#include "app/QxMainWindowManagerServices.h"

#include "animation/QxAnimationPlayback.h"
#include "app/CMainFrame.h"
#include "render/window/QxRenderWnd.h"
#include "render/window/QxRenderWndUi.h"
#include "view/Qx3DViewManager.h"
#include "app/dialogs/QxFullAnimationDlg.h"
#include "view/QxToolWindows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

namespace {

// How often the playback loop looks whether the playback has stopped.
constexpr int managerPlaybackPollMilliseconds = 10;
// The playback loop's result when the poll saw the playback stopped.
constexpr int managerPlaybackStoppedCode = 1;

} // namespace

QxMainWindowManagerServices::QxMainWindowManagerServices(CMainFrame& frame, Qx3DViewManager& views)
    : frame_(&frame), views_(&views) {}

QxMainWindowManagerServices::~QxMainWindowManagerServices() = default;

bool QxMainWindowManagerServices::isMainFrameEnabled() {
    return frame_ != nullptr && frame_->isEnabled();
}

void QxMainWindowManagerServices::setMainFrameEnabled(bool enabled) {
    if (frame_ != nullptr)
        frame_->setEnabled(enabled);
}

QxRenderWnd* QxMainWindowManagerServices::renderWindow() {
    return views_ != nullptr ? views_->renderWindow() : nullptr;
}

void QxMainWindowManagerServices::showRenderWindow() {
    if (views_ != nullptr && views_->toolWindows().render != nullptr)
        views_->toolWindows().render->show();
}

void QxMainWindowManagerServices::redrawRenderWindow() {
    QxRenderWnd* window = renderWindow();
    if (window == nullptr)
        return;
    window->refreshDisplayImage();
    if (QxRenderWndUi* ui = window->getUi())
        ui->repaintImageView(0, 0, 0, 0);
}

void QxMainWindowManagerServices::waitForRenderEnd() {
    // Each controller is joined by a task it posts when it ends.
    QxRenderWnd* window = renderWindow();
    while (window != nullptr && window->runningControllers() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

QxFullAnimationDlg* QxMainWindowManagerServices::editorWindow() const {
    return views_ != nullptr ? dynamic_cast<QxFullAnimationDlg*>(views_->toolWindows().animation)
                             : nullptr;
}

QxAnimationEditor* QxMainWindowManagerServices::animationEditor() {
    QxFullAnimationDlg* editor = editorWindow();
    return editor != nullptr ? &editor->model() : nullptr;
}

QxAnimationPlayback* QxMainWindowManagerServices::animationPlayback() {
    QxFullAnimationDlg* editor = editorWindow();
    return editor != nullptr ? editor->playback() : nullptr;
}

void QxMainWindowManagerServices::refreshAnimationControls() {
    if (QxFullAnimationDlg* editor = editorWindow())
        editor->showFrameRange();
}

void QxMainWindowManagerServices::repaintAnimationEditor() {
    if (QxFullAnimationDlg* editor = editorWindow()) {
        editor->repaintCurveWindow();
        editor->repaint();
    }
}

bool QxMainWindowManagerServices::isAnimationEditorShown() {
    QxFullAnimationDlg* editor = editorWindow();
    return editor != nullptr && editor->isVisible();
}

void QxMainWindowManagerServices::showAnimationEditor() {
    if (frame_ != nullptr && frame_->pane(7) != nullptr)
        frame_->pane(7)->show();
}

QxApiPlaybackWait QxMainWindowManagerServices::waitForPlayback() {
    QPointer<QxFullAnimationDlg> editor(editorWindow());
    if (editor == nullptr || editor->playback() == nullptr)
        return QxApiPlaybackWait::Stopped;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(managerPlaybackPollMilliseconds);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, &editor] {
        if (editor == nullptr || editor->playback() == nullptr || !editor->playback()->playing)
            loop.exit(managerPlaybackStoppedCode);
    });
    poll.start();
    // Only the poll above ends the loop with its code; anything else that ends
    // it is the application quitting, which ends every running loop (also
    // when the quit stopped a frame's render and with it the playback).
    const int result = loop.exec(QEventLoop::AllEvents);
    poll.stop();
    if (frame_ == nullptr || editor == nullptr || editor->playback() == nullptr)
        return QxApiPlaybackWait::Quit;
    if (result == managerPlaybackStoppedCode)
        return QxApiPlaybackWait::Stopped;
    editor->playback()->stopPlayback();
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
    return QxApiPlaybackWait::Quit;
}
