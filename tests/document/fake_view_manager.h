/*
 * Stands in for the windows, views and dialogs around a document, so that a test can drive
 * document code, script what the surroundings answer and afterwards read what was asked of them.
 * The view manager appends named calls to one list, which makes order and lock nesting checkable,
 * and keeps arguments and answers in public fields that a test sets or reads directly. It also
 * owns at most one mouse operation: startInteraction and replaceInteraction make it, and
 * installDefaultInteraction destroys it before a new one is made. The scripted prompts answer from
 * the front of one queue per kind of question and hand out progress sessions. Only the progress
 * session and its sink lock their data, so the view manager and the prompts must not be used from
 * two threads at once.
 */
#pragma once
// Test doubles of the document's surroundings: a recording view manager and
// scripted user prompts (answers queued in advance, texts recorded, an
// in-memory clipboard and a progress session that waits for finish()).

#include "document/QxAnimationSettings.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxRenderSettings.h"
#include "document/QxUserCoordinateSystem.h"
#include "document/QxViewManagerServices.h"
#include "document/QxViewpoint.h"
#include "geometry/QxCamera.h"
#include "geometry/QxImageBuffer.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxJointAnnouncement.h"

#include "tests/support/fault_exemption.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Records every call by name together with the drawing-lock depth at the
// time; checks that the lock is never released more often than taken.
class FakeViewManager : public QxViewManagerServices {
public:
    // One recorded call. The depth is copied at recording time, so later locking does not change
    // it.
    struct Call {
        std::string name;
        int lockDepth;
    };

