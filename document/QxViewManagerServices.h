#pragma once
// What the document needs of the view manager. The view manager implements
// it; tests use a recording fake. Everything runs on the user-interface
// thread.

#include "document/QxCommandSelectionRequest.h"
#include "figures/core/QxFigureServices.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTMatrix.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QxImageBuffer;
class QxInteractionHandler;
class QxMaterial;
class QxRenderSettings;
class QxAnimationSettings;
class QxViewpoint;
class QxUserCoordinateSystem;
class Qx3DView;
class QxInteractionView;
class QxDrawer;
class QxGroupNode;
class CMy3DViewDoc;

class QxViewManagerServices : public QxFigureViewServices {
public:
    // ---- Drawing ----
    // Returns when every drawing thread has finished its current frame.
    virtual void waitForDrawingThreads() = 0;
    // The document changed: every view that has not painted since is
    // redrawn once control is back in the event loop, so that an edit whose
    // own code forgets the redraw (or redraws under another holder's lock)
    // still shows. Safe from any thread.
    virtual void scheduleRedraw() {}
    // Counts the changes scheduleRedraw was told of; a view notes it when it
    // paints a frame.
    virtual std::uint64_t sceneRevision() const { return 0; }
    // Bracket a document replacement: views do not repaint from the document.
    virtual void beginUpdate() = 0;
    virtual void endUpdate() = 0;
    // Every editing view's and mini camera window's engine drops its drawing data.
    virtual void clearDrawingEngines() = 0;
    virtual void updateSkySphereImage() = 0;
    // false: every editing view and mini camera window; true: only the mini
    // camera windows.
    virtual void resetViewRanges(bool miniCamerasOnly) = 0;
    // Box as maximum x, y, z, then minimum x, y, z.
    virtual void fitToBox(const double box[6]) = 0;
    // Degrees; brought into -180 … 180 by the view manager.
    virtual void set3DViewAngles(double a1, double a2, double a3, bool redraw) = 0;
    // Applies an eye position to the main view's camera.
    virtual void applyViewpointToMainCamera(const QxViewpoint& viewpoint) = 0;
    // Every editing view looks at the point (the gaze-point tool's apply);
    // the range fits the selection around it, else the default cube.
    virtual void setGazePoint(const Qx3DPoint& point) { (void)point; }
    // Fits every mini camera window to the figures.
    virtual void fitMiniCameraWindows() = 0;
    // Texture display on or off in every editing view.
    virtual void setTextureDrawing(bool on) = 0;
    // 3D painting: replaces (x, y, width, height) of the texture's uploaded
    // level 0 with `bgra` (4 bytes a pixel, rows from y upwards, no gaps) in
    // every view and camera window. False when some view could not take it
    // (skipWholeTexture set, or the view holds a copy of another size): the
    // caller then invalidates the whole texture.
    virtual bool updateTextureRegion(QxTexture* texture, int x, int y, int width, int height,
                                     const std::uint8_t* bgra, bool skipWholeTexture) = 0;

    // ---- The main view ----
    // Editing light direction (degrees) and whether it turns with the view.
    virtual void getEditLight(float& angle1, float& angle2, bool& headlight) const = 0;
    virtual void setEditLight(float angle1, float angle2, bool headlight) = 0;
    // The main view's picture for the thumbnail (rows bottom-up, BGR); empty
    // when there is none. Throws std::bad_alloc when the drawing thread ran
    // out of memory for it.
    virtual QxImageBuffer captureMainView() = 0;

