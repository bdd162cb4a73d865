#pragma once
// "アニメーションの設定" without its controls: frame count, viewpoint (fixed
// or one of the scene's camera paths), interval, repeat and movie output,
// filled from the editor, the enable rules of the window, and what OK
// applies to the editor.

#include "document/QxAnimationSettings.h"

#include <functional>
#include <string>
#include <vector>

class QxAnimationPlayback;
class QxAnimationPlaybackHost;
class QxModelFigure;
class QxViewManagerServices;

class QxAnimationSetUpForm {
public:
    // Filled from the editor: its values, the document's camera paths in
    // figure-list order, the index of the editor's path (0 when it is not
    // among them) and the viewpoint (1 while the editor has a path).
    QxAnimationSetUpForm(const QxAnimationPlayback& playback, QxViewManagerServices& views);

    int imageHeight = 0;
    int imageWidth = 0;
    int outputKind = 0;               // 0 "編集画面", 1 "レンダリング"
    std::u16string outputFileName;
    std::vector<QxModelFigure*> cameraPaths;
    std::vector<std::u16string> cameraPathNames;
    int frameCount = 0;               // edit 1862, 2 … maximumFrameCount
    double frameInterval = 0.0;       // edit 1421, at least 1e-5 seconds
    int repeat = 0;                   // check 1422 "アニメーションの繰り返し"
    int saveMovie = 0;                // check 1423 "動画の保存"
    int cameraPathIndex = 0;          // combo box 1865
    int viewpoint = 0;                // 0 "固定", 1 "カメラ経路"

    static constexpr int minimumFrameCount = 2;
    static constexpr int maximumFrameCount = QxAnimationSettings::maximumFrameCount;
    static constexpr double minimumInterval = 1e-5;

    // OK: false with the message when the frame count is past the maximum
    // (the edits keep the lower limits).
    bool accept(std::u16string& message) const;

    // "カメラ経路" and its combo box need a camera path; "詳細..." is for a
    // recording, which never repeats.
    bool isCameraPathEnabled() const { return !cameraPaths.empty(); }
    bool isDetailsEnabled() const { return saveMovie == 1; }
    bool isRepeatEnabled() const { return saveMovie != 1; }

    // Whether width x height has the proportions of the view manager's
    // client area less 10 pixels each way ("比率を編集画面に合わせる。").
    static bool ratioMatchesView(int width, int height, int clientWidth, int clientHeight);
};

// OK: the editor takes the values, recomputes its frame from the document's
// position, decides AVI or numbered images for a recording, takes the chosen
// path, moves the camera and marks the document modified.
void applyAnimationSetUp(const QxAnimationSetUpForm& form, QxAnimationPlayback& playback,
                         QxViewManagerServices& views, QxAnimationPlaybackHost& host);


// The settings window, run modally over the form; true on OK. The program
// installs the Qt window; without one the command does nothing.
using QxAnimationSetUpDialogRunner = std::function<bool(QxAnimationSetUpForm&)>;
QxAnimationSetUpDialogRunner installAnimationSetUpDialog(QxAnimationSetUpDialogRunner runner);

// The settings command ("設定..."): ends a run, fills the form, runs the
// window and applies OK.
void runAnimationSetUp(QxAnimationPlayback& playback, QxViewManagerServices& views,
                       QxAnimationPlaybackHost& host);
