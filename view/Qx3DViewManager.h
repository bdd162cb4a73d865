#pragma once
// The document's only view: hosts the four editing views in four layouts,
// holds the counted drawing lock over their drawing threads, rebuilds their
// draw lists, carries the view-wide display settings and drawers, owns the
// one current mouse operation and answers exact picks on the figures.
//
// The member groups below are implemented in the .cpp files named in their
// headings; each group's owner adds its own fields and helpers inside its
// group.

#include "document/QxAnimationSettings.h"
#include "document/QxRenderSettings.h"
#include "document/QxViewManagerServices.h"
#include "geometry/Qx3DPoint.h"
#include "interaction/QxInteractionFactories.h"
#include "render/window/QxRenderViewSource.h"
#include "view/QxToolWindows.h"

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMy3DViewDoc;
class Qx3DView;
class QxCameraFrame;
class QxCameraFrameView;
class QxCommandRegistry;
struct QxCommandState;
class QxCoordinateAxesDrawer;
class Qx3DCursorDrawer;
class QxDrawer;
class QxInteractionHandler;
class QxRenderWnd;
class QxModelFigure;
class QxTexture;
class QEventLoop;
class QMenu;

// The view state a view starts with (and returns to for layout changes).
struct QxInitialViewState {
    int viewType = 6;
    double zoom = 1.0;
    double angles[3] = {0, 0, 0};
    // Minimum x, y, z, then maximum x, y, z.
    double box[6] = {0, 0, 0, 100, 100, 100};
};

class Qx3DViewManager : public QWidget, public QxViewManagerServices, public QxRenderViewSource {
    Q_OBJECT
public:
    explicit Qx3DViewManager(CMy3DViewDoc* document, QWidget* parent = nullptr);
    ~Qx3DViewManager() override;