    // ---- Inspection ----
    int count(const std::string& name) const {
        // Names are compared whole, so a method that records its argument as part of the name,
        // such as setTextureDrawing(true), is not counted under the bare method name.
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const Call& c) { return c.name == name; }));
    }
    bool called(const std::string& name) const { return count(name) > 0; }
    // Lock depth at the first call of `name`; -1 when it was not called.
    int depthAt(const std::string& name) const {
        for (const Call& c : calls)
            if (c.name == name)
                return c.lockDepth;
        // A missing call gives -1 while a call made without the lock gives 0, so a test can tell
        // the two apart.
        return -1;
    }
    // Position of the first call of `name` in the call list; -1 when absent.
    int indexOf(const std::string& name) const {
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].name == name)
                return static_cast<int>(i);
        // When two positions are compared to prove an order, check that both calls exist: an
        // absent first call gives -1, and -1 < 0 would look like the right order.
        return -1;
    }
    // Forgets the call list only. Lock and update depths, counters, nestingError and the recorded
    // arguments stay, so clearing while the drawing lock is held still gives later calls their
    // true depth.
    void clearCalls() { calls.clear(); }

    // ---- QxFigureViewServices ----
    void lockDrawing() override {
        // The depth is raised before recording and, in unlockDrawing, lowered after recording, so
        // both ends of a pair carry the depth inside the lock. Lock, redraw, unlock from depth 0
        // is recorded as 1, 1, 1.
        ++lockDepth;
        ++lockCount;
        maxLockDepth = std::max(maxLockDepth, lockDepth);
        record("lockDrawing");
    }
    void unlockDrawing() override {
        record("unlockDrawing");
        // Counts surplus releases as well. One lock followed by two unlocks ends with lockCount 1,
        // unlockCount 2, lockDepth 0 and nestingError set; the depth never goes negative here, so
        // later records stay meaningful.
        ++unlockCount;
        if (lockDepth <= 0)
            nestingError = true;
        else
            --lockDepth;
    }
    // Recorded always; while the announcement switch is on the joints are
    // kept and handed to a current joint operation, as the views do.
    void notifyGroupsChanged(const std::vector<QxGroupNode*>& nodes) override {
        record("notifyGroupsChanged");
        if (!notifyOnFigureRemoval)
            return;
        {
            // The exemption has a block of its own so that it ends before
            // announceJointsToOperation below runs code that is not part of the recording.
            const fault_injection::Exempt recording;
            announcedJoints.push_back(nodes);
        }
        // Passes on the current handler with its mode; handler may be null here when no operation
        // is running.
        announceJointsToOperation(handler, interactionMode, nodes);
    }
    std::vector<std::vector<QxGroupNode*>> announcedJoints;

    // The group list's selection as a plain list (descendants not followed).
    void selectGroupListNode(QxGroupNode* node, bool select, bool) override {
        const fault_injection::Exempt recording;
        // The search and the two branches below keep the list free of duplicates and in order of
        // selection: selecting a node twice leaves one entry, and deselecting one that is not
        // listed changes nothing.
        record("selectGroupListNode");
        auto at = std::find(groupListSelection.begin(), groupListSelection.end(), node);
        if (select && at == groupListSelection.end())
            groupListSelection.push_back(node);
        else if (!select && at != groupListSelection.end())
            groupListSelection.erase(at);
    }
    void clearGroupListSelection() override {
        record("clearGroupListSelection");
        groupListSelection.clear();
    }
    std::vector<QxGroupNode*> groupListSelectedNodes() const override { return groupListSelection; }
    std::vector<QxGroupNode*> groupListSelection;
    // "redrawAll" also notes a repaint of every view, not only the views whose
    // last frame was abandoned.
    void redraw(bool onlyInterrupted) override {
        // Written for both kinds of repaint, so redraw(false) adds two entries and redraw(true)
        // one. count("redraw") is therefore the number of calls, and count("redrawAll") the number
        // of full repaints among them.
        record("redraw");
        if (!onlyInterrupted)
            record("redrawAll");
    }
    void refreshHandlerOptionDialog() override { record("refreshHandlerOptionDialog"); }
    void invalidateTexture(QxTexture*) override { record("invalidateTexture"); }
    void updateBackgroundImage() override { record("updateBackgroundImage"); }
    int getMainViewTextureType() const override { return mainViewTextureType; }
    QxAnimationWindowServices* getAnimationWindow() override { return animationWindow; }

    // ---- Drawing ----
    void waitForDrawingThreads() override { record("waitForDrawingThreads"); }
    void beginUpdate() override {
        // Update nesting is counted apart from the drawing lock. The depth stored with a call is
        // lockDepth, so beginUpdate alone does not change what depthAt reports.
        ++updateDepth;
        record("beginUpdate");
    }
    void endUpdate() override {
        record("endUpdate");
        // An endUpdate without its beginUpdate raises the same flag as a surplus unlock;
        // updateDepth and unlockCount tell a test which of the two happened.
        if (updateDepth <= 0)
            nestingError = true;
        else
            --updateDepth;
    }
    void clearDrawingEngines() override { record("clearDrawingEngines"); }
    void updateSkySphereImage() override { record("updateSkySphereImage"); }
    void resetViewRanges(bool miniCamerasOnly) override {
        lastResetMiniCamerasOnly = miniCamerasOnly;
        record("resetViewRanges");
    }
    void fitToBox(const double box[6]) override {
        // Reads six values, so box must point to at least six doubles. Only the latest box is
        // kept, while the call list shows how often one was given.
        std::copy(box, box + 6, lastFitBox);
        record("fitToBox");
    }
    void set3DViewAngles(double a1, double a2, double a3, bool) override {
        lastViewAngles[0] = a1;
        lastViewAngles[1] = a2;
        lastViewAngles[2] = a3;
        record("set3DViewAngles");
    }
    void applyViewpointToMainCamera(const QxViewpoint& viewpoint) override {
        // Keeps the name alone; mainViewAngle1 is left as it was, so applying a viewpoint does not
        // move the angle that coordinate systems save and restore.
        lastAppliedViewpointName = viewpoint.name;
        record("applyViewpointToMainCamera");
    }
    void setGazePoint(const Qx3DPoint& point) override {
        const fault_injection::Exempt recording;
        gazePoints.push_back(point);
        record("setGazePoint");
    }
    void fitMiniCameraWindows() override { record("fitMiniCameraWindows"); }
    void setTextureDrawing(bool on) override {
        // Also fills the optional that isTextureDrawingOn reads. The recorded name carries the
        // value, which lets a test check the order of switching off and on again.
        textureDrawing = on;
        record(on ? "setTextureDrawing(true)" : "setTextureDrawing(false)");
    }
    // Every region handed over, its pixels copied; `regionTaken` is the answer.
    struct TextureRegion {
        // Only the pointer is kept, so it may be compared after the call but must not be followed
        // once the texture is gone. The pixels are a copy and outlive the caller's buffer.
        QxTexture* texture;
        int x, y, width, height;
        bool skipWholeTexture;
        std::vector<std::uint8_t> bgra;
    };
    bool updateTextureRegion(QxTexture* texture, int x, int y, int width, int height,
                             const std::uint8_t* bgra, bool skipWholeTexture) override {
        const fault_injection::Exempt recording;
        record("updateTextureRegion");
        TextureRegion region{texture, x, y, width, height, skipWholeTexture, {}};
        // Four bytes are copied for each pixel, so a 3 by 2 region reads 24 bytes from bgra. A
        // null buffer or a size of zero or less leaves the copy empty, yet the region is still
        // listed. Each factor is widened before multiplying, so that a large region does not
        // overflow int.
        if (bgra != nullptr && width > 0 && height > 0)
            region.bgra.assign(bgra, bgra + static_cast<std::size_t>(width) *
                                                static_cast<std::size_t>(height) * 4);
        textureRegions.push_back(std::move(region));
        // A request with skipWholeTexture is answered false even while regionTaken is true. The
        // region has been stored by then, so a test can inspect refused ones too.
        return regionTaken && !skipWholeTexture;
    }
    std::vector<TextureRegion> textureRegions;
    bool regionTaken = true;

    // ---- The main view ----
    void getEditLight(float& angle1, float& angle2, bool& headlight) const override {
        angle1 = editLightAngle1;
        angle2 = editLightAngle2;
        headlight = editHeadlight;
    }
    void setEditLight(float angle1, float angle2, bool headlight) override {
        editLightAngle1 = angle1;
        editLightAngle2 = angle2;
        editHeadlight = headlight;
        record("setEditLight");
    }
    QxImageBuffer captureMainView() override {
        record("captureMainView");
        // Hands back whatever image the test placed in capture; no drawing takes place.
        return capture;
    }

    // ---- Mouse operations ----
    QxInteractionHandler* currentInteractionHandler() override { return handler; }
    // Ends an operation started through startInteraction (its destructor
    // runs inside this call, as in the real view manager); otherwise only
    // recorded.
    void resetToDefaultInteraction() override {
        // A handler the test assigned directly, without ownedHandler, survives this call: it stays
        // current and interactionMode keeps its value.
        record("resetToDefaultInteraction");
        if (ownedHandler)
            endOwnedInteraction();
    }
    // Only noted. It neither looks at persistentModes nor ends an operation, so the handler and
    // the mode stay as they are.
    void resetInteractionUnlessPersistent() override { record("resetInteractionUnlessPersistent"); }
    int currentInteractionMode() const override { return interactionMode; }
    bool isPersistentInteractionMode(int mode) const override {
        return std::find(persistentModes.begin(), persistentModes.end(), mode) !=
               persistentModes.end();
    }
    bool requireSelectionBeforeCommand(int) override {
        const fault_injection::Exempt recording;
        record("requireSelectionBeforeCommand");
        // This one-argument form answers from selectionAvailable. The longer form below ignores
        // that field and uses the script or the document.
        return selectionAvailable;
    }
    // Commands' selection step: the scripted answer when one is set, else
    // the document's own gathering (no picking step: nothing selected and
    // no sole candidate answers false).
    bool requireSelectionBeforeCommand(std::vector<int>& out,
                                       const QxCommandSelectionRequest& request,
                                       int commandId) override {
        record("requireSelectionBeforeCommand");
        // The request and the command are stored before the answer is worked out, so a test can
        // read them after a refusal as well.
        lastSelectionRequest = request;
        lastSelectionCommand = commandId;
        // Emptied first, so a script may simply append its indices, and entries left from the
        // caller's earlier use cannot pass for a selection.
        out.clear();
        if (selectionScript)
            return selectionScript(out, request);
        // Without a script a document is needed: when documentForViews is null the answer is false
        // and out stays empty.
        return documentForViews != nullptr && gatherCommandTargets(*documentForViews, out, request);
    }
    std::function<bool(std::vector<int>&, const QxCommandSelectionRequest&)> selectionScript;
    QxCommandSelectionRequest lastSelectionRequest;
    int lastSelectionCommand = 0;
    // The start sequence over an owned operation: the same mode only ends
    // it; otherwise the old operation is deleted before the new one is made.
    bool startInteraction(int mode,
                          std::function<std::unique_ptr<QxInteractionHandler>()> make) override {
        record("startInteraction");
        // Works as a toggle. From mode 0, startInteraction(5, make) returns true and sets mode 5;
        // the same call again destroys the operation, returns false without calling make and
        // leaves mode 0, with 5 listed once in startedModes. A handler that is not owned does not
        // count as running.
        if (mode == interactionMode && ownedHandler) {
            endOwnedInteraction();
            return false;
        }
        // Comes after the toggle check, so ending mode 24 by starting it once more does not switch
        // the plane on. The plane is shown before the old operation is torn down.
        if (mode == 24)
            setDrawingPlaneDrawing(true);
        // The old operation is gone before make runs, so the two never exist together and the
        // constructor of the new one sees whatever state the old destructor left behind.
        installDefaultInteraction();
        // An empty make is allowed and treated like one that returns null.
        ownedHandler = make ? make() : nullptr;
        // handler is a second, non-owning pointer to the same object. It has to follow each change
        // of ownedHandler, or currentInteractionHandler would return a deleted operation.
        handler = ownedHandler.get();
        {
            const fault_injection::Exempt recording;
            // Lists the requested mode even when make produced nothing; the return value and
            // interactionMode show whether an operation really began. The block keeps the
            // exemption away from make above and from the handler calls below.
            startedModes.push_back(mode);
        }
        // Must follow the assignment of handler, since it asks the new operation about undo and
        // for its help text. When nothing was made the mode becomes 0. Up to this line
        // interactionMode still holds the earlier mode, also while the old operation is destroyed
        // and the new one is built.
        setInteractionHandler(ownedHandler ? mode : 0);
        return ownedHandler != nullptr;
    }
    // Always a new operation, also over one of the same mode.
    bool replaceInteraction(int mode,
                            std::function<std::unique_ptr<QxInteractionHandler>()> make) override {
        record("replaceInteraction");
        // There is no toggle here and no special step for mode 24: with mode 5 running,
        // replaceInteraction(5, make) destroys that operation, makes another and returns true if
        // make gave one.
        installDefaultInteraction();
        ownedHandler = make ? make() : nullptr;
        handler = ownedHandler.get();
        {
            const fault_injection::Exempt recording;
            startedModes.push_back(mode);
        }
        setInteractionHandler(ownedHandler ? mode : 0);
        return ownedHandler != nullptr;
    }
    void installDefaultInteraction() override {
        // Leaves interactionMode alone; the callers set it afterwards, through
        // setInteractionHandler or endOwnedInteraction. With nothing owned the call is only
        // recorded.
        record("installDefaultInteraction");
        if (ownedHandler) {
            // The operation may call back while it is torn down.
            std::unique_ptr<QxInteractionHandler> old = std::move(ownedHandler);
            // Both pointers are empty before the destructor runs, so an operation that calls back
            // from it finds no current handler, and a nested resetToDefaultInteraction is merely
            // recorded instead of destroying the object a second time.
            handler = nullptr;
            old.reset();
        }
    }
    // Takes the mode number, not a handler: the handler member has to be in place already.
    void setInteractionHandler(int mode) override {
        record("setInteractionHandler");
        // With no handler undoAllowed keeps the answer of the last operation that was asked.
        if (handler)
            undoAllowed = handler->isUndoAllowed();
        showInteractionHelp();
        // Set last, so isUndoAllowed and getHelpText still see the previous mode if they ask for
        // it.
        interactionMode = mode;
    }
    void showInteractionHelp() override {
        std::u16string text;
        if (handler)
            handler->getHelpText(text);
        // Sent even when there is no handler. The empty text then replaces the old help, and
        // statusMessages gains an empty entry each time an operation ends.
        setStatusMessage(text);
    }
    std::vector<QxInteractionView*> getInteractionViews() override { return interactionViews; }
    void enableCommand(int commandId, bool enable) override {
        const fault_injection::Exempt recording;
        record("enableCommand");
        // Keeps a set of the disabled ids, so disabling a command twice needs only one enabling,
        // and enabling one that was not disabled has no effect.
        if (enable)
            disabledCommands.erase(commandId);
        else
            disabledCommands.insert(commandId);
    }
    void setStatusMessage(const std::u16string& text) override {
        const fault_injection::Exempt recording;
        // Goes to statusMessages and not into the call list, so count("setStatusMessage") stays 0.
        statusMessages.push_back(text);
    }
    void optionWindowOrigin(int& x, int& y) override {
        x = windowOrigin[0];
        y = windowOrigin[1];
    }

    // ---- The 3D cursor ----
    void get3DCursor(double centre[3], double angles[3], double size[3]) const override {
        std::copy(cursorCentre, cursorCentre + 3, centre);
        std::copy(cursorAngles, cursorAngles + 3, angles);
        std::copy(cursorSize, cursorSize + 3, size);
    }
    void set3DCursor(const double centre[3], const double angles[3]) override {
        // Moves and turns the cursor without touching its size, which has its own setter.
        std::copy(centre, centre + 3, cursorCentre);
        std::copy(angles, angles + 3, cursorAngles);
        record("set3DCursor");
    }
    void set3DCursorSize(const double size[3]) override {
        // cursorSize is also what getInitialPrimitivePlacement reports, so changing it here
        // changes the size offered for new primitives.
        std::copy(size, size + 3, cursorSize);
        record("set3DCursorSize");
    }

    // ---- Companion windows ----
    int selectedMaterialListIndex() const override { return materialListIndex; }
    QxMaterial* materialInEditor() const override { return editorMaterial; }
    void showMaterialInEditor(QxMaterial* material) override {
        // A later materialInEditor returns this pointer. It is not owned, so the test must keep
        // the material alive for as long as code may ask for it.
        editorMaterial = material;
        record("showMaterialInEditor");
    }
    void refreshMaterialEditor() override { record("refreshMaterialEditor"); }
    void refreshMaterialPreviews() override { record("refreshMaterialPreviews"); }
    void notifyAnimationPositionChanged() override { record("notifyAnimationPositionChanged"); }
    void clearAnimationWindow() override { record("clearAnimationWindow"); }
    void clearRenderObjects() override { record("clearRenderObjects"); }
    QxRenderSettings& renderSettings() override { return render; }
    QxAnimationSettings& animationSettings() override { return animation; }

    // ---- User coordinate systems ----
    void saveViewToCoordinateSystem(QxUserCoordinateSystem& system) override {
        // The whole view is represented by one angle. Setting the valid flag along with it makes a
        // later restoreViewFromCoordinateSystem use this value.
        system.savedView.viewAngle1 = mainViewAngle1;
        system.savedViewValid = true;
        record("saveViewToCoordinateSystem");
    }
    void orientViewsToCoordinateSystem(const QxUserCoordinateSystem& system) override {
        lastOrientedSystem = system.name;
        record("orientViewsToCoordinateSystem");
    }
    void restoreViewFromCoordinateSystem(QxUserCoordinateSystem& system) override {
        // A system without a saved view first receives the current angle, so the first restore
        // leaves the view where it is. With mainViewAngle1 at 30 the system stores 30 and the view
        // stays at 30; had the system held a valid 45, the view would turn to 45.
        if (!system.savedViewValid) {
            system.savedView.viewAngle1 = mainViewAngle1;
            system.savedViewValid = true;
        }
        mainViewAngle1 = system.savedView.viewAngle1;
        record("restoreViewFromCoordinateSystem");
    }
    void selectCoordinateSystemListEntry(int index) override {
        listEntry = index;
        record("selectCoordinateSystemListEntry");
    }

    // ---- Opening a document ----
    void postNewDocumentCommand() override { record("postNewDocumentCommand"); }
    void moveAnimationCameraToCurrentFrame() override {
        record("moveAnimationCameraToCurrentFrame");
    }

    // ---- What the editing views ask ----
    CMy3DViewDoc* document() override { return documentForViews; }
    Qx3DView* getMainView() override { return mainView; }
    // Falls back to the main view until setActiveView has been given a view; passing null there
    // brings the fallback back. The result is null only if neither is set.
    Qx3DView* getActiveView() override { return activeView ? activeView : mainView; }
    void setActiveView(Qx3DView* view) override {
        record("setActiveView");
        activeView = view;
    }
    std::vector<Qx3DView*> getEditingViews() override {
        // Returns one view or none, never a list with a null entry, so callers can loop over it
        // without a check.
        return mainView ? std::vector<Qx3DView*>{mainView} : std::vector<Qx3DView*>{};
    }
    void setViewRangeByBox(const double box[6]) override {
        record("setViewRangeByBox");
        std::copy(box, box + 6, lastViewRangeBox);
    }
    void addTemporaryDrawer(QxDrawer* drawer) override {
        const fault_injection::Exempt recording;
        record("addTemporaryDrawer");
        // Appended without a check for duplicates; removeTemporaryDrawer takes out all entries
        // equal to the pointer, so a drawer added twice is gone after one removal.
        temporaryDrawers.push_back(drawer);
    }
    void removeTemporaryDrawer(QxDrawer* drawer) override {
        record("removeTemporaryDrawer");
        std::erase(temporaryDrawers, drawer);
    }
    void fit() override { record("fit"); }

    // ---- Temporary figures, drawers and overlays ----
    void addTemporaryPoint(const Qx3DPoint& p, std::uint32_t rgb) override {
        const fault_injection::Exempt recording;
        record("addTemporaryPoint");
        // The number of points tells the kind of figure: one for a point, two for a segment, three
        // for a triangle. All three kinds share one list in order of adding, which is what
        // removeLastTemporaryFigure relies on.
        temporaryFigures.push_back({{p}, rgb});
    }
    void addTemporarySegment(const Qx3DPoint& p0, const Qx3DPoint& p1,
                             std::uint32_t rgb) override {
        const fault_injection::Exempt recording;
        record("addTemporarySegment");
        temporaryFigures.push_back({{p0, p1}, rgb});
    }
    void addTemporaryTriangle(const Qx3DPoint& p0, const Qx3DPoint& p1, const Qx3DPoint& p2,
                              std::uint32_t rgb) override {
        const fault_injection::Exempt recording;
        record("addTemporaryTriangle");
        temporaryFigures.push_back({{p0, p1, p2}, rgb});
    }
    void removeLastTemporaryFigure() override {
        record("removeLastTemporaryFigure");
        // An empty list is accepted and the call is still recorded, since pop_back on an empty
        // vector would be undefined.
        if (!temporaryFigures.empty())
            temporaryFigures.pop_back();
    }
    void clearTemporaryFigures() override {
        record("clearTemporaryFigures");
        temporaryFigures.clear();
    }
    void redrawTemporaryFigures() override { record("redrawTemporaryFigures"); }
    void deleteTemporaryDrawers() override {
        record("deleteTemporaryDrawers");
        // Empties the drawers and the figures, whereas clearTemporaryDrawers leaves the figures.
        // The list holds plain pointers, so no drawer object is destroyed by either call.
        temporaryDrawers.clear();
        temporaryFigures.clear();
    }
    void clearTemporaryDrawers() override {
        record("clearTemporaryDrawers");
        temporaryDrawers.clear();
    }
    void addOverlayDrawer(QxDrawer* drawer) override {
        const fault_injection::Exempt recording;
        record("addOverlayDrawer");
        overlayDrawers.push_back(drawer);
    }
    void clearOverlayDrawers() override {
        record("clearOverlayDrawers");
        overlayDrawers.clear();
    }
    void drawOverlaysNow() override { record("drawOverlaysNow"); }
    void redrawFigures(const std::vector<QxDrawer*>&) override { record("redrawFigures"); }
    void redrawMovingFigures(const std::vector<QxDrawer*>&) override {
        record("redrawMovingFigures");
    }
    void waitForDrawingFrames() override { record("waitForDrawingFrames"); }

    // ---- The 3D cursor and the drawing plane shown ----
    void setDraw3DCursor(bool show) override {
        record("setDraw3DCursor");
        // Only shows or hides the cursor; its position, angles and size are kept for get3DCursor.
        cursorVisible = show;
    }
    bool is3DCursorVisible() const override { return cursorVisible; }
    void setDrawingPlaneDrawing(bool on) override {
        record("setDrawingPlaneDrawing");
        drawingPlaneShown = on;
    }
    void setRotationFrameFromCursor() override {
        record("setRotationFrameFromCursor");
        // Notes that a frame was asked for; the frame itself is not computed from the cursor.
        rotationFrameSet = true;
    }
    void clearRotationFrame() override {
        record("clearRotationFrame");
        rotationFrameSet = false;
    }
    void getInitialPrimitivePlacement(double centre[3], double angles[3],
                                      double size[3]) const override {
        // Centre and angles come from their own placement fields, not from the cursor, but the
        // size is the cursor's. Moving the cursor therefore does not move the placement.
        std::copy(placementCentre, placementCentre + 3, centre);
        std::copy(placementAngles, placementAngles + 3, angles);
        std::copy(cursorSize, cursorSize + 3, size);
    }
    bool pickPointOnFigures(const Qx3DSegment& ray, Qx3DPoint& point, Qx3DPoint& normal,
                            int& figureIndex, int& partKind, int x, int y, Qx3DView&,
                            int snapKind) override {
        record("pickPointOnFigures");
        // Without a pickAnswer the pick misses and the output arguments stay untouched. The script
        // receives all arguments except the view, and its return value is the answer.
        if (!pickAnswer)
            return false;
        return pickAnswer(ray, point, normal, figureIndex, partKind, x, y, snapKind);
    }
    bool get3DCursorFrame(Qx3DPoint& origin, Qx3DPoint axes[3]) const override {
        // With hasCursorFrame false neither origin nor axes is written, so a caller must check the
        // result before using them.
        if (!hasCursorFrame)
            return false;
        origin = cursorFrameOrigin;
        for (int i = 0; i < 3; ++i)
            axes[i] = cursorFrameAxes[i];
        return true;
    }
    int getRotateEyeDirection() const override { return rotateEyeDirection; }
    void refreshTextures() override { record("refreshTextures"); }
    void refreshGroupAndAnimationWindows() override { record("refreshGroupAndAnimationWindows"); }
    void refreshMaterialWindows() override { record("refreshMaterialWindows"); }
    void refreshCoordinateSystemList() override { record("refreshCoordinateSystemList"); }
    void refreshScene() override { record("refreshScene"); }
    void showMouseCoordinates(const std::u16string& x, const std::u16string& y,
                              const std::u16string& z) override {
        record("showMouseCoordinates");
        // Only the latest three texts are kept; earlier ones are overwritten.
        coordinateTexts[0] = x;
        coordinateTexts[1] = y;
        coordinateTexts[2] = z;
    }
    void postCommand(int commandId) override {
        const fault_injection::Exempt recording;
        record("postCommand");
        // The command is listed, not run; a test that needs its effect has to run it itself.
        postedCommands.push_back(commandId);
    }
    void refreshEyePositionList() override { record("refreshEyePositionList"); }
    // Display state for the extension interface, kept in plain fields.
    bool isAxisVisible() const override { return axisVisible; }
    void setAxisVisible(bool visible) override {
        axisVisible = visible;
        record("setAxisVisible");
    }
    void getViewBackgroundColour(float rgb[3]) const override {
        std::copy(backgroundColour, backgroundColour + 3, rgb);
    }
    void setViewBackgroundColour(float red, float green, float blue) override {
        backgroundColour[0] = red;
        backgroundColour[1] = green;
        backgroundColour[2] = blue;
        record("setViewBackgroundColour");
    }
    // Until setTextureDrawing has been called the answer is true, while the unset optional still
    // shows a test that nobody asked for a change.
    bool isTextureDrawingOn() const override { return textureDrawing.value_or(true); }
    void setViewsTextureType(int kind) override {
        // Kinds from 0 to 6 are taken and others leave the old one: with 3 in place, 7 or -1 keeps
        // 3. The call is recorded either way.
        if (kind >= 0 && kind <= 6)
            mainViewTextureType = kind;
        record("setViewsTextureType");
    }
    bool isFaceWireFrameOn() const override { return faceWireFrame; }
    void setFaceWireFrame(bool on) override {
        // Adds the name of the wait before the flag changes, as if waitForDrawingThreads had been
        // called. On an empty list indexOf gives 0 for the wait and 1 for setFaceWireFrame.
        record("waitForDrawingThreads");
        faceWireFrame = on;
        record("setFaceWireFrame");
    }
    bool isRenderingAreaShown() const override { return renderingAreaShown; }
    void setRenderingAreaShown(bool shown) override {
        renderingAreaShown = shown;
        record("setRenderingAreaShown");
    }
    // The first interaction view's camera stands for the main view's.
    bool setMainViewPerspective(bool on, double angleDegrees) override {
        record("setMainViewPerspective");
        QxInteractionView* main = getMainInteractionView();
        // The call has already been recorded here, so with no view it shows up in the list
        // although the answer is false.
        if (main == nullptr)
            return false;
        QxCamera& camera = main->camera();
        // The angle is set while the camera is in perspective, whatever on asks for. The final
        // state is written only after that, so switching to parallel still passes the angle to the
        // camera.
        camera.perspective = true;
        camera.setPerspectiveAngle(angleDegrees);
        // A main view that is not 3D always ends in perspective: on false with mainViewIs3D false
        // gives true, and on false with mainViewIs3D true gives false.
        camera.perspective = on || !mainViewIs3D;
        return true;
    }
    void repaintMainView() override { record("repaintMainView"); }
    void setMainViewDrawingPlaneShown(bool shown) override {
        drawingPlaneShownForApi = shown;
        record("setMainViewDrawingPlaneShown");
    }
    double getMainViewGridSpacing() const override { return gridSpacingForApi; }
    int getMainViewGridLineCount() const override { return gridLineCountForApi; }
    void setEveryViewGrid(double spacing, int lineCount) override {
        gridSpacingForApi = spacing;
        // A negative count becomes 0, so -3 is stored as 0 and 10 as 10. The spacing is taken as
        // given, without a range check.
        gridLineCountForApi = lineCount < 0 ? 0 : lineCount;
        record("setEveryViewGrid");
    }
    int getMainViewClipMode() const override { return clipModeForApi; }
    void setMainViewClipMode(int mode) override {
        clipModeForApi = mode;
        record("setMainViewClipMode");
    }
    // The main view when set; otherwise the first interaction view.
    QxInteractionView* getMainInteractionView() override {
        if (mainInteractionView != nullptr)
            return mainInteractionView;
        return interactionViews.empty() ? nullptr : interactionViews.front();
    }
    // Set this when the main view must differ from the first entry of interactionViews; null
    // selects that first entry.
    QxInteractionView* mainInteractionView = nullptr;
    bool axisVisible = true;
    float backgroundColour[3] = {0.0f, 0.0f, 0.0f};
    bool faceWireFrame = false;
    bool drawingPlaneShownForApi = true;
    double gridSpacingForApi = 1.0;
    int gridLineCountForApi = 10;
    int clipModeForApi = 0;
    bool renderingAreaShown = false;
    bool mainViewIs3D = true;
    // The group list window: shown or hidden, with the expanded nodes a test sets.
    bool isGroupListWindowShown() const override { return groupListShown; }
    std::vector<QxGroupNode*> groupListExpandedNodes() const override { return groupListExpanded; }
    void setGroupListWindowShown(bool shown) override {
        groupListShown = shown;
        // The direction is part of the name, so a test can count showing and hiding separately.
        // The flag is already changed when the call is recorded.
        record(shown ? "showGroupListWindow" : "hideGroupListWindow");
    }
    void rebuildGroupListWindow() override { record("rebuildGroupListWindow"); }
    bool groupListShown = false;
    std::vector<QxGroupNode*> groupListExpanded;
    // Handle drawers shown in the views.
    void addHandleDrawer(QxDrawer* drawer) override {
        const fault_injection::Exempt recording;
        record("addHandleDrawer");
        // Kept apart from the temporary and overlay drawers: clearing one of these lists leaves
        // the others as they are.
        handleDrawers.push_back(drawer);
    }
    void clearHandleDrawers() override {
        record("clearHandleDrawers");
        handleDrawers.clear();
    }
    std::vector<QxDrawer*> handleDrawers;

    // ---- State ----
    std::vector<Call> calls;
    // A temporary figure: its points (one, two or three) and colour.
    struct TemporaryFigure {
        std::vector<Qx3DPoint> points;
        std::uint32_t rgb = 0;
    };
    std::vector<TemporaryFigure> temporaryFigures;
    std::vector<QxDrawer*> overlayDrawers;
    std::vector<QxInteractionView*> interactionViews;
    // The operation started through startInteraction; `handler` points at it.
    std::unique_ptr<QxInteractionHandler> ownedHandler;
    // Modes asked for through startInteraction and replaceInteraction, in order. A start that only
    // ended the running operation adds nothing.
    std::vector<int> startedModes;
    bool undoAllowed = false;
    std::set<int> disabledCommands;
    std::vector<std::u16string> statusMessages;
    int windowOrigin[2] = {0, 0};
    bool cursorVisible = true;
    bool drawingPlaneShown = true;
    bool rotationFrameSet = false;
    // What getInitialPrimitivePlacement answers (with cursorSize).
    double placementCentre[3] = {0, 0, 0};
    double placementAngles[3] = {0, 0, 0};
    CMy3DViewDoc* documentForViews = nullptr;
    Qx3DView* mainView = nullptr;
    Qx3DView* activeView = nullptr;
    double lastViewRangeBox[6] = {};
    std::vector<QxDrawer*> temporaryDrawers;
    std::vector<Qx3DPoint> gazePoints;
    std::function<bool(const Qx3DSegment&, Qx3DPoint&, Qx3DPoint&, int&, int&, int, int, int)>
        pickAnswer;
    bool hasCursorFrame = false;
    Qx3DPoint cursorFrameOrigin;
    Qx3DPoint cursorFrameAxes[3];
    int rotateEyeDirection = 0;
    std::u16string coordinateTexts[3];
    std::vector<int> postedCommands;
    int lockDepth = 0;
    // The deepest nesting reached so far; no method lowers it, and it shows whether locks were
    // nested even after all are released.
    int maxLockDepth = 0;
    int lockCount = 0;
    int unlockCount = 0;
    int updateDepth = 0;
    // Shared by the drawing lock and the update pair. No method resets it, so one check at the end
    // of a test covers the whole run.
    bool nestingError = false;

    int mainViewTextureType = 0;
    // The last texture display asked of the views (none yet: unset).
    std::optional<bool> textureDrawing;
    QxAnimationWindowServices* animationWindow = nullptr;
    QxInteractionHandler* handler = nullptr;
    int interactionMode = 0;
    // The modes for which isPersistentInteractionMode answers true. A test may replace the list;
    // no other method here reads it.
    std::vector<int> persistentModes{0,  1,  2,  4,  8,  13, 24, 25, 27, 40, 41,
                                     42, 43, 44, 51, 52, 53, 54, 57, 58, 59};
    bool selectionAvailable = true;
    int materialListIndex = -1;
    QxMaterial* editorMaterial = nullptr;
    float editLightAngle1 = 0.0f;
    float editLightAngle2 = 0.0f;
    bool editHeadlight = false;
    QxImageBuffer capture;
    double cursorCentre[3] = {0, 0, 0};
    double cursorAngles[3] = {0, 0, 0};
    double cursorSize[3] = {20, 20, 20};
    double lastFitBox[6] = {};
    double lastViewAngles[3] = {};
    bool lastResetMiniCamerasOnly = false;
    std::u16string lastAppliedViewpointName;
    std::u16string lastOrientedSystem;
    // Stands for the main camera: saved into and restored from systems.
    double mainViewAngle1 = 0.0;
    int listEntry = -1;
    QxRenderSettings render;
    QxAnimationSettings animation;

