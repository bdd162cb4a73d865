// The render window's side of its core: the panes and texts, the menus and
// the tool bar, the window's place, the main frame, the auto-save timer, the
// progress timer, the modal loop and the way onto the user-interface thread.

#include "app/render/QxRenderWndFrame.h"

#include "app/render/QxRenderImageView.h"
#include "app/render/QxRenderWndEndMessagePane.h"
#include "app/render/QxRenderWndProgressPane.h"
#include "render/window/QxRenderWnd.h"

#include <QDockWidget>
#include <QEventLoop>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QToolBar>

#include <algorithm>

namespace {

// How often a modal loop looks at its condition besides being woken.
constexpr int modalLoopPollMilliseconds = 100;

QxWindowRect toWindowRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

} // namespace

// ---- the user-interface thread -------------------------------------------------

void QxRenderWndFrame::runOnUiThreadAndWait(const std::function<void()>& task) {
    // On the window's own thread the task must run directly: a blocking queued call would wait for
    // an event loop that is itself waiting, and never return.
    if (QThread::currentThread() == thread()) {
        task();
        return;
    }
    // Capturing the task by reference is enough because the caller is blocked until it has run.
    QMetaObject::invokeMethod(this, [&task] { task(); }, Qt::BlockingQueuedConnection);
}