    // ==== Construction, views, companion windows (Qx3DViewManager.cpp) ====
    void createViews();
    void applyInitialViewState(int index);
    void setMaxCameraWindows(int n);
    bool isFramePaneVisible(int n) const;
    bool placeFramePane(int n, int width, int height);
    CMy3DViewDoc* document() override { return doc; }
    Qx3DView* getMainView() override;
    Qx3DView* getActiveView() override;
    void setActiveView(Qx3DView* view) override;
    std::vector<Qx3DView*> getEditingViews() override;
    const std::vector<std::unique_ptr<Qx3DView>>& views() const { return viewList; }
    QxToolWindows& toolWindows() { return tools; }
    // Companion windows (null references answer as "not shown").
    int selectedMaterialListIndex() const override;
    QxMaterial* materialInEditor() const override;
    void showMaterialInEditor(QxMaterial* material) override;
    void refreshMaterialEditor() override;
    void refreshMaterialPreviews() override;
    void notifyAnimationPositionChanged() override;
    void clearAnimationWindow() override;
    void clearRenderObjects() override;
    QxAnimationWindowServices* getAnimationWindow() override;
    QxRenderSettings& renderSettings() override { return renderSettingsValue; }
    QxAnimationSettings& animationSettings() override { return animationSettingsValue; }
    void fitMiniCameraWindows() override;
    void postNewDocumentCommand() override;
    void postCommand(int commandId) override;
    void moveAnimationCameraToCurrentFrame() override;
    // Status-bar sinks; the main frame installs them.
    std::function<void(const std::u16string&, const std::u16string&, const std::u16string&)>
        coordinateSink;
    std::function<void(const std::u16string&)> statusTextSink;
    std::function<void(int)> commandPoster;
    // Runs a chosen command the way the main window's menus do (selection
    // wait, render block, history); without it menu 173 runs the registry's
    // handler directly.
    std::function<void(int)> commandDispatcher;
    // Rewrites items of menu 173 before it shows (the repeat item names the
    // command it repeats); the main frame installs it.
    std::function<void(QMenu&)> contextMenuShown;
    // Told at the end of every long change (an open, an import, a drop: the
    // update brackets), which may change what the commands may do.
    std::function<void()> longChangeEnded;
    // The frame's panes: whether pane n is shown; place pane n's floating
    // frame for a content of this size (false when it is not floating).
    std::function<bool(int)> framePaneVisibility;
    std::function<bool(int, int, int)> framePanePlacement;
    // ---- Tool-window commands (Qx3DViewManagerToolWindowCommands.cpp) ----
    // The frame's panes: show or hide pane n (laid out later, not
    // activated); give pane n's content the keyboard focus.
    std::function<void(int, bool)> framePaneShow;
    std::function<void(int)> framePaneFocus;
    // Whether the document allows texture editing now (not while 3D painting
    // runs); empty: allowed.
    std::function<bool()> textureEditingAllowed;
    // Told after every view was asked to upload the texture again (the 2D
    // paint frame repaints after an undo of its pixels).
    std::function<void(QxTexture*)> textureInvalidated;
    // Hides a shown pane (stopping the animation window's playback first) or
    // brings a hidden one up to date and shows it; the pane gets the focus.
    void toggleToolWindowPane(int pane);
    // Shows a hidden render window, hides a shown one; nothing without one.
    void toggleRenderWindow();
    void registerToolWindowCommands(QxCommandRegistry& registry);
    // The frame's camera panes, one per camera window in the same order: a
    // copy of the list, emptying it, and appending one pane back. Lowering
    // the maximum of camera windows keeps the first panes through them.
    std::function<std::vector<QWidget*>()> cameraPanesSource;
    std::function<void()> cameraPanesClear;
    std::function<void(QWidget*)> cameraPaneAppend;
    // Makes the floating camera pane of number n (appended to the frame's
    // list, not shown yet); puts a camera window into a pane and fits the
    // pane around it.
    std::function<QWidget*(int)> cameraPaneMaker;
    std::function<void(QWidget*, QWidget*)> cameraPaneContent;
    // ---- The render window (Qx3DViewManagerRenderWindow.cpp) ----
    // The render window's core and its window on screen (which implements
    // QxRenderWindow and becomes toolWindows().render). The manager owns the
    // window and deletes it first when it goes; the window's destruction
    // calls releaseRenderWindow.
    void setRenderWindow(QxRenderWnd* core, std::unique_ptr<QWidget> window,
                         QxRenderWindow* windowInterface);
    void releaseRenderWindow();
    QxRenderWnd* renderWindow() const { return renderWnd; }
    void setRenderImageSize(int width, int height) override;
    void holdRenderImage() noexcept override;
    void restoreRenderImage() noexcept override;
    void releaseRenderImage() noexcept override;
    // QxRenderViewSource: what a render takes from the editing views.
    QxCamera* mainCamera() override;
    int cameraFrameCount() const override;
    QxCamera* cameraFrameCamera(int index) override;
    void clientSize(int& width, int& height) const override;
    bool getSectionPlane(double plane[4]) const override;
    Qx3DPoint editLightDirection() const override;
    bool isBackgroundImageFitted() const override;
    bool isBackgroundImageInterpolated() const override;
    QxFigureViewServices* figureViews() override { return this; }
    // ---- Camera windows (Qx3DViewManagerCameraWindows.cpp) ----
    static constexpr int showMini3DViewCommand = 33187;
    // 33187: shows a hidden camera pane, toggles the single window, or makes
    // a new window in a new floating pane.
    void OnShowMini3DView();
    QxCommandState OnUpdateShowMini3DView() const;
    void registerCameraWindowCommand(QxCommandRegistry& registry);
    // A camera window in every pane the frame restored (createViews).
    void createCameraWindowsInPanes();
    // A new window inside `pane`: the main view's display settings and
    // camera, appended to the list.
    QxCameraFrame* makeCameraWindow(QWidget* pane);
    // Takes away a camera pane that memory ran out in the making of (out of
    // every list already): see Qx3DViewManagerCameraWindows.cpp.
    void discardCameraPane(QWidget* pane) noexcept;
    // The views of the camera windows in list order; visibleOnly skips the
    // hidden ones.
    std::vector<QxCameraFrameView*> cameraViews(bool visibleOnly = false) const;
    void showMouseCoordinates(const std::u16string& x, const std::u16string& y,
                              const std::u16string& z) override;
    // ---- Layouts and splitter (Qx3DViewManagerLayout.cpp) ----
    void setViewLayout(int code);
    int getViewLayout() const { return layout; }
    QRect getPaneRect(int index) const;
    void relayoutViews();
    void resizeViews();
    Qx3DView* findViewAt(int x, int y) const;
    void onToggleFourViews();