private:
    void record(const char* name) {
        // The exemption covers the growth of the list and the building of the name, and ends when
        // this function returns.
        const fault_injection::Exempt recording;
        calls.push_back({name, lockDepth});
    }
    void endOwnedInteraction() {
        // The operation is destroyed while interactionMode still holds its mode; only then does
        // the mode become 0. The help is shown last, with no handler left, which sends an empty
        // text. setInteractionHandler is not involved, so it does not appear in the call list.
        installDefaultInteraction();
        interactionMode = 0;
        showInteractionHelp();
    }
};

// A progress window that runs `start` at once and then blocks until finish()
// is called, from any thread, as the real modal window does.
class FakeProgressSession : public QxProgressSession {
public:
    // Receives progress reports and may be called from a worker thread. Its lists are public, so a
    // reader has to hold the mutex or wait until the work has stopped reporting.
    class Sink : public QxFileProgressSink {
    public:
        void setText(const std::u16string& text) override {
        const fault_injection::Exempt recording;
            std::lock_guard<std::mutex> lock(mutex);
            texts.push_back(text);
        }
        void setProgress(int percent) override {
        const fault_injection::Exempt recording;
            std::lock_guard<std::mutex> lock(mutex);
            progress.push_back(percent);
        }
        std::mutex mutex;
        std::vector<std::u16string> texts;
        std::vector<int> progress;
    };

