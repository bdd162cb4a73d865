#pragma once
// Playing the animation in the views and recording it as a movie: the run
// and stop command ("実行" / "中止"), one tick of the run timer, showing a
// frame, writing a frame to an AVI file or to numbered image files, and the
// end of a run. Frame count, interval, image size and camera path are the
// view manager's animation settings; the editor's own state and windows are
// reached through QxAnimationPlaybackHost.

#include <functional>
#include <memory>
#include <string>

class QxAnimationPlaybackHost;
class QxImageBuffer;
class QxMovieWriter;
class QxViewManagerServices;

class QxAnimationPlayback {
public:
    // Results of outputFrame.
    static constexpr int frameWritten = 0;
    static constexpr int writeFailed = -1;
    static constexpr int renderCancelled = 1;
    static constexpr int captureFailed = 2;
    // The timer's interval while recording: 0.1 s as a single-precision value.
    static constexpr double recordingInterval = 0.10000000149011612;

    // The movie file defaults to "Animation.avi" in desktopFolder (bare
    // without one).
    QxAnimationPlayback(QxViewManagerServices& views, QxAnimationPlaybackHost& host,
                        const std::string& desktopFolder = std::string());
    // Ends a run.
    ~QxAnimationPlayback();
    QxAnimationPlayback(const QxAnimationPlayback&) = delete;
    QxAnimationPlayback& operator=(const QxAnimationPlayback&) = delete;

    // ---- State ----
    bool playing = false;
    // Source of movie frames: 0 a capture of the main view ("編集画面"), 1 the
    // renderer ("レンダリング"); other values write nothing.
    int outputKind = 0;
    // One AVI file (true) or numbered image files.
    bool writeAvi = false;
    // Set when a recording was stopped through stopPlayback.
    bool stoppedByUser = false;
    // Set when the last run did not play to its end: stopped through
    // stopPlayback (recording or not) or ended by a frame that failed.
    bool runAborted = false;
    int aviFrameIndex = 0;
    bool repeat = false;
    bool saveMovie = false;
    std::u16string outputFileName;
    // The user's interval kept during a run; it gives the movie's rate.
    double savedFrameInterval = 0.0;
    // The message of the last failed write.
    std::u16string lastWriteMessage;
    // Writes one numbered image (UTF-8 path); throws QxException<int> with
    // its message on failure. The program's image writer by default.
    std::function<void(const std::string& path, const QxImageBuffer& image)> imageWriter;

    // "実行" while idle, "中止" while running; settings allowed while idle.
    const char16_t* runButtonText() const { return playing ? u"中止" : u"実行"; }
    bool isSettingsEnabled() const { return !playing; }

    // ---- Operations ----
    // Starts a run from the current frame, or stops the running one. A
    // recording with an empty outputFileName is refused with a message.
    void OnRun();
    // One tick of the run timer.
    void OnTimer();
    // Shows frame n everywhere: document (no history entry), views, camera,
    // curve window, value display.
    void goToFrame(int n);
    // Writes frame n; one of the results above.
    int outputFrame(int n);
    // Opens the AVI file when writeAvi is set; true at once otherwise.
    bool openAviOutput();
    bool writeAviFrame(const QxImageBuffer& frame, QxMovieWriter& stream, int index);
    // Closes the movie file; false when it could not be written completely.
    bool releaseAviOutput();
    // Ends a run at once; nothing while none runs.
    void stopPlayback();

private:
    void finishRun();
    void endWithError(int result, bool atLastFrame);
    void showMessage(const std::u16string& text);
    int timerPeriod() const;

    QxViewManagerServices& views;
    QxAnimationPlaybackHost& host;
    std::unique_ptr<QxMovieWriter> aviStream;
};

// Where the render window goes beside the editor: left at the editor's right
// edge and top at its top, kept on a screen of screenWidth x screenHeight.
void renderWindowBesideEditor(int editorRight, int editorTop, int renderWidth, int renderHeight,
                              int screenWidth, int screenHeight, int& x, int& y);