    // ==== Drawing lock and redraw (Qx3DViewManagerLock.cpp) ====
    void lockDrawing() override;
    void unlockDrawing() override;
    void waitForDrawingThreads() override;
    void waitForDrawingIdle();
    void beginUpdate() override;
    void endUpdate() override;
    void redraw(bool onlyThreaded) override;
    void redrawFigures(const std::vector<QxModelFigure*>& figures,
                       const std::vector<QxDrawer*>& drawers, bool notify);
    void redrawMovingFigures(const std::vector<QxModelFigure*>& figures,
                             const std::vector<QxDrawer*>& drawers, bool notify);
    // The drawer-list forms operations use: every view repainted, the
    // current operation told.
    void redrawFigures(const std::vector<QxDrawer*>& drawers) override;
    void waitForDrawingFrames() override { waitForDrawingIdle(); }
    void redrawMovingFigures(const std::vector<QxDrawer*>& drawers) override;
    int drawingLockCount() const { return lockCount.load(); }
    void scheduleRedraw() override;
    std::uint64_t sceneRevision() const override { return sceneRevisionValue.load(); }

    // ==== Draw lists and view ranges (Qx3DViewManagerDrawLists.cpp) ====
    void rebuildDrawLists();
    void rebuildTextureLists();
    void clearDrawingEngines() override;
    void fitToBox(const double box[6]) override;
    void fitAroundPoint(const Qx3DPoint& point);
    void setGazePoint(const Qx3DPoint& point) override { fitAroundPoint(point); }
    void fit() override;
    // 32786: zoom 1 and no pan in every editing view, then all redrawn; the
    // document's flags stay (Qx3DViewManagerNavigationCommands.cpp).
    void resetZoomAndPan();
    void setViewRangeByBox(const double box[6]) override;
    void resetViewRanges(bool miniCamerasOnly) override;
    void refreshTextures() override;
    void refreshGroupAndAnimationWindows() override;
    void refreshMaterialWindows() override;
    void refreshCoordinateSystemList() override;
    void refreshScene() override;
    void syncMaterialWindowsWithSelection();

    // ==== Display settings, drawers, 3D cursor (Qx3DViewManagerDisplay.cpp,
    //      Qx3DViewManagerDrawers.cpp) ====
    void set3DViewAngles(double a1, double a2, double a3, bool redraw) override;
    void getEditLight(float& angle1, float& angle2, bool& headlight) const override;
    void setEditLight(float angle1, float angle2, bool headlight) override;
    QxImageBuffer captureMainView() override;
    void invalidateTexture(QxTexture* texture) override;
    void updateBackgroundImage() override;
    void updateSkySphereImage() override;
    int getMainViewTextureType() const override;
    void get3DCursor(double centre[3], double angles[3], double size[3]) const override;
    void set3DCursor(const double centre[3], const double angles[3]) override;
    void set3DCursorSize(const double size[3]) override;
    bool get3DCursorFrame(Qx3DPoint& origin, Qx3DPoint axes[3]) const override;
    bool getRotationFrame(Qx3DTMatrix& frame) const override;
    int getRotateEyeDirection() const override { return eyeRotationMode; }
    void addTemporaryDrawer(QxDrawer* drawer) override;
    void removeTemporaryDrawer(QxDrawer* drawer) override;
    void setDrawAllAtOnce(bool on);