    // The sink is a member of the session, so the reference must not be used after the session has
    // been destroyed.
    QxFileProgressSink& sink() override { return sink_; }
    void run(std::function<void()> start, std::function<void()> cancel) override {
        // Set before any callback, so a test can tell a session that was only opened from one
        // whose window was run.
        ran = true;
        // Runs on the calling thread and without holding mutex_, so work that completes at once
        // may call finish() from inside start; with the lock held that would deadlock.
        if (start)
            start();
        if (duringRun)
            duringRun();
        // Cancelling only informs the work. The wait below still needs finish(), so the cancelled
        // work has to report its end or the test hangs.
        if (cancelAfterStart && cancel)
            cancel();
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate is tested before waiting, so a finish() that came during start is not
        // lost, and it guards against spurious wake-ups. finished_ is never set back, so a second
        // run() would not block: each session serves one run.
        finishedSignal_.wait(lock, [this] { return finished_; });
    }
    void finish() override {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
        // Notified with the mutex still held, so run() cannot return, and its caller cannot
        // destroy the session, before this thread is done with the condition variable.
        finishedSignal_.notify_all();
    }
    bool isFinished() {
        std::lock_guard<std::mutex> lock(mutex_);
        return finished_;
    }

    // The user presses cancel right after the work started.
    bool cancelAfterStart = false;
    // Runs on the calling thread while the window is up, as a timer tick in
    // the real window's event loop would.
    std::function<void()> duringRun;
    bool ran = false;
    Sink sink_;

private:
    std::mutex mutex_;
    std::condition_variable finishedSignal_;
    bool finished_ = false;
};