void QxRenderWndFrame::postToUiThread(std::function<void()> task) {
    // The task is moved into the queue since the caller does not wait. Even on the window's own
    // thread it runs only after control is back in the event loop.
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void QxRenderWndFrame::runModalLoop(const std::function<bool()>& finished) {
    // The condition is tested before a loop is entered and again after it ends, so being woken too
    // early only starts another round.
    while (!finished()) {
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(modalLoopPollMilliseconds);
        // Catches a condition that turns true without a call of wakeModalLoop, at the latest after
        // about one interval.
        connect(&poll, &QTimer::timeout, &loop, [&loop, &finished] {
            if (finished())
                loop.quit();
        });
        poll.start();
        // The list holds the address of a local object, so the entry has to be removed as soon as
        // exec returns and before the loop goes out of scope.
        modalLoops_.push_back(&loop);
        const int result = loop.exec(QEventLoop::AllEvents);
        modalLoops_.erase(std::find(modalLoops_.begin(), modalLoops_.end(), &loop));
        // quit() makes exec return 0, so a loop ended by a wake or by the poll never gets in here.
        if (result < 0 && !finished()) {
            // The application is quitting: every running loop was told to
            // leave and no new one runs. The render is stopped and events are
            // dispatched here until it has ended; the quit stays pending for
            // the loops outside.
            core().requestStop();
            // WaitForMoreEvents sleeps until something arrives; the poll timer is still running
            // and sees to it that the condition is tested regularly.
            while (!finished())
                loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            return;
        }
    }
}

void QxRenderWndFrame::wakeModalLoop() {
    // Queued so that the list is touched only on the window's thread, whichever thread calls.
    // Nested loops are all told to quit, and those whose condition is not met start again.
    QMetaObject::invokeMethod(
        this,
        [this] {
            for (QEventLoop* loop : modalLoops_)
                loop->quit();
        },
        Qt::QueuedConnection);
}

// ---- panes ---------------------------------------------------------------------

void QxRenderWndFrame::resizeHeightBy(int delta) {
    if (delta == 0)
        return;
    const QRect place = geometry();
    // The width stays as it is, and the height never falls below 1: 500 with a delta of -80 gives
    // 420.
    resize(place.width(), std::max(1, place.height() + delta));
}

int QxRenderWndFrame::paneExtent(const QDockWidget* dock) const {
    return dock->sizeHint().height() +
           style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
}

void QxRenderWndFrame::showProgressPane(bool show) {
    // Done for hiding as well as showing: the end pane gives back its height first, so the two
    // panes are never both counted in the window's height.
    if (isEndMessagePaneVisible())
        closeEndMessagePane();
    // Asks for the dock's own state, which holds even while the window is hidden; otherwise the
    // height would be added or taken off twice.
    const bool shown = progressDock_->isVisibleTo(this);
    // Cleared even if the pane is already up, so a new render does not start with the old texts.
    if (show)
        progressPane_->clear();
    if (show == shown)
        return;
    const int paneHeight = paneExtent(progressDock_);
    progressDock_->setVisible(show);
    // Growing by the pane's own height leaves the image view the size it had.
    resizeHeightBy(show ? paneHeight : -paneHeight);
}

void QxRenderWndFrame::setProgress(int percent) { progressPane_->setProgress(percent); }

void QxRenderWndFrame::setProgressText(const std::u16string& text) {
    progressPane_->setRowText(text);
}

void QxRenderWndFrame::setTimeText(const std::u16string& text) {
    progressPane_->setTimeText(text);
}

void QxRenderWndFrame::setPauseButtonText(const std::u16string& text) {
    progressPane_->setPauseText(text);
}

void QxRenderWndFrame::showEndMessagePane() {
    const bool progressShown = progressDock_->isVisibleTo(this);
    progressDock_->hide();
    // The old text is removed before the pane appears; setEndMessage supplies the new one.
    endPane_->setMessage(u"");
    const bool endShown = endDock_->isVisibleTo(this);
    endDock_->show();
    // Both changes go into one resize. With an end pane of 30 and a progress pane of 80 the delta
    // is 30 - 80 = -50; if the end pane was already up alone, it is 0.
    const int delta = (endShown ? 0 : paneExtent(endDock_)) -
                      (progressShown ? paneExtent(progressDock_) : 0);
    resizeHeightBy(delta);
}

void QxRenderWndFrame::setEndMessage(const std::u16string& text) { endPane_->setMessage(text); }

bool QxRenderWndFrame::isEndMessagePaneVisible() const { return endDock_->isVisibleTo(this); }

void QxRenderWndFrame::closeEndMessagePane() {
    // Without this test a second call would shrink the window again.
    if (!endDock_->isVisibleTo(this))
        return;
    endDock_->hide();
    resizeHeightBy(-paneExtent(endDock_));
}

// ---- the window ------------------------------------------------------------------

void QxRenderWndFrame::showErrorMessage(const std::u16string& text) {
    if (host_.showError)
        host_.showError(text);
}

void QxRenderWndFrame::setStatusText(const std::u16string& text) {
    statusPanes_[0]->setText(QString::fromStdU16String(text));
    // Drawn at once instead of at the next paint event, so the text also appears when long work
    // follows on this thread.
    statusPanes_[0]->repaint();
}

void QxRenderWndFrame::setRenderMenusEnabled(bool enabled) {
    // Stored before the refresh below, because isBusy reads it. Menu 2, the view menu, is left out
    // of the loop so that zooming stays possible.
    menusEnabled_ = enabled;
    for (const int index : {0, 1, 3, 4})
        menus_[static_cast<std::size_t>(index)]->menuAction()->setEnabled(enabled);
    updateCommandStates();
}

void QxRenderWndFrame::setToolBarEnabled(bool enabled) { toolBar_->setEnabled(enabled); }

void QxRenderWndFrame::showRenderWindow() {
    setEnabled(true);
    QMainWindow::show();
    update();
}

void QxRenderWndFrame::hideRenderWindow() { QMainWindow::hide(); }

void QxRenderWndFrame::setRenderWindowEnabled(bool enabled) { setEnabled(enabled); }

QxRenderWindowMetrics QxRenderWndFrame::windowMetrics() const {
    // A pane may just have been shown or hidden; activating the layout settles the view's size
    // before it is measured.
    if (QLayout* frameLayout = layout())
        frameLayout->activate();
    QxRenderWindowMetrics metrics;
    metrics.frame = toWindowRect(frameGeometry());
    const QSize client = view_->clientArea();
    metrics.viewClientWidth = client.width();
    metrics.viewClientHeight = client.height();
    const QScreen* where = screen();
    // The available area leaves out task bars and the like. The fixed rectangle is used only when
    // the window has no screen.
    metrics.screen = toWindowRect(where != nullptr ? where->availableGeometry()
                                                   : QRect(0, 0, 1024, 768));
    metrics.minimumWidth = progressPane_->sizeHint().width();
    return metrics;
}

void QxRenderWndFrame::setWindowFrame(const QxWindowRect& frame) {
    // The frame includes the window manager's decorations; the geometry is
    // the part inside them.
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const int left = inner.x() - outer.x();
    const int top = inner.y() - outer.y();
    const int extraWidth = outer.width() - inner.width();
    const int extraHeight = outer.height() - inner.height();
    setGeometry(frame.x + left, frame.y + top, std::max(1, frame.width - extraWidth),
                std::max(1, frame.height - extraHeight));
    // Settles the view's size at once, so that measurements after this call match the new frame.
    if (QLayout* frameLayout = layout())
        frameLayout->activate();
}

void QxRenderWndFrame::relayoutImageView() {
    view_->relayout();
    updateCommandStates();
}

void QxRenderWndFrame::repaintImageView(int left, int top, int right, int bottom) {
    QWidget* viewport = view_->viewport();
    // Right and bottom are exclusive: 10, 20, 30, 50 repaints 20 by 30 pixels at (10, 20). An
    // empty or reversed rectangle repaints the whole viewport.
    if (right <= left || bottom <= top)
        viewport->update();
    else
        viewport->update(QRect(left, top, right - left, bottom - top));
}

// ---- the main frame ---------------------------------------------------------------

void QxRenderWndFrame::setMainFrameEnabled(bool enabled) {
    if (mainFrame_ != nullptr)
        mainFrame_->setEnabled(enabled);
    // The host is told even when there is no main frame, since its commands are switched
    // separately from the widget.
    if (host_.setCommandsEnabled)
        host_.setCommandsEnabled(enabled);
}

bool QxRenderWndFrame::isMainFrameMinimized() const {
    return mainFrame_ != nullptr && mainFrame_->isMinimized();
}

bool QxRenderWndFrame::isMainFrameMaximized() const {
    return mainFrame_ != nullptr && mainFrame_->isMaximized();
}

void QxRenderWndFrame::minimizeMainFrame() {
    if (mainFrame_ != nullptr)
        mainFrame_->showMinimized();
}

void QxRenderWndFrame::restoreMainFrame(bool maximized) {
    if (mainFrame_ == nullptr)
        return;
    // showNormal would lose a maximized state, so the caller passes in what it noted before
    // minimizing.
    if (maximized)
        mainFrame_->showMaximized();
    else
        mainFrame_->showNormal();
    mainFrame_->update();
}

std::u16string QxRenderWndFrame::mainFrameTitle() const {
    return mainFrame_ != nullptr ? mainFrame_->windowTitle().toStdU16String() : std::u16string();
}

void QxRenderWndFrame::setMainFrameTitle(const std::u16string& title) {
    if (mainFrame_ != nullptr)
        mainFrame_->setWindowTitle(QString::fromStdU16String(title));
}

// ---- timers ------------------------------------------------------------------------

bool QxRenderWndFrame::isAutoSaveTimerRunning() const {
    // Without the host's query the timer counts as not running.
    return host_.isAutoSaveTimerRunning && host_.isAutoSaveTimerRunning();
}

void QxRenderWndFrame::stopAutoSaveTimer() {
    if (host_.stopAutoSaveTimer)
        host_.stopAutoSaveTimer();
}

void QxRenderWndFrame::startAutoSaveTimer() {
    if (host_.startAutoSaveTimer)
        host_.startAutoSaveTimer();
}

void QxRenderWndFrame::startProgressTimer() {
    // A QTimer may only be started from the thread it lives in, so a call from elsewhere is queued
    // and returns before the timer runs.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this] { progressTimer_.start(); }, Qt::QueuedConnection);
        return;
    }
    progressTimer_.start();
}

void QxRenderWndFrame::stopProgressTimer() {
    // Queued for the same reason as the start, so a tick can still come after this returns. A
    // start and a stop posted by one thread keep their order.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this] { progressTimer_.stop(); }, Qt::QueuedConnection);
        return;
    }
    progressTimer_.stop();
}