    // ---- Mouse operations ----
    virtual QxInteractionHandler* currentInteractionHandler() = 0;
    virtual void resetToDefaultInteraction() = 0;
    virtual void resetInteractionUnlessPersistent() = 0;
    virtual int currentInteractionMode() const = 0;
    virtual bool isPersistentInteractionMode(int mode) const = 0;
    // True when suitable figures are selected; otherwise lets the user pick
    // them and returns false when cancelled.
    virtual bool requireSelectionBeforeCommand(int commandId) = 0;
    // A command's selection step: `out` gets the ascending indices of the
    // visible figures that qualify (a sole candidate is selected with its own
    // entry); when none does, the user picks them in the selection operation.
    // False when nothing qualifies or the user cancelled.
    virtual bool requireSelectionBeforeCommand(std::vector<int>& out,
                                               const QxCommandSelectionRequest& request,
                                               int commandId) = 0;
    // Starts an operation the way every view command does: when `mode` is
    // current already it only ends it (resetToDefaultInteraction) and gives
    // false; otherwise (mode 24 first shows the drawing plane) the default
    // operation replaces the current one, so the old one is gone before
    // `make` builds the new one, which is stored and installed with `mode`.
    // A null handler from `make` leaves the default operation (false).
    virtual bool startInteraction(int mode,
                                  std::function<std::unique_ptr<QxInteractionHandler>()> make) = 0;
    // A new default operation becomes current; no help text, no mode change.
    virtual void installDefaultInteraction() = 0;
    // After the caller stored its operation: undo permission, help text,
    // return mode and current mode (mode 0 installs a new default first).
    virtual void setInteractionHandler(int mode) = 0;
    // The current operation's help text in the status bar.
    virtual void showInteractionHelp() = 0;
    // The editing views as operations see them, in order.
    virtual std::vector<QxInteractionView*> getInteractionViews() = 0;
    // The main view as operations see it (the first editing view unless the
    // view manager says otherwise).
    virtual QxInteractionView* getMainInteractionView() {
        const std::vector<QxInteractionView*> views = getInteractionViews();
        return views.empty() ? nullptr : views.front();
    }
    // A main-window command enabled or disabled (the frame's update routing
    // consults it).
    virtual void enableCommand(int commandId, bool enable) = 0;
    // The status bar's message (mouse-button words exchanged when the right
    // and middle buttons are).
    virtual void setStatusMessage(const std::u16string& text) = 0;
    // Where option windows of operations open: the view manager's global
    // top-left, 5 pixels further right and down with desktop composition.
    virtual void optionWindowOrigin(int& x, int& y) = 0;

    // ---- Temporary figures, drawers and overlays of every editing view ----
    // Colours are packed RGB, red in the low byte. The views own the figures.
    virtual void addTemporaryPoint(const Qx3DPoint& p, std::uint32_t rgb) = 0;
    virtual void addTemporarySegment(const Qx3DPoint& p0, const Qx3DPoint& p1,
                                     std::uint32_t rgb) = 0;
    virtual void addTemporaryTriangle(const Qx3DPoint& p0, const Qx3DPoint& p1,
                                      const Qx3DPoint& p2, std::uint32_t rgb) = 0;
    virtual void removeLastTemporaryFigure() = 0;
    virtual void clearTemporaryFigures() = 0;
    virtual void redrawTemporaryFigures() = 0;
    // Empties the temporary drawer lists and deletes the temporary figures.
    virtual void deleteTemporaryDrawers() = 0;
    // Empties the temporary drawer lists (the drawers are not deleted).
    virtual void clearTemporaryDrawers() = 0;
    // Handles (control points) shown in every editing view and picked by
    // their drawer mode; not owned.
    virtual void addHandleDrawer(QxDrawer* drawer) { (void)drawer; }
    virtual void clearHandleDrawers() {}
    // Overlays are drawn over the picture of every view; not owned.
    virtual void addOverlayDrawer(QxDrawer* drawer) = 0;
    virtual void clearOverlayDrawers() = 0;
    virtual void drawOverlaysNow() = 0;
    // Repaints the views for changed (moving) drawers; the current operation
    // is told of each repaint.
    virtual void redrawFigures(const std::vector<QxDrawer*>& drawers) = 0;
    virtual void redrawMovingFigures(const std::vector<QxDrawer*>& drawers) = 0;
    // Waits until every view's drawing thread has finished its frame; views
    // held by the drawing lock are skipped.
    virtual void waitForDrawingFrames() {}

    // ---- The 3D cursor and the drawing plane shown ----
    // Both mark the scene changed when the value changes; no redraw.
    virtual void setDraw3DCursor(bool show) = 0;
    virtual bool is3DCursorVisible() const = 0;
    virtual void setDrawingPlaneDrawing(bool on) = 0;
    // The rotation frame of get3DRotationByMouseDrag taken from the 3D
    // cursor (at the start of a cursor drag), and dropped.
    virtual void setRotationFrameFromCursor() = 0;
    virtual void clearRotationFrame() = 0;
    // The 3D cursor in the current coordinate system: centre, angles in
    // degrees (magnitudes below 1e-9 as 0), sizes.
    virtual void getInitialPrimitivePlacement(double centre[3], double angles[3],
                                              double size[3]) const = 0;

    // ---- The 3D cursor ----
    virtual void get3DCursor(double centre[3], double angles[3], double size[3]) const = 0;
    virtual void set3DCursor(const double centre[3], const double angles[3]) = 0;

