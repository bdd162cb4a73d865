#pragma once
// An editing view: the widget through which the user sees and touches the
// scene. It shows the picture its engine's drawing thread renders, routes the
// mouse either to its own navigation or to the view manager's current mouse
// operation, and offers the operations that mouse operations call back:
// snapped 3D points, restricted movements and rotations, rubber bands,
// temporary figures, picking and lasso selection.
//
// Pixel coordinates are device pixels of the client area, y downward; the
// widget scales Qt's logical positions by devicePixelRatio() at its edge.
//
// Owners of the member groups below: each group's bodies live in the .cpp
// named in its heading.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTMatrix.h"
#include "geometry/Qx3DTriangle.h"
#include "interaction/QxInteractionView.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

class QxDrawer;
class QxDrawingPlaneGridDrawer;
class QxGLViewEngine;
class QxMaterial;
class QxModelFigure;
class QxTexture;
class QxViewManagerServices;
class QxZoomSphereDrawer;
class QxCamera;
class QxMouseMapping;
class QPoint;

class Qx3DView : public QWidget, public QxInteractionView {
    Q_OBJECT
public:
    // ---- Fields (initial values as the view starts) ----
    std::vector<std::unique_ptr<QxModelFigure>> temporaryFigures;
    bool transparencyShown = true;
    // The texture kind shown (0 the colour texture … 6); the main view's is
    // the one the figures' drawers read from their drawing threads.
    std::atomic<int> textureKind{0};
    bool frozen = false;
    std::unique_ptr<QxGLViewEngine> engine;
    double viewAngle3 = -45.0;
    double viewAngle1 = 0.0;
    double viewAngle2 = -45.0;
    Qx3DTriangle drawingPlane;
    Qx3DTriangle workingPlane;
    bool planeParallelToScreen = false;
    std::unique_ptr<QxDrawingPlaneGridDrawer> gridDrawer;
    int clipMode = 0;
    bool eyeFixed = false;
    double editLightAngle1 = 0.0;
    double editLightAngle2 = -45.0;
    bool showRenderFrame = false;
    std::uint32_t renderFrameColour = 255;
    bool snapOnFigures = true;
    int figureSnapKind = 0;
    bool snapOnPlane = true;
    int gridSnap = 0;
    bool snapOn3DCursor = false;
    int cursorSnapMode = 0;
    bool navigationCursorShown = false;
    std::vector<std::unique_ptr<QxMaterial>> temporaryMaterials;
    bool drawDirectly = true;
    // The client position of the right click that opened the context menu.
    int contextMenuX = 0;
    int contextMenuY = 0;

    explicit Qx3DView(QxViewManagerServices* manager, QWidget* parent = nullptr);
    ~Qx3DView() override;

    // The fields operations set and read (viewManager, the endless drag, the
    // restrictions and steps, viewType) live in QxInteractionView.
    QxCamera& camera() const override;
    bool isShiftDown() const override;
    bool isCtrlDown() const override;
    bool isAltDown() const override;
    void getViewBounds(double& maxX, double& minX, double& maxY, double& minY, double& maxZ,
                       double& minZ) const override;

    // ---- Window, paint, camera set-up, drawing lock, drops (Qx3DView.cpp,
    //      Qx3DViewPaint.cpp, Qx3DViewDrop.cpp) ----
    // Engine and context creation (the window-creation step); called from the
    // first show. False when both initialisations failed; when no thread
    // could be started for drawing, without a message (isEngineShortOfThreads),
    // and the next show or paint tries again.
    bool createEngineContext();
    bool isEngineShortOfThreads() const noexcept { return engineShortOfThreads; }
    void resetCameraForViewType();
    void setTopView();
    void setSideView();
    void setFrontView();
    void set3DViewAngles(double angle1, double angle2, double angle3, bool redraw);
    void setPerspective(bool on, double angleDegrees);
    bool setPerspectiveOn(double angleDegrees);
    void setTextureKind(int kind);
    void setEditLightDirection(double angle1, double angle2);
    Qx3DPoint getEditLightDirection() const;
    // The renderer's convention: a·x + b·y + c·z + d ≤ 0 is kept, no offset.
    bool getClipPlane(double plane[4]) const;
    void setSnapTargets(bool onFigures, bool onPlane, bool on3DCursor, int snapKind, int grid,
                        int cursorMode);
    void setPlaneToUcsXY();
    void setPlaneToUcsYZ();
    void setPlaneToUcsZX();
    const Qx3DTriangle& getDrawingPlane() const override { return drawingPlane; }
    void setDrawingPlane(const Qx3DTriangle& plane) override;
    void lockDrawing();
    void unlockDrawing();
    void beginUpdate();
    void endUpdate();
    void redrawNow() override;
    void changeCamera(const std::function<void(QxCamera&)>& change) override;
    // A frame was asked while another holder kept the drawing lock: the next
    // paint (redraw after the unlock, with or without the flag) draws it.
    bool isFrameOwed() const noexcept { return frameInvalid; }
    // The view manager's scene revision when this view last painted a frame.
    std::uint64_t paintedRevision = 0;
    void getViewMatrix(Qx3DTMatrix& matrix) const;
    void setZoomAndPan(double expandRatio, double panX, double panY);
    // Test hook: the next engine initialisations fail (count of failures).
    void injectInitialisationFailures(int count);