    // ==== Current mouse operation, default operation, commands
    //      (Qx3DViewManagerInteraction.cpp, QxDefaultInteractionHandler.cpp) ====
    QxInteractionHandler* currentInteractionHandler() override;
    void setInteractionHandler(int mode) override;
    void resetToDefaultInteraction() override;
    void resetInteractionUnlessPersistent() override;
    void installDefaultInteraction() override;
    bool startInteraction(int mode,
                          std::function<std::unique_ptr<QxInteractionHandler>()> make) override;
    bool replaceInteraction(int mode,
                            std::function<std::unique_ptr<QxInteractionHandler>()> make) override;
    std::vector<QxInteractionView*> getInteractionViews() override;
    QxInteractionView* getMainInteractionView() override;
    void enableCommand(int commandId, bool enable) override;
    void setStatusMessage(const std::u16string& text) override;
    void optionWindowOrigin(int& x, int& y) override;
    int currentInteractionMode() const override { return modeNumber; }
    int secondaryInteractionMode() const { return secondaryModeNumber; }
    bool isPersistentInteractionMode(int mode) const override;
    bool requireSelectionBeforeCommand(int commandId) override;
    void showInteractionHelp() override;
    void refreshHandlerOptionDialog() override;
    void notifyGroupsChanged(const std::vector<QxGroupNode*>& nodes) override;
    QxCommandRegistry& commands();
    // Installs a new current operation (ownership taken) for `mode`.
    void installInteractionHandler(std::unique_ptr<QxInteractionHandler> handler, int mode);

    // ==== Picking (Qx3DViewManagerPicking.cpp; exact tests in QxFigurePicking.cpp) ====
    bool pickPointOnFigures(const Qx3DSegment& ray, Qx3DPoint& point, Qx3DPoint& normal,
                            int& figureIndex, int& partKind, int x, int y, Qx3DView& view,
                            int snapKind) override;

    // ==== Coordinate systems and eye positions (Qx3DViewManagerUcs.cpp) ====
    void saveViewToCoordinateSystem(QxUserCoordinateSystem& system) override;
    void orientViewsToCoordinateSystem(const QxUserCoordinateSystem& system) override;
    void restoreViewFromCoordinateSystem(QxUserCoordinateSystem& system) override;
    void selectCoordinateSystemListEntry(int index) override;
    void applyViewpointToMainCamera(const QxViewpoint& viewpoint) override;
    void refreshEyePositionList() override;
    bool isGroupListWindowShown() const override;
    std::vector<QxGroupNode*> groupListExpandedNodes() const override;
    void setGroupListWindowShown(bool shown) override;
    void rebuildGroupListWindow() override;
    void selectGroupListNode(QxGroupNode* node, bool select, bool withDescendants) override;
    void clearGroupListSelection() override;
    std::vector<QxGroupNode*> groupListSelectedNodes() const override;

    // ==== Selection commands (Qx3DViewManagerSelection.cpp) ====
    // Registers the selection commands of "編集(&E) > 図形の選択(&S)".
    void registerSelectionCommands(QxCommandRegistry& registry);
    void deselectAll();            // 32790
    void selectAll();              // 32794
    void deselectOrSelectAll();    // 33737
    void invertSelection();        // 32860
    void clearAllPartSelections(); // 33018
    // Enabled while the visible total of the last recount is not 0 (also
    // serves commands of other menus).
    QxCommandState visibleFiguresUpdateRule() const;

    // ==== Attributes from the context menu (Qx3DViewManagerAttributes.cpp) ====
    // Registers 32858 "属性...".
    void registerAttributeCommand(QxCommandRegistry& registry);
    // 32858: the attribute dialogs of the figure under the context menu's
    // point in the active view, or of the selection; the selection is the
    // same afterwards.
    void editAttributesAtContextPoint();