    // ---- Companion windows ----
    // The material list window's selected index while its pane is shown; -1
    // otherwise.
    virtual int selectedMaterialListIndex() const = 0;
    // The material the material editor shows (null when none) and pointing
    // it at another one.
    virtual QxMaterial* materialInEditor() const = 0;
    virtual void showMaterialInEditor(QxMaterial* material) = 0;
    virtual void refreshMaterialEditor() = 0;
    virtual void refreshMaterialPreviews() = 0;
    // The animation window moved to the document's new animation position.
    virtual void notifyAnimationPositionChanged() = 0;
    // The animation window forgets its target and clears its tree.
    virtual void clearAnimationWindow() = 0;
    // The render window drops its cached render objects.
    virtual void clearRenderObjects() = 0;
    // The render window's settings and the animation window's settings; the
    // view manager owns them.
    virtual QxRenderSettings& renderSettings() = 0;
    virtual QxAnimationSettings& animationSettings() = 0;
    // A new rendered-image size, keepViewAspect off: through the render
    // window (its image, records and window size follow) when there is one,
    // otherwise into the settings alone. A 0 side or the current size
    // changes nothing.
    virtual void setRenderImageSize(int width, int height);
    // Around a step that may be taken back: the render window keeps the image
    // the next new size replaces, so that restoring gives it back without
    // allocating (then the settings' size names it again); releasing frees
    // what was kept. Without a render window the settings alone hold the size.
    virtual void holdRenderImage() noexcept {}
    virtual void restoreRenderImage() noexcept {}
    virtual void releaseRenderImage() noexcept {}

    // ---- User coordinate systems ----
    // The views' part of the document's selectUserCoordinateSystem.
    // Leaving a system: the main view's camera goes into the system's saved
    // view (marking it valid) and the main view's drawing plane into its
    // drawing plane.
    virtual void saveViewToCoordinateSystem(QxUserCoordinateSystem& system) = 0;
    // Every editing view's camera takes the system's orientation and is reset
    // for its view type.
    virtual void orientViewsToCoordinateSystem(const QxUserCoordinateSystem& system) = 0;
    // The system's saved view (captured from the main camera first when it
    // was never taken) goes to the main camera and the main view's angles,
    // every editing view is fitted to its box and the system's drawing plane
    // becomes the main view's master drawing plane.
    virtual void restoreViewFromCoordinateSystem(QxUserCoordinateSystem& system) = 0;
    // The coordinate-system list window selects entry `index`.
    virtual void selectCoordinateSystemListEntry(int index) = 0;
    // The 3D cursor's size (three lengths).
    virtual void set3DCursorSize(const double size[3]) = 0;

    // ---- Opening a document ----
    // Posts the New command to the main window (after a failed open).
    virtual void postNewDocumentCommand() = 0;
    // While the animation pane is shown, moves the animation camera along its
    // path to the animation window's current position.
    virtual void moveAnimationCameraToCurrentFrame() = 0;

    // ---- What the editing views ask of the view manager ----
    // The document (never null while the views exist).
    virtual CMy3DViewDoc* document() = 0;
    // The main view, the active view (a view makes itself active on any button
    // press) and the editing views in order.
    virtual Qx3DView* getMainView() = 0;
    virtual Qx3DView* getActiveView() = 0;
    virtual void setActiveView(Qx3DView* view) = 0;
    virtual std::vector<Qx3DView*> getEditingViews() = 0;
    // Every editing view's range set to the box (max x, y, z, min x, y, z).
    virtual void setViewRangeByBox(const double box[6]) = 0;
    // A drawer shown in (removed from) every editing view's temporary drawers.
    virtual void addTemporaryDrawer(QxDrawer* drawer) = 0;
    virtual void removeTemporaryDrawer(QxDrawer* drawer) = 0;
    // Command 32824: every view fitted to all figures.
    virtual void fit() = 0;
    // Exact ray picking against the figures the engine's 5 x 5 selection pass
    // finds around the pixel; figure index -1 is the metaball field.
    virtual bool pickPointOnFigures(const Qx3DSegment& ray, Qx3DPoint& point, Qx3DPoint& normal,
                                    int& figureIndex, int& partKind, int x, int y,
                                    Qx3DView& view, int snapKind) = 0;
    // The 3D cursor's explicit frame (origin and three axes) while one is held.
    virtual bool get3DCursorFrame(Qx3DPoint& origin, Qx3DPoint axes[3]) const = 0;
    // The copy of the mouse setting "RotateEyeDirection": 0 turntable drag,
    // otherwise trackball drag.
    virtual int getRotateEyeDirection() const = 0;
    // The rotation frame a mouse operation set for get3DRotationByMouseDrag;
    // false while none is valid.
    virtual bool getRotationFrame(Qx3DTMatrix& frame) const { (void)frame; return false; }
    // Refresh routines a view's paint runs when the document's matching
    // change flag is set.
    virtual void refreshTextures() = 0;
    virtual void refreshGroupAndAnimationWindows() = 0;
    virtual void refreshMaterialWindows() = 0;
    virtual void refreshCoordinateSystemList() = 0;
    virtual void refreshScene() = 0;
    // The status bar's three coordinate texts (empty strings clear them).
    virtual void showMouseCoordinates(const std::u16string& x, const std::u16string& y,
                                      const std::u16string& z) = 0;
    // Commands posted to the main window ("登録" 33069, "追加" 33555, ...).
    virtual void postCommand(int commandId) = 0;
    // Eye-position and coordinate-system list windows refilled.
    virtual void refreshEyePositionList() = 0;

