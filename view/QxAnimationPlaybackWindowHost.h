#pragma once
// The program's side of animation playback in the running program: the run
// timer (a QTimer that calls the playback's tick), the main frame's command
// switch, the render window and its place beside the editor. The animation
// editor window derives from it and adds the editor's own part (frame,
// start position, value display, controls, curve window).

#include "animation/QxAnimationPlaybackHost.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <string>

class QWidget;
class QxAnimationPlayback;
class QxRenderWindow;

class QxAnimationPlaybackWindowHost : public QxAnimationPlaybackHost {
public:
    // `editor` is the window the render window is placed beside; the render
    // window comes from `renderWindow` (null while there is none).
    QxAnimationPlaybackWindowHost(QWidget* editor, std::function<QxRenderWindow*()> renderWindow);
    ~QxAnimationPlaybackWindowHost() override;
    QxAnimationPlaybackWindowHost(const QxAnimationPlaybackWindowHost&) = delete;
    QxAnimationPlaybackWindowHost& operator=(const QxAnimationPlaybackWindowHost&) = delete;

    // The playback whose OnTimer each timer tick runs.
    void setPlayback(QxAnimationPlayback* playback) { playback_ = playback; }
    const QTimer& timer() const { return timer_; }

    void startTimer(int milliseconds) override;
    void stopTimer() override;
    void setCommandsEnabled(bool enabled) override;
    bool isMainFrameMinimised() const override;
    void placeRenderWindowBesideEditor() override;
    void showRenderWindow() override;
    bool renderToImage(const std::u16string& prefix, int width, int height,
                       QxImageBuffer& image) override;

private:
    QWidget* editor_;
    std::function<QxRenderWindow*()> renderWindow_;
    QxAnimationPlayback* playback_ = nullptr;
    QTimer timer_;
};

// The main frame's command switch as playback turns it; the frame installs
// it at start-up (an empty one removes it).
void setAnimationCommandSwitch(std::function<void(bool enabled)> commandSwitch);

// The user's desktop folder (UTF-8) for the default movie file; empty when
// there is none.
std::string animationMovieDesktopFolder();
