#pragma once
// The window "ウォークスルー アニメーション" without its controls: the camera
// position along the chosen camera paths with its scroll rules, playing on
// the window's timer, and writing each position as a frame of a movie or a
// numbered image while "動画の保存" is on. The Qt dialog shows the fields,
// runs its timer at `timerMilliseconds` and calls tick().

#include "geometry/Qx3DPoint.h"
#include "view/QxCameraPathPoses.h"
#include "view/QxWalkthroughAnimationSettings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QxCameraPath;
class QxImageBuffer;
class QxMovieWriter;
class QxViewManagerServices;

class QxWalkthroughAnimationForm {
public:
    // Results of writeFrame.
    static constexpr int frameWritten = 0;
    static constexpr int renderFailed = 1;
    static constexpr int captureFailed = 2;
    static constexpr int writeFailed = -1;

    // Computes length and N, switches the main view to perspective and takes
    // the gaze distance of the first path's first station; the frame size is
    // the main view's client size less 10; the output file is
    // "WalkThroughAnimation.avi" on the desktop.
    QxWalkthroughAnimationForm(QxViewManagerServices& views,
                               std::vector<const QxCameraPath*> paths,
                               std::u16string firstPathName);
    // Stops a run (closing its output).
    ~QxWalkthroughAnimationForm();
    QxWalkthroughAnimationForm(const QxWalkthroughAnimationForm&) = delete;
    QxWalkthroughAnimationForm& operator=(const QxWalkthroughAnimationForm&) = delete;

    // ---- Shown values ----
    std::u16string pathName;          // static 1697
    std::u16string positionText;      // edit 1433: "p/N"
    double eyeShown[3] = {0, 0, 0};   // edits 1020-1024, user coordinates
    int position = 1;                 // scroll bar 1416, 1 … count
    int count = 1;                    // N
    double pathLength = 0.0;
    bool running = false;             // "実行" shows "中止"
    // The timer's period while it runs; -1 while stopped.
    int timerMilliseconds = -1;

    // Where the window opens (global pixels).
    int originX = 0;
    int originY = 0;

    QxWalkthroughAnimationSettings settings;
    // Recording state.
    bool movieMode = false;           // frames go to one movie file
    int frameCounter = 0;
    double savedInterval = 0.5;

    // ---- The window's answers ----
    std::function<void()> valuesChanged;             // show the fields again
    std::function<void(int milliseconds)> startTimer;
    std::function<void()> stopTimer;
    std::function<void()> close;                     // "閉じる" after the stop
    // Places the render window beside the dialog.
    std::function<void()> placeRenderWindow;

    // ---- Rules ----
    // Computes and applies the pose of p, shows the eye and the position.
    void setPosition(int p);
    // Scroll bar: line steps ±1, page steps ±max(1, (N - 1) / 10), thumb
    // track; limited to 1 … N.
    void scrollLine(int direction);
    void scrollPage(int direction);
    void scrollTrack(int p);
    // "実行" / "中止".
    void pressRun();
    // One timer step.
    void tick();
    void stop();
    // "閉じる", Enter, Escape, the close box.
    void pressClose();
    // OK of the settings window.
    void applySettings(const QxWalkthroughAnimationSetupForm& setup);
    QxWalkthroughAnimationSetupForm setupForm() const;
    // The main view's client size.
    int viewWidth() const;
    int viewHeight() const;

    // ---- Output ----
    // True at once without a movie file; false when the file cannot be opened.
    bool openOutput();
    // 0 written, 1 rendering failed or cancelled, 2 capture failed, -1
    // writing failed (its message in lastWriteMessage).
    int writeFrame(int p);
    // False when the movie could not be written completely.
    bool closeOutput();
    std::u16string lastWriteMessage;

    bool poseAt(int p, QxCameraPose& pose) const;
    QxViewManagerServices& services() const { return views; }

private:
    void startRun();
    void failRun(int code);
    bool produceFrame(int p, QxImageBuffer& frame, int& code);
    int writeImage(const QxImageBuffer& image, int p);
    void setTimer(int milliseconds);
    void killTimer();
    void changed();

    QxViewManagerServices& views;
    std::vector<const QxCameraPath*> paths;
    std::unique_ptr<QxMovieWriter> writer;
    bool savedDirectDrawing = false;
};