    // ---- Mouse to 3D points and snapping (Qx3DViewPoints.cpp) ----
    bool get3DPointByMouse(Qx3DPoint& point, Qx3DPoint& normal, int& figureIndex, int& partKind,
                           int x, int y) override;

    // ---- Drags to movements and rotations (Qx3DViewMovement.cpp) ----
    void get3DVectorByMouseMove(Qx3DPoint& vector, int dx, int dy,
                                const Qx3DPoint& basePoint) override;
    void get3DRotationByMouseDrag(double& angleX, double& angleY, double& angleZ, int startX,
                                  int startY, int x, int y, int previousX, int previousY,
                                  const Qx3DPoint& pivot) override;
    void get3DRotationByMouseMove(int dx, int dy, int freeDx, int freeDy, double& angleX,
                                  double& angleY, double& angleZ) override;
    bool isCtrlModeActive() const override;
    bool isMoveCtrlModeActive() const;
    bool getMovementAlongDirection(Qx3DPoint& vector, const Qx3DPoint& direction, int dx, int dy,
                                   const Qx3DPoint& basePoint);

    // ---- Navigation (Qx3DViewNavigation.cpp) ----
    void beginNavigation(int x, int y);
    void endNavigation(int x, int y);
    void recordNavigationStart(int x, int y);

    // ---- Overlays, picking and temporary figures (Qx3DViewOverlays.cpp,
    //      Qx3DViewPicking.cpp) ----
    QxRubberBandHandle addRubberBandRect(int x1, int y1, int x2, int y2) override;
    QxRubberBandHandle addRubberBandLine(int x1, int y1, int x2, int y2) override;
    QxRubberBandHandle addRubberBand(const std::vector<std::pair<int, int>>& points) override;
    bool updateRubberBand(int x, int y, QxRubberBandHandle handle) override;
    bool removeRubberBand(QxRubberBandHandle handle) override;
    bool moveRubberBandEnd(int x, int y, QxRubberBandHandle handle) override;
    void addTemporaryPoint(const Qx3DPoint& p, std::uint32_t rgb);
    void addTemporarySegment(const Qx3DPoint& p0, const Qx3DPoint& p1, std::uint32_t rgb);
    void addTemporaryTriangle(const Qx3DPoint& p0, const Qx3DPoint& p1, const Qx3DPoint& p2,
                              std::uint32_t rgb);
    void clearTemporaryFigures();
    void clearTemporaryDrawers();
    void redrawTemporaryFigures();
    void redrawFigures(const std::vector<QxDrawer*>& drawers);
    void redrawMovingFigures(const std::vector<QxDrawer*>& drawers, const std::vector<int>& parts);
    void redrawHighlightedDrawers(const std::vector<QxDrawer*>& drawers);
    void uploadTextureRect(QxTexture* texture, int x, int y, int width, int height,
                           const std::uint8_t* rgb, bool skip);
    bool pickFigures(std::vector<std::int32_t>& names, int width, int height, bool byDepth, int x,
                     int y) override;
    bool pickFigureParts(std::vector<std::int32_t>& names, int width, int height, bool byDepth,
                         int x, int y) override;
    bool pickControlPoints(std::vector<std::int32_t>& names, int width, int height, int x,
                           int y) override;
    // Polygon of pixel points, closed from the last point back to the first.
    std::vector<int> pickFiguresInPolygon(const std::vector<QPoint>& polygon,
                                          const std::vector<int>& candidates);
    // location: 2 on a vertex, 1 on an edge, 0 strictly inside or outside.
    static bool isPointInPolygon(double x, double y, const std::vector<QPoint>& polygon,
                                 int& location);

    // The widget itself, for the extension interface.
    void* widgetHandle() override { return static_cast<QWidget*>(this); }

    // ---- Members added by each owner below their own heading ----
    // ---- Paint and window state (A) ----
    // Marks the picture stale and schedules a paint that draws a new frame
    // (a paint that only shows the last presented picture draws none).
    void invalidateFrame();
    // The mouse capture: a grab of the mouse by this view. Releasing it (and
    // losing it to another window or a popup) reports the capture lost.
    void captureMouse() override;
    void releaseMouseCapture() override;
    bool hasMouseCapture() const noexcept override { return mouseCaptured; }
    // The capture-lost routing: ends navigation, otherwise tells the current
    // mouse operation.
    void handleCaptureLost();
    // The window deactivated or a popup opened during a capture.
    void loseCapture();
    // The rendered image's frame inside a client area: margins left, top,
    // right, bottom (right and bottom are the last pixels inside).
    static void getRenderFrameMargins(int clientWidth, int clientHeight, int imageWidth,
                                      int imageHeight, int margins[4]);
    // The status-bar coordinate texts of the drawing-plane point under (x, y).
    void showStatusCoordinates(int x, int y);
    // The current mouse operation, or null.
    class QxInteractionHandler* currentHandler() const;
    // Any button press: the keyboard focus, and this view made the active one.
    void activateForPress();
    // The cursor of a navigation drag, else the current operation's.
    void updateViewCursor() override;
    // Client size in device pixels.
    int clientWidth() const override;
    int clientHeight() const override;

