#pragma once
// A mini camera window ("ミニ3D"): tool bar 413 above its camera view, menu
// 416 on the view's other button and the keys T, F and S. The view manager
// makes it and lists it; a floating pane of the main frame holds it.

#include <QWidget>

#include <map>

class Qx3DViewManager;
class QxCameraFrameView;
class QxGLViewEngine;
class QAction;
class QMenu;
class QToolBar;

// A camera pane's window identifier is cameraPaneIdBase + its number n
// (1, 2, ...); the pane carries the identifier as this property.
constexpr int cameraPaneIdBase = 268434454;
constexpr const char* cameraPaneIdProperty = "cameraPaneId";
// n of a camera pane; 0 for null or a pane without the property.
int cameraPaneNumber(const QWidget* pane);

// The main view's display settings a new camera window takes over: the
// perspective angle (not the projection), transparency, back faces, the
// background fit, the editing light, the background colour, the drawers per
// picture, the colours and the point size.
void copyCameraDisplaySettings(const QxGLViewEngine& from, QxGLViewEngine& to);

class QxCameraFrame : public QWidget {
    Q_OBJECT
public:
    // The frame's commands.
    enum Command {
        rotateMode = 33188,
        zoomMode = 33189,
        zoomMoveMode = 33190,
        moveRotateMode = 33191,
        fitAll = 33192,
        fitSelection = 33193,
        copyMainView = 33194,
        perspective = 33195,
        front = 33196,
        side = 33197,
        top = 33198,
        wireFrame = 33199,
        showSelection = 33200,
        eyePosition = 33201,
    };

    explicit QxCameraFrame(Qx3DViewManager* manager, QWidget* parent = nullptr);
    ~QxCameraFrame() override;

    QxCameraFrameView& view() const { return *cameraView; }
    QToolBar& toolBar() const { return *bar; }
    QMenu& contextMenu() const { return *menu; }
    // The action of a command; null for another number.
    QAction* action(int command) const;
    // Runs a command as its button, item or key does.
    void runCommand(int command);
    // Check marks and enabled states follow the view.
    void updateCommandStates();
    // The camera pane holding the frame (the nearest ancestor carrying the
    // pane identifier) and its number n; null and 0 outside a pane.
    QWidget* pane() const;
    int paneNumber() const { return cameraPaneNumber(pane()); }

private:
    QAction* makeAction(int command, const QString& text, const QString& status);

    QxCameraFrameView* cameraView = nullptr;
    QToolBar* bar = nullptr;
    QMenu* menu = nullptr;
    std::map<int, QAction*> actions;
};