    // ---- Fields ----
    CMy3DViewDoc* doc = nullptr;
    int maxCameraWindows = 1;
    // A discarded camera pane not yet given to the event loop.
    QWidget* waitingCameraPane = nullptr;
    QxToolWindows tools;
    int modeNumber = 0;
    int secondaryModeNumber = 0;
    std::unique_ptr<QxInteractionHandler> currentOperation;
    bool drawAllAtOnce = true;
    bool fitPending = false;
    double fitBox[6] = {20, 20, 20, -20, -20, -20};
    // Read by drawing threads through getMainView (the displayed texture kind).
    std::atomic<int> layout{0};
    std::vector<std::unique_ptr<Qx3DView>> viewList;
    Qx3DView* activeView = nullptr;
    std::array<QxInitialViewState, 4> initialViewStates;
    float splitRatios[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    bool waitingForSelection = false;
    int selectionWaitResult = 0;
    bool materialListFollowsSelection = true;
    bool textureListFollowsSelection = true;
    std::unique_ptr<QxCoordinateAxesDrawer> axesDrawer;
    bool showAxes = true;
    std::unique_ptr<Qx3DCursorDrawer> cursorDrawer;
    bool show3DCursor = true;
    bool rotationFrameValid = false;
    Qx3DPoint rotationFrame[4];
    int eyeRotationMode = 0;
    std::atomic<int> lockCount{0};
    std::atomic<std::uint64_t> sceneRevisionValue{0};
    std::atomic<bool> scheduledRedrawPosted{false};
    // Posts the queued catch-up of scheduleRedraw (allocates).
    void postScheduledRedraw();
    QxRenderSettings renderSettingsValue;
    QxAnimationSettings animationSettingsValue;
    // ---- Fields added by each group's owner below their own heading ----
    // ---- Display state for the extension interface (Qx3DViewManagerApiState.cpp) ----
    bool isAxisVisible() const override { return showAxes; }
    void setAxisVisible(bool visible) override;
    void getViewBackgroundColour(float rgb[3]) const override;
    void setViewBackgroundColour(float red, float green, float blue) override;
    bool isTextureDrawingOn() const override { return textureDrawing; }
    void setViewsTextureType(int kind) override { setDrawingTextureType(kind); }
    bool isFaceWireFrameOn() const override { return isWireFrameDrawing(); }
    void setFaceWireFrame(bool on) override;
    bool isRenderingAreaShown() const override;
    void setRenderingAreaShown(bool shown) override;
    bool setMainViewPerspective(bool on, double angleDegrees) override;
    void repaintMainView() override;
    void setMainViewDrawingPlaneShown(bool shown) override;
    double getMainViewGridSpacing() const override;
    int getMainViewGridLineCount() const override;
    void setEveryViewGrid(double spacing, int lineCount) override;
    int getMainViewClipMode() const override;
    void setMainViewClipMode(int mode) override;
    // ---- (E) construction and layout ----
    // The mini camera windows, oldest first; every "then each camera window"
    // visit runs over this list. Each sits in its pane; the manager deletes
    // the windows still listed when it goes (their threads draw its figures).
    std::vector<QxCameraFrame*> cameraWindows;
    // ---- (R) the render window ----
    QxRenderWnd* renderWnd = nullptr;
    std::unique_ptr<QWidget> renderWindowOwner;
    // Splitter kind under a client point: 0 none, 1 the vertical bar, 2 the
    // horizontal bar, 3 their crossing (four views only).
    int hitTestSplitter(const QPoint& point) const;
    // Shows the drag tracker of `kind` at a client point (moving it there);
    // removeSplitterTracker hides it again without a trace.
    void drawSplitterTracker(int kind, const QPoint& point);
    void removeSplitterTracker();
    // The mouse grab of a splitter drag was lost: the drag ends unchanged.
    void onSplitterCaptureLost();
    // Point clamped to 4 … W − 3 and 4 … H − 3.
    QPoint clampSplitterPoint(const QPoint& point) const;
    int splitterDrag = 0;
    QPoint splitterPoint;
    bool fourViewsToggled = false;
    std::unique_ptr<QWidget> splitterTrackers[2];
    // ---- (G) lock, draw lists, display ----
    // Makes axesDrawer and cursorDrawer (the constructor calls it).
    void createDisplayDrawers();
    // Flag handlers of a view's paint (refreshTextures, refreshScene and
    // refreshCoordinateSystemList run these).
    void refreshUcsList();
    void markGroupSelected(QxGroupNode* node, bool selected);
    void clearGroupSelectionMarks();
    // Display settings: every editing view (and, where noted in the bodies,
    // every camera window).
    void setTextureDrawing(bool on) override;
    void setTransparencyDrawing(bool on);
    void showSelectionInAllViews();
    void setDrawBackFaces(bool on);
    bool isWireFrameDrawing() const;
    void setWireFrameDrawing(bool on);
    void setFigureDirectionDrawing(bool on);
    void setBackgroundImageDrawing(bool on);
    void setBackgroundImageFit(bool on);
    void setBackgroundColor(float red, float green, float blue);
    // n below 1 is ignored.
    void setDrawingNumberAtOnce(int n);
    // Colours are packed RGB, red in the low byte.
    void setSelectionColor(std::uint32_t rgb);
    void setPartSelectionColor(std::uint32_t rgb);
    void setControlPointColor(std::uint32_t rgb);
    void resetSelectedControlPointColor();
    void setFigureFrameColor(std::uint32_t rgb);
    void setControlPointSize(unsigned int size);
    // Temporary figures and drawers of every editing view.
    void addTemporaryPoint(const Qx3DPoint& p, std::uint32_t rgb) override;
    void addTemporarySegment(const Qx3DPoint& p0, const Qx3DPoint& p1,
                             std::uint32_t rgb) override;
    void addTemporaryTriangle(const Qx3DPoint& p0, const Qx3DPoint& p1, const Qx3DPoint& p2,
                              std::uint32_t rgb) override;
    void removeLastTemporaryFigure() override;
    void clearTemporaryFigures() override;
    void redrawTemporaryFigures() override;
    void setTemporaryDrawers(const std::vector<QxDrawer*>& drawers);
    void clearTemporaryDrawers() override;
    void deleteTemporaryDrawers() override;
    void addHandleDrawer(QxDrawer* drawer) override;
    void clearHandleDrawers() override;
    void addOverlayDrawer(QxDrawer* drawer) override;
    void drawOverlaysNow() override;
    void clearOverlayDrawers() override;
    // Repaints every view after these drawers changed (a selection change).
    void redrawDrawers(const std::vector<QxDrawer*>& drawers);
    // Every engine empties its figure, part, temporary, handle and aid lists.
    void clearAllDrawers();
    // 3D painting: replaces (x, y, width, height) of the texture's level 0 with
    // BGRA pixels in every view; nothing is uploaded when the texture's image
    // no longer has the uploaded size, or when skip is set. False when some
    // view with a context did not take the pixels.
    bool updateTextureRegion(QxTexture* texture, int x, int y, int width, int height,
                             const std::uint8_t* pixels, bool skip) override;
    void setDraw3DCursor(bool show) override;
    bool is3DCursorVisible() const override { return show3DCursor; }
    void setRotationFrameFromCursor() override;
    void clearRotationFrame() override { rotationFrameValid = false; }
    // The 3D cursor's placement in the current coordinate system: centre,
    // angles in degrees, sizes.
    void getInitialPrimitivePlacement(double centre[3], double angles[3],
                                      double size[3]) const override;
    // The main view's metaball-surface display ("ImplicitSurface" "show").
    bool showMetaSurface = true;
    // Texture display of the views ("DrawTexture"), handed to the figures'
    // drawers at every rebuild.
    bool textureDrawing = true;
    // Whether the editing light turns with the view (the main engine's headlight).
    bool editHeadlight = true;
    // Seeded engine of the shuffles of progressive drawing.
    std::uint32_t shuffleSeed = 5489u;
    // ---- (F) interaction and commands ----
    using QxInteractionFactory = ::QxInteractionFactory;
    // The operation a resumable mode creates when it is resumed (the shared
    // table of interaction/QxInteractionFactories.h). False (nothing stored)
    // for mode 0, whose default operation is built in, and for modes that are
    // not resumable.
    static bool registerInteractionFactory(int mode, QxInteractionFactory factory);
    // Main-window bridges the frame installs: enabling a command, and whether
    // desktop composition runs (option windows then open 5 pixels further in).
    std::function<void(int, bool)> commandEnabler;
    std::function<bool()> desktopComposition;
    // The operation of the secondary mode number, after the mode's side
    // effect; null for a mode without an operation (or none registered).
    std::unique_ptr<QxInteractionHandler> createHandlerForMode();
    void notifyJointsChanged(const std::vector<QxGroupNode*>& nodes);
    // What a command accepts (document/QxCommandSelectionRequest.h).
    using SelectionRequest = QxCommandSelectionRequest;
    bool gatherCommandTargets(std::vector<int>& out, const SelectionRequest& request);
    bool requireSelectionBeforeCommand(std::vector<int>& out, const SelectionRequest& request,
                                       int commandId) override;
    // The selection operation of the wait (mode 87); its OK, Cancel and
    // destructor answer through OnSelectionWaitEnded with 0, 1 and 2.
    using QxSelectionOperationFactory = std::function<std::unique_ptr<QxInteractionHandler>(
        Qx3DViewManager&, const SelectionRequest&)>;
    static void registerSelectionOperationFactory(QxSelectionOperationFactory factory);
    // Ends the selection wait with a result (0 OK, 1 Cancel, 2 ended without
    // an answer). The main frame calls it with 1 for a command arriving
    // during the wait, then posts that command again.
    int OnSelectionWaitEnded(int result);
    // Menu 173 at a client point (device pixels) of a view; its choice runs
    // through the command registry. The menu is built afresh each time.
    void showContextMenu(Qx3DView& view, int x, int y);
    std::unique_ptr<QMenu> buildContextMenu(QWidget* parent);
    // Filled by the first commands() call with the commands of the mouse
    // operations; the main frame adds the rest.
    std::shared_ptr<QxCommandRegistry> commandRegistry;
    QEventLoop* selectionWaitLoop = nullptr;
    // ---- (H) picking ----
    // ---- (D) coordinate systems and eye positions ----
    // ---- (I) selection ----
    // ---- (J) options (Qx3DViewManagerOptions.cpp) ----
    // The drawing plane of every editing view shown or hidden
    // ("DrawDrawingPlane"); the document's scene-changed flag set so the next
    // rebuild registers the grids anew. The callers redraw.
    void setDrawingPlaneDrawing(bool on) override;
    // The main view's drawing-plane display.
    bool isDrawingPlaneDrawing() const;
    // ---- (K) view picture, information, measurement, visibility and display
    //      commands (Qx3DViewManagerInfoCommands.cpp, Qx3DViewManagerDisplayCommands.cpp) ----
    void registerViewInfoCommands(QxCommandRegistry& registry);
    void registerDisplayCommands(QxCommandRegistry& registry);
    // The displayed texture kind (0..6) of every editing view; other kinds
    // change nothing. No redraw, no flag.
    void setDrawingTextureType(int kind);
    // The switch commands: whether the main view's value (or the manager's)
    // is on, and the command that sets its negation everywhere.
    bool isDisplaySwitchOn(int commandId);
    void toggleDisplaySwitch(int commandId);
    // 32981-32987: nothing when the main view shows the kind already.
    void showTextureKind(int kind);
    void chooseBackgroundColour();    // 32888
    void resetBackgroundColour();     // 32891
    void resetEditLightDirection();   // 33129
    void chooseDrawingNumberAtOnce(); // 32889
    // 33142 (mode 1) and 33143 (mode 2) on the main view.
    void toggleDrawingPlaneClipping(int mode);
    void markDisplayChangedAndRedraw();
    // ---- (K) hidden-line image (Qx3DViewManagerHiddenLineCommands.cpp) ----
    // Registers 33134 "陰線処理(&H)...".
    void registerViewHiddenLineCommands(QxCommandRegistry& registry);
    // 33134: dialog 363, then the image of the primary view to the clipboard
    // or a file; enabled while a visible segment, triangle, mesh, polyline,
    // curve or surface exists.
    void OnHiddenLineImage();
    QxCommandState OnUpdateHiddenLineImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
};

// The camera, placement, drawing-plane and 3D-cursor commands
// (Qx3DViewManagerNavigationCommands.cpp).
void registerViewNavigationCommands(Qx3DViewManager& manager, QxCommandRegistry& registry);
