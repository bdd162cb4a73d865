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

#include <QWidget>

#include <cstdint>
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
class QPoint;

// Handle of a rubber band shown in a view; null when none.
using QxRubberBandHandle = const void*;

class Qx3DView : public QWidget {
    Q_OBJECT
public:
    // ---- Fields (initial values as the view starts) ----
    QxViewManagerServices* viewManager = nullptr;
    std::vector<std::unique_ptr<QxModelFigure>> temporaryFigures;
    bool transparencyShown = true;
    int textureKind = 0;
    bool frozen = false;
    bool wrapCursor = false;
    int wrapCountX = 0;
    int wrapCountY = 0;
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
    int moveRestriction = 16;
    Qx3DPoint specifiedDirection{0, 0, 0};
    Qx3DPoint specifiedPoint{0, 0, 0};
    Qx3DSegment specifiedAxis;
    double moveStep = 10.0;
    bool moveStepInverted = false;
    int rotationRestriction = 15;
    Qx3DPoint specifiedRotationAxis{0, 0, 100};
    double rotationStep = 30.0;
    bool rotationStepInverted = false;
    int viewType = 6;
    bool navigationCursorShown = false;
    std::vector<std::unique_ptr<QxMaterial>> temporaryMaterials;
    bool drawDirectly = true;
    // The client position of the right click that opened the context menu.
    int contextMenuX = 0;
    int contextMenuY = 0;

    explicit Qx3DView(QxViewManagerServices* manager, QWidget* parent = nullptr);
    ~Qx3DView() override;

    QxCamera& camera() const;

    // ---- Window, paint, camera set-up, drawing lock, drops (Qx3DView.cpp,
    //      Qx3DViewPaint.cpp, Qx3DViewDrop.cpp) ----
    // Engine and context creation (the window-creation step); called from the
    // first show. False when both initialisations failed.
    bool createEngineContext();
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
    const Qx3DTriangle& getDrawingPlane() const { return drawingPlane; }
    void setDrawingPlane(const Qx3DTriangle& plane);
    void lockDrawing();
    void unlockDrawing();
    void beginUpdate();
    void endUpdate();
    void redrawNow();
    void getViewMatrix(Qx3DTMatrix& matrix) const;
    void setZoomAndPan(double expandRatio, double panX, double panY);
    // Test hook: the next engine initialisations fail (count of failures).
    void injectInitialisationFailures(int count);

    // ---- Mouse to 3D points and snapping (Qx3DViewPoints.cpp) ----
    bool get3DPointByMouse(Qx3DPoint& point, Qx3DPoint& normal, int& figureIndex, int& partKind,
                           int x, int y);

    // ---- Drags to movements and rotations (Qx3DViewMovement.cpp) ----
    void get3DVectorByMouseMove(Qx3DPoint& vector, int dx, int dy, const Qx3DPoint& basePoint);
    void get3DRotationByMouseDrag(double& angleX, double& angleY, double& angleZ, int startX,
                                  int startY, int x, int y, int previousX, int previousY,
                                  const Qx3DPoint& pivot);
    void get3DRotationByMouseMove(int dx, int dy, int freeDx, int freeDy, double& angleX,
                                  double& angleY, double& angleZ);
    bool isCtrlModeActive() const;
    bool isMoveCtrlModeActive() const;
    bool getMovementAlongDirection(Qx3DPoint& vector, const Qx3DPoint& direction, int dx, int dy,
                                   const Qx3DPoint& basePoint);

    // ---- Navigation (Qx3DViewNavigation.cpp) ----
    void beginNavigation(int x, int y);
    void endNavigation(int x, int y);
    void recordNavigationStart(int x, int y);

    // ---- Overlays, picking and temporary figures (Qx3DViewOverlays.cpp,
    //      Qx3DViewPicking.cpp) ----
    QxRubberBandHandle addRubberBandRect(int x1, int y1, int x2, int y2);
    QxRubberBandHandle addRubberBandLine(int x1, int y1, int x2, int y2);
    bool updateRubberBand(int x, int y, QxRubberBandHandle handle);
    bool removeRubberBand(QxRubberBandHandle handle);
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
                     int y);
    bool pickFigureParts(std::vector<std::int32_t>& names, int width, int height, bool byDepth,
                         int x, int y);
    bool pickControlPoints(std::vector<std::int32_t>& names, int width, int height, int x, int y);
    // Polygon of pixel points, closed from the last point back to the first.
    std::vector<int> pickFiguresInPolygon(const std::vector<QPoint>& polygon,
                                          const std::vector<int>& candidates);
    // location: 2 on a vertex, 1 on an edge, 0 strictly inside or outside.
    static bool isPointInPolygon(double x, double y, const std::vector<QPoint>& polygon,
                                 int& location);

    // ---- Members added by each owner below their own heading ----
    // ---- Paint and window state (A) ----
    // ---- Mapping state (B) ----
    // ---- Navigation state (C) ----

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
};

// Starts a new instance of this program with one argument per file, each made
// absolute; no shell, no quoting. Runs the program's pre-launch hook first
// (the program writes its settings there). False when it could not start.
bool openFilesInNewProcess(const std::vector<std::string>& paths);
// The pre-launch hook; the program installs it at start-up.
void setNewProcessPreLaunchHook(void (*hook)());
// Tests point the started program elsewhere (empty: this executable).
void setNewProcessProgramForTests(const std::string& program);