    bool painting = false;
    bool frameInvalid = true;
    bool mouseCaptured = false;
    bool engineInitialiseAttempted = false;
    bool engineShortOfThreads = false;
    bool engineRestartPosted = false;
    int injectedInitialisationFailures = 0;
    // The picture a frozen view shows (the one presented before beginUpdate).
    QImage frozenImage;
    // ---- Mapping state (B) ----
    // This view's camera, client size, current user system, step keys and
    // restrictions gathered for one mapping call.
    QxMouseMapping makeMouseMapping() const;
    // ---- Options (J, Qx3DViewOptions.cpp) ----
    // Placement references ("PositionByMouse"): figure (snapOnFigures,
    // figureSnapKind), drawing plane (snapOnPlane, gridSnap), 3D cursor
    // (snapOn3DCursor, cursorSnapMode). At least one stays on; the cursor
    // excludes the other two.
    void setPositionByFigure(bool on, int mode);
    void setPositionByDrawingPlane(bool on, int mode);
    void setPositionByCursor(bool on, int mode);
    // The drawing plane's grid shown in this view ("DrawDrawingPlane").
    void setDrawingPlaneShown(bool on);
    bool isDrawingPlaneShown() const override { return drawingPlaneShown; }
    bool snapsOntoFigures() const override { return snapOnFigures; }
    QxPointInputSettings pointInputSettings() const override;
    void setPointInputSettings(const QxPointInputSettings& settings) override;
    bool snapToDrawingPlaneGrid(Qx3DPoint& point) const override;
    bool nearestDrawingPlaneGridNode(Qx3DPoint& point) const override;
    // Grid spacing (a negative one ignored) and line count.
    void setGrid(double spacing, int lineCount);
    double getGridSpacing() const;
    int getGridLineCount() const;
    bool drawingPlaneShown = true;
    // ---- Navigation state (C) ----
    // Entry points for the event routing (Qx3DView.cpp); pixels are device
    // pixels of the client area.
    // A move while `navigating` (wrapping, sphere radius, turn, roll or pan).
    void navigationMove(int x, int y);
    // The wheel: delta as angleDelta().y() (120 a notch) at client (x, y).
    void navigationWheel(int delta, int x, int y);
    // A move while not navigating: the axis indicator's hover colours.
    void updateIndicatorHover(int x, int y);
    // A left press while not navigating: true when the axis indicator took it
    // (the press then goes no further).
    bool indicatorClick(int x, int y);
    // The capture lost while `navigating`: ends the drag, abandons a sphere zoom.
    void onNavigationCaptureLost();
    // While navigating, other buttons and Ctrl/Shift switch panning on and off,
    // re-recording the start at (x, y).
    void setNavigationPanning(bool on, int x, int y);
    // After a move while `wrapCursor`: the global cursor position (logical
    // screen coordinates) is wrapped at the edges of the screen holding it.
    void wrapNavigationCursor(const QPoint& globalPosition);

    bool navigating = false;
    bool panning = false;
    bool rolling = false;
    // The next Alt release is eaten (see QxAltReleaseFilter).
    bool swallowAltUp = false;
    bool sphereZooming = false;
    Qx3DPoint sphereCentre{0, 0, 0};
    std::unique_ptr<QxZoomSphereDrawer> sphereOverlay;
    std::uint8_t indicatorHover = 0;
    struct NavigationStart {
        int x = 0;
        int y = 0;
        double angle1 = 0.0;
        double angle2 = 0.0;
        double angle3 = 0.0;
        double panX = 0.0;
        double panY = 0.0;
        double box[6] = {0, 0, 0, 0, 0, 0}; // max x, y, z, min x, y, z
    } navigationStart;

protected:
    // Event handlers (A routes them; navigation bodies are C's).
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The spacing of the drawing plane's grid (its drawer's, or the default).
    double gridSpacing() const;
};

// Starts a new instance of this program with one argument per file, each made
// absolute; no shell, no quoting. Runs the program's pre-launch hook first
// (the program writes its settings there). When the start fails, shows
// "このソフトウェアの新しいプロセスが開始できませんでした。" and returns false.
bool openFilesInNewProcess(const std::vector<std::string>& paths);
// The pre-launch hook; the program installs it at start-up.
using QxNewProcessPreLaunchHook = void (*)();
void setNewProcessPreLaunchHook(QxNewProcessPreLaunchHook hook);
// The installed pre-launch hook (null when none).
QxNewProcessPreLaunchHook newProcessPreLaunchHook();
// Tests point the started program elsewhere (empty: this executable).
void setNewProcessProgramForTests(const std::string& program);
// What starts the process: the program path and the argument list; true when
// it started. Tests replace the start itself (an empty starter restores the
// detached process start); returns the previous starter.
using QxNewProcessStarter =
    std::function<bool(const QString& program, const QStringList& arguments)>;
QxNewProcessStarter setNewProcessStarterForTests(QxNewProcessStarter starter);
