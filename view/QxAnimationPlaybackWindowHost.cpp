/*
 * Connects animation playback to Qt: a timer drives the playback's tick, and calls coming back
 * from playback are passed on to the command switch and the render window. The render window is
 * fetched through the callback on each use and never kept, so it may appear or vanish between
 * calls. The command switch is one function shared by every host.
 */
#include "view/QxAnimationPlaybackWindowHost.h"

#include "animation/QxAnimationPlayback.h"
#include "view/QxToolWindows.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>

#include <utility>

namespace {

std::function<void(bool)>& animationCommandSwitch() {
    static std::function<void(bool)> commandSwitch;
    return commandSwitch;
}

} // namespace

void setAnimationCommandSwitch(std::function<void(bool)> commandSwitch) {
    animationCommandSwitch() = std::move(commandSwitch);
}

QxAnimationPlaybackWindowHost::QxAnimationPlaybackWindowHost(
    QWidget* editor, std::function<QxRenderWindow*()> renderWindow)
    : editor_(editor), renderWindow_(std::move(renderWindow)) {
    // Ticks that come before setPlayback, or after it was given null, do nothing.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (playback_)
            playback_->OnTimer();
    });
}

QxAnimationPlaybackWindowHost::~QxAnimationPlaybackWindowHost() { timer_.stop(); }

void QxAnimationPlaybackWindowHost::startTimer(int milliseconds) { timer_.start(milliseconds); }

void QxAnimationPlaybackWindowHost::stopTimer() { timer_.stop(); }

void QxAnimationPlaybackWindowHost::setCommandsEnabled(bool enabled) {
    if (animationCommandSwitch())
        animationCommandSwitch()(enabled);
}

bool QxAnimationPlaybackWindowHost::isMainFrameMinimised() const {
    return editor_ != nullptr && editor_->window()->isMinimized();
}

void QxAnimationPlaybackWindowHost::placeRenderWindowBesideEditor() {
    QxRenderWindow* render = renderWindow_ ? renderWindow_() : nullptr;
    if (render == nullptr)
        return;
    if (editor_ != nullptr) {
        // An embedded editor's own geometry is relative to its parent, so its screen rectangle is
        // built from its mapped origin.
        const QRect editor = editor_->window() == editor_
                                 ? editor_->frameGeometry()
                                 : QRect(editor_->mapToGlobal(QPoint(0, 0)), editor_->size());
        QScreen* screen = editor_->screen() ? editor_->screen() : QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
        // The render window's size as it will show (640 x 480 by default).
        const QWidget* window = dynamic_cast<const QWidget*>(render);
        const QSize size = window != nullptr ? window->frameSize() : QSize(640, 480);
        int x = 0, y = 0;
        // QRect::right() is left + width - 1, hence the + 1: an editor at 100, 400 wide, has
        // right() 499 and passes 500.
        renderWindowBesideEditor(editor.right() + 1, editor.top(), size.width(), size.height(),
                                 available.right() + 1, available.bottom() + 1, x, y);
        // The second point is the window's lower left corner: y 100 and height 480 give 580.
        render->placeBeside(x, y, x, y + size.height());
    }
    render->show();
}

void QxAnimationPlaybackWindowHost::showRenderWindow() {
    if (QxRenderWindow* render = renderWindow_ ? renderWindow_() : nullptr)
        render->show();
}

bool QxAnimationPlaybackWindowHost::renderToImage(const std::u16string& prefix, int width,
                                                  int height, QxImageBuffer& image) {
    QxRenderWindow* render = renderWindow_ ? renderWindow_() : nullptr;
    // Without a render window this returns false and leaves the image untouched.
    return render != nullptr && render->renderToImage(prefix, width, height, image);
}

std::string animationMovieDesktopFolder() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Qt may name a folder that does not exist, so that also gives an empty string.
    return !desktop.isEmpty() && QDir(desktop).exists() ? desktop.toStdString() : std::string();
}