// Answers come from the queues; a question without a scripted answer fails the
// test (when failOnUnscripted) and is answered with cancel / no / nothing.
class FakeDocumentPrompts : public QxDocumentPrompts {
public:
    // One answer to the save options dialog. With accept false the other two fields are ignored.
    struct SaveOptionsScript {
        bool accept = true;
        bool savePreview = true;
        std::u16string memo;
    };
    struct PasteScript {
        bool accept = true;
        int placement = 0;
        int fitting = 0;
    };

    Answer askYesNoCancel(const std::u16string& text) override {
        const fault_injection::Exempt recording;
        // Stored before an answer is looked up, so a question nobody scripted still appears in the
        // list with its text. The three kinds of question share this list but have separate answer
        // queues.
        questions.push_back(text);
        return nextScripted(yesNoCancelAnswers, "askYesNoCancel", Answer::cancel);
    }
    bool askYesNo(const std::u16string& text) override {
        const fault_injection::Exempt recording;
        questions.push_back(text);
        return nextScripted(yesNoAnswers, "askYesNo", false);
    }
    bool askOkCancel(const std::u16string& text) override {
        const fault_injection::Exempt recording;
        questions.push_back(text);
        return nextScripted(okCancelAnswers, "askOkCancel", false);
    }
    void showError(const std::u16string& text) override {
        const fault_injection::Exempt recording;
        errors.push_back(text);
    }
    void showMessage(const std::u16string& text) override {
        const fault_injection::Exempt recording;
        messages.push_back(text);
    }
    void setStatusMessage(const std::u16string& text) override {
        const fault_injection::Exempt recording;
        statusMessages.push_back(text);
    }
    std::optional<std::string> chooseSavePath(const std::u16string& filter) override {
        const fault_injection::Exempt recording;
        saveFilters.push_back(filter);
        // A scripted empty optional means the user cancelled and does not fail the test, unlike an
        // empty queue. The fallback is spelled out as an optional because nextScripted takes its
        // result type from it.
        return nextScripted(savePaths, "chooseSavePath", std::optional<std::string>());
    }
    bool editSaveOptions(bool& savePreview, std::u16string& memo) override {
        const fault_injection::Exempt recording;
        // The values are noted as they came in, before the script changes them, which shows what
        // the dialog would have displayed.
        shownSavePreview.push_back(savePreview);
        shownMemos.push_back(memo);
        if (saveOptions.empty()) {
            unscripted("editSaveOptions");
            return false;
        }
        SaveOptionsScript s = saveOptions.front();
        saveOptions.pop_front();
        // The entry has already been taken from the queue, so a declined dialog uses up its answer
        // and leaves both arguments unchanged.
        if (!s.accept)
            return false;
        // Accepting overwrites both arguments, so a script that is meant to keep the shown memo
        // has to repeat it.
        savePreview = s.savePreview;
        memo = s.memo;
        return true;
    }
    bool choosePasteOptions(int& placement, int& fitting) override {
        // Checked by hand instead of through nextScripted, since one answer fills two arguments.
        // When it is missing or declined, placement and fitting keep their values.
        if (pasteOptions.empty()) {
            unscripted("choosePasteOptions");
            return false;
        }
        PasteScript s = pasteOptions.front();
        pasteOptions.pop_front();
        if (!s.accept)
            return false;
        placement = s.placement;
        fitting = s.fitting;
        return true;
    }
    bool setClipboardBlock(const std::vector<std::uint8_t>& block) override {
        // A refused write keeps the earlier clipboard content, so a test can check that a failed
        // copy did not destroy it.
        if (!clipboardWritable)
            return false;
        clipboard = block;
        return true;
    }
    std::optional<std::vector<std::uint8_t>> clipboardBlock() override { return clipboard; }
    // A stored block of zero bytes still counts as present; only an unset optional means there is
    // none.
    bool hasClipboardBlock() override { return clipboard.has_value(); }
    std::unique_ptr<QxProgressSession> openProgress(const std::u16string& title) override {
        const fault_injection::Exempt recording;
        progressTitles.push_back(title);
        auto session = std::make_unique<FakeProgressSession>();
        // The settings are copied in before the session is handed out, so changing the prompts'
        // fields later does not affect a session that is already open.
        session->cancelAfterStart = cancelNextProgress;
        session->duringRun = whileProgressRuns;
        // The cancel request is used up by one session, while whileProgressRuns stays and is given
        // to following sessions too.
        cancelNextProgress = false;
        // The caller owns the session. This pointer dangles once the caller drops it, so a test
        // may use it only while the session lives, for example from another thread that calls
        // finish().
        lastProgress = session.get();
        return session;
    }
    std::vector<std::string> chooseOpenPaths(const std::u16string& filter,
                                             QxExchangeOptions&) override {
        const fault_injection::Exempt recording;
        // Both open dialogs write their filter here, but each answers from its own queue,
        // openPaths or openPath. The exchange options are not touched.
        openFilters.push_back(filter);
        return nextScripted(openPaths, "chooseOpenPaths", std::vector<std::string>());
    }
    std::optional<std::string> chooseOpenPath(const std::u16string& filter) override {
        const fault_injection::Exempt recording;
        openFilters.push_back(filter);
        return nextScripted(openPath, "chooseOpenPath", std::optional<std::string>());
    }
    void addRecentFile(const std::string& path) override {
        const fault_injection::Exempt recording;
        recentFiles.push_back(path);
    }
    void rememberLastFolder(const std::string& folder) override {
        const fault_injection::Exempt recording;
        lastFolders.push_back(folder);
    }
    void documentPathChanged() override { ++pathChanges; }
    void setWaitCursor(bool on) override {
        // Calls must balance: on, on, off, off ends with depth 0 and waitCursorShown 2. A leading
        // off gives -1 and fails the test at once, whatever failOnUnscripted says; the failure is
        // not fatal and the code goes on.
        waitCursorDepth += on ? 1 : -1;
        if (waitCursorDepth < 0)
            ADD_FAILURE() << "wait cursor ended more often than started";
        if (on)
            ++waitCursorShown;
    }
    bool startNewProcess(const std::vector<std::string>& paths) override {
        const fault_injection::Exempt recording;
        newProcesses.push_back(paths);
        return newProcessStarts;
    }
    void chooseImportPlacement(int& where, int& how) override {
        const fault_injection::Exempt recording;
        // Records the values offered to the dialog. They also remain the result when no choice is
        // scripted, because the call has no return value to signal a cancel.
        shownPlacements.emplace_back(where, how);
        if (placementChoices.empty()) {
            unscripted("chooseImportPlacement");
            return;
        }
        where = placementChoices.front().first;
        how = placementChoices.front().second;
        placementChoices.pop_front();
    }
    // An export's save dialog: records the request, lets `exportOptionsEdit`
    // play the option dialog, then answers from `savePaths` like
    // chooseSavePath.
    std::optional<std::string> chooseExportPath(const std::u16string& filter,
                                                const std::u16string& defaultExtension,
                                                QxExportOptionDialog optionDialog,
                                                QxExchangeOptions& options) override {
        const fault_injection::Exempt recording;
        exportExtensions.push_back(defaultExtension);
        exportOptionDialogs.push_back(optionDialog);
        // The options are edited before the path is chosen, so the changes stay even if the path
        // answer is a cancel. The edit is not used up and applies to each export until the test
        // clears it.
        if (exportOptionsEdit)
            exportOptionsEdit(options);
        // The filter ends up in saveFilters and the answer comes off savePaths, so ordinary saves
        // and exports must be scripted there in the order in which they happen.
        return chooseSavePath(filter);
    }