    // ---- Display state the extension interface reads and sets ----
    // Without views: the values of a fresh program, and setting does nothing.
    // The coordinate axes: setting marks the scene changed and redraws every
    // view and camera window at once.
    virtual bool isAxisVisible() const { return true; }
    virtual void setAxisVisible(bool visible) { (void)visible; }
    // The main view's background colour (components 0 … 1); setting colours
    // every view and camera window and redraws them at once.
    virtual void getViewBackgroundColour(float rgb[3]) const { rgb[0] = rgb[1] = rgb[2] = 0.0f; }
    virtual void setViewBackgroundColour(float red, float green, float blue) {
        (void)red;
        (void)green;
        (void)blue;
    }
    // Texture display of the views.
    virtual bool isTextureDrawingOn() const { return true; }
    // The displayed texture kind (0 … 6) of every view; no redraw.
    virtual void setViewsTextureType(int kind) { (void)kind; }
    // Face wire frames ("面のワイヤーフレーム表示(&W)"): setting waits for the
    // drawing threads and sets every view's engine; no redraw.
    virtual bool isFaceWireFrameOn() const { return false; }
    virtual void setFaceWireFrame(bool on) { (void)on; }
    // The main view's rendering-area frame; setting repaints the main view.
    virtual bool isRenderingAreaShown() const { return false; }
    virtual void setRenderingAreaShown(bool shown) { (void)shown; }
    // The main view into perspective with the angle (degrees, clamped by its
    // camera), then its projection as asked (a view that is no 3D view stays
    // in perspective), repainted; false without a main view.
    virtual bool setMainViewPerspective(bool on, double angleDegrees) {
        (void)on;
        (void)angleDegrees;
        return false;
    }
    // Repaints the main view now.
    virtual void repaintMainView() {}
    // The main view's drawing plane: shown or not (setting repaints it), its
    // grid (spacing, cells along a side; setting sets every editing view and
    // repaints each; a negative count shows none) and its clipping mode (0
    // none, 1 above the plane hidden, 2 below; setting repaints it).
    virtual void setMainViewDrawingPlaneShown(bool shown) { (void)shown; }
    virtual double getMainViewGridSpacing() const { return 0.0; }
    virtual int getMainViewGridLineCount() const { return 0; }
    virtual void setEveryViewGrid(double spacing, int lineCount) {
        (void)spacing;
        (void)lineCount;
    }
    virtual int getMainViewClipMode() const { return 0; }
    virtual void setMainViewClipMode(int mode) { (void)mode; }

    // ---- The group list window ----
    // Whether it is shown; the nodes whose items it shows expanded; hiding
    // and showing it; rebuilding its tree from the document. Without the
    // window: not shown, nothing expanded, the rest does nothing.
    virtual bool isGroupListWindowShown() const { return false; }
    virtual std::vector<QxGroupNode*> groupListExpandedNodes() const { return {}; }
    virtual void setGroupListWindowShown(bool shown) { (void)shown; }
    virtual void rebuildGroupListWindow() {}
    // The list's selection mirrored from elsewhere: the node's item (and with
    // `withDescendants` its descendants' items) selected or deselected; the
    // whole selection cleared; the nodes of the selected items.
    virtual void selectGroupListNode(QxGroupNode* node, bool select, bool withDescendants) {
        (void)node;
        (void)select;
        (void)withDescendants;
    }
    virtual void clearGroupListSelection() {}
    virtual std::vector<QxGroupNode*> groupListSelectedNodes() const { return {}; }

    // The joint the new-group command has added and a placement operation
    // still places; the group list leaves it out while it has no parent.
    QxGroupNode* pendingGroupNode = nullptr;

    // The joint-announcement switch, on by default: while it is off,
    // announcing changed joints (notifyGroupsChanged) does nothing. The
    // joint operations switch it off during a drag and while they undo
    // their own pending record.
    bool notifyOnFigureRemoval = true;
    // Ends the current operation (a new default one replaces it, so its
    // destructor runs first), then installs the operation `make` builds for
    // `mode`; unlike startInteraction, an operation of the same mode is
    // replaced as well. False, with the default operation left, when `make`
    // gives none.
    virtual bool replaceInteraction(int mode,
                                    std::function<std::unique_ptr<QxInteractionHandler>()> make) {
        installDefaultInteraction();
        setInteractionHandler(0);
        return startInteraction(mode, std::move(make));
    }
};
