#pragma once
// Mode 9, the walkthrough animation: while it is current the window
// "ウォークスルー アニメーション" moves the main camera along a camera path;
// the operation itself handles no mouse input and keeps the undo history
// disabled. Its end closes the window.

#include "interfaces/QxInteractionHandler.h"
#include "view/QxWalkthroughAnimationForm.h"

#include <memory>

class QxCameraPathFigure;
class QxOptionWindow;
class QxViewManagerServices;

class QxWalkthroughAnimationHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 9;
    static constexpr int cursorId = 460;

    // Opens the window on the path, placed at position 1.
    QxWalkthroughAnimationHandler(QxViewManagerServices& views, QxCameraPathFigure& path);
    ~QxWalkthroughAnimationHandler() override;
    QxWalkthroughAnimationHandler(const QxWalkthroughAnimationHandler&) = delete;
    QxWalkthroughAnimationHandler& operator=(const QxWalkthroughAnimationHandler&) = delete;

    void getHelpText(std::u16string& text) override {
        text = u"スクロールバーでカメラを経路に沿って移動させます。";
    }
    int getCursor() override { return cursorId; }

    QxWalkthroughAnimationForm& form() { return *animationForm; }

private:
    std::unique_ptr<QxWalkthroughAnimationForm> animationForm;
    std::unique_ptr<QxOptionWindow> window;
};

// Command 33052: ends mode 9 when it is current; otherwise collects the
// document's camera paths ("この操作は、カメラ経路を作成してから行ってください。"
// without any, the choice "カメラ経路の選択" among several) and starts the
// animation on the chosen one. True when it started.
bool startWalkthroughAnimation(QxViewManagerServices& views);