    // ---- Script ----
    // Each entry is one open dialog's answer; an empty list is Cancel.
    std::deque<std::vector<std::string>> openPaths;
    // Each entry is one single-file open dialog's answer; nothing is Cancel.
    std::deque<std::optional<std::string>> openPath;
    bool newProcessStarts = true;
    // (where, how) the placement dialog ends with.
    std::deque<std::pair<int, int>> placementChoices;
    // Switch off to let unscripted questions pass silently with their fallback answer.
    bool failOnUnscripted = true;
    std::deque<Answer> yesNoCancelAnswers;
    std::deque<bool> yesNoAnswers;
    std::deque<bool> okCancelAnswers;
    std::deque<std::optional<std::string>> savePaths;
    std::deque<SaveOptionsScript> saveOptions;
    std::deque<PasteScript> pasteOptions;
    bool clipboardWritable = true;
    std::optional<std::vector<std::uint8_t>> clipboard;
    // The next progress window is cancelled right after its work started.
    bool cancelNextProgress = false;
    // Given to every progress window (FakeProgressSession::duringRun).
    std::function<void()> whileProgressRuns;

    // Plays the option dialog of the next export save dialogs (may be empty).
    std::function<void(QxExchangeOptions&)> exportOptionsEdit;

    // ---- Record ----
    std::vector<std::u16string> exportExtensions;
    std::vector<QxExportOptionDialog> exportOptionDialogs;
    std::vector<std::u16string> questions;
    std::vector<std::u16string> errors;
    std::vector<std::u16string> messages;
    std::vector<std::u16string> statusMessages;
    std::vector<std::u16string> saveFilters;
    std::vector<bool> shownSavePreview;
    std::vector<std::u16string> shownMemos;
    std::vector<std::u16string> progressTitles;
    std::vector<std::u16string> openFilters;
    // In the order added (the newest last).
    std::vector<std::string> recentFiles;
    std::vector<std::string> lastFolders;
    int pathChanges = 0;
    int waitCursorDepth = 0;
    int waitCursorShown = 0;
    std::vector<std::vector<std::string>> newProcesses;
    std::vector<std::pair<int, int>> shownPlacements;
    // The last session handed out; valid while its caller keeps it.
    FakeProgressSession* lastProgress = nullptr;

private:
    void unscripted(const char* what) {
        if (failOnUnscripted)
            ADD_FAILURE() << "unscripted prompt: " << what;
    }
    // The next scripted answer, or the fallback (and the unscripted note)
    // when the test scripted none.
    template <class Answers, class Value>
    Value nextScripted(Answers& answers, const char* what, Value fallback) {
        if (answers.empty()) {
            unscripted(what);
            return fallback;
        }
        // Copied out before pop_front, which destroys the front element and would leave a
        // reference dangling.
        Value a = answers.front();
        answers.pop_front();
        return a;
    }
};
