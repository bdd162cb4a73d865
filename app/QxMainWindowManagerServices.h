#pragma once
// The rendering and animation managers' view of the running program: the
// main frame, the view manager's render window and the animation editor of
// pane 7, and the loop that dispatches events while playback runs.

#include "api/QxApiManagerServices.h"

#include <QPointer>

class CMainFrame;
class Qx3DViewManager;
class QxFullAnimationDlg;

class QxMainWindowManagerServices final : public QxApiManagerServices {
public:
    QxMainWindowManagerServices(CMainFrame& frame, Qx3DViewManager& views);
    ~QxMainWindowManagerServices() override;

    bool isMainFrameEnabled() override;
    void setMainFrameEnabled(bool enabled) override;

    QxRenderWnd* renderWindow() override;
    void showRenderWindow() override;
    void redrawRenderWindow() override;
    void waitForRenderEnd() override;

    QxAnimationEditor* animationEditor() override;
    QxAnimationPlayback* animationPlayback() override;
    void refreshAnimationControls() override;
    void repaintAnimationEditor() override;
    bool isAnimationEditorShown() override;
    void showAnimationEditor() override;
    // Ends when the playback has stopped, when a quit request ends every
    // running loop (the playback is then stopped and the request posted
    // again, so that the program's own loop still ends), or when the main
    // window goes.
    QxApiPlaybackWait waitForPlayback() override;

private:
    QxFullAnimationDlg* editorWindow() const;

    QPointer<CMainFrame> frame_;
    QPointer<Qx3DViewManager> views_;
};
