#pragma once
// Mode 8, the walkthrough: dragging with either button walks the view's
// camera forward and back, sideways and up and down, turns the head or tilts
// it, always from the state at the press; the window "ウォークスルー" records
// camera stations, and when the walkthrough ends they become one camera
// path, undoable as "カメラ経路の作成".

#include "view/QxViewDragHandler.h"
#include "view/QxWalkthroughForm.h"

#include <memory>

class QxOptionWindow;

class QxWalkthroughHandler : public QxViewDragHandler {
public:
    static constexpr int mode = 8;
    // The views' navigation cursor.
    static constexpr int cursorId = 460;

    // Switches the main view to perspective and opens the window.
    explicit QxWalkthroughHandler(QxViewManagerServices& views);
    // Closes the window and adds the camera path of what was recorded.
    ~QxWalkthroughHandler() override;
    QxWalkthroughHandler(const QxWalkthroughHandler&) = delete;
    QxWalkthroughHandler& operator=(const QxWalkthroughHandler&) = delete;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    bool isUndoAllowed() override { return true; }

    // Button 1482: the main camera's station is recorded.
    void recordPosition();

    QxWalkthroughForm& form() { return *walkForm; }
    bool isDragging() const { return dragging; }

private:
    void press(const QxMousePoint& point, QxInteractionView& view);
    void endDrag(QxInteractionView& view) override;

    std::unique_ptr<QxWalkthroughForm> walkForm;
    std::unique_ptr<QxOptionWindow> window;
    bool dragging = false;
    // Maximum x, y, z, then minimum x, y, z.
    double pressBox[6] = {};
    double pressAngles[3] = {};
};

// The main view of a 3D view in parallel projection switched to perspective
// with its own angle and repainted; false when nothing changed.
bool switchMainViewToPerspective(QxViewManagerServices& views);

// Starts the walkthrough through the view manager's start call (nothing but
// the end of it while mode 8 is current).
bool startWalkthrough(QxViewManagerServices& views);
