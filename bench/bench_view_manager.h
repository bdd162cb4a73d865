/*
 * Answers the view-manager interface with constants, so that document operations can call it with
 * no window, view or drawing thread behind it. Queries give null, zero, false or an empty result,
 * and output parameters are left unwritten. The exceptions are the document pointer, the two
 * settings objects, which are real and keep their changes, and updateTextureRegion, whose answer
 * depends on its argument.
 */
#pragma once
// A view manager without views for the benchmarks that run operations on a
// real document: every call does nothing (the drawing lock only counts).

#include "document/QxAnimationSettings.h"
#include "document/QxRenderSettings.h"
#include "document/QxViewManagerServices.h"
#include "geometry/QxImageBuffer.h"
#include "interfaces/QxInteractionHandler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BenchViewManager : public QxViewManagerServices {
public:
    // The document is held by a plain pointer and is not deleted here, so it has to outlive any
    // use of document().
    explicit BenchViewManager(CMy3DViewDoc* document) : doc(document) {}

    // A plain counter with no lower bound: balanced calls bring it back to 0, and an unmatched
    // unlock makes it negative. It is not atomic, so calls from several threads at once would be a
    // data race.
    void lockDrawing() override { ++lockDepth; }
    void unlockDrawing() override { --lockDepth; }
    void notifyGroupsChanged(const std::vector<QxGroupNode*>& /*nodes*/) override {}
    void redraw(bool /*all*/) override {}
    void refreshHandlerOptionDialog() override {}
    void invalidateTexture(QxTexture* /*texture*/) override {}
    void updateBackgroundImage() override {}
    int getMainViewTextureType() const override { return 0; }
    // Null stands for no animation window, so code that asks for it has to cope with null.
    QxAnimationWindowServices* getAnimationWindow() override { return nullptr; }
    // Returns at once, since this manager starts no threads that could still be drawing.
    void waitForDrawingThreads() override {}
    void beginUpdate() override {}
    void endUpdate() override {}
    void clearDrawingEngines() override {}
    void updateSkySphereImage() override {}
    void resetViewRanges(bool /*miniCamerasOnly*/) override {}
    void fitToBox(const double /*box*/[6]) override {}
    void set3DViewAngles(double /*a1*/, double /*a2*/, double /*a3*/, bool /*redraw*/) override {}
    void applyViewpointToMainCamera(const QxViewpoint& /*viewpoint*/) override {}
    void fitMiniCameraWindows() override {}
    void setTextureDrawing(bool /*on*/) override {}
    // The result is the opposite of skipWholeTexture: false gives true and true gives false. No
    // pixel is read or copied in either case, so bgra is never dereferenced.
    bool updateTextureRegion(QxTexture* /*texture*/, int /*x*/, int /*y*/, int /*width*/,
                             int /*height*/, const std::uint8_t* /*bgra*/,
                             bool skipWholeTexture) override {
        return !skipWholeTexture;
    }
    // The three references are left as they were, so a caller that reads them afterwards must have
    // set them beforehand.
    void getEditLight(float& /*angle1*/, float& /*angle2*/, bool& /*headlight*/) const override {}
    void setEditLight(float /*angle1*/, float /*angle2*/, bool /*headlight*/) override {}
    // The image is a default-constructed one, not a picture of any scene.
    QxImageBuffer captureMainView() override { return {}; }
    QxInteractionHandler* currentInteractionHandler() override { return nullptr; }
    void resetToDefaultInteraction() override {}
    void resetInteractionUnlessPersistent() override {}
    int currentInteractionMode() const override { return 0; }
    bool isPersistentInteractionMode(int /*mode*/) const override { return false; }
    bool requireSelectionBeforeCommand(int /*commandId*/) override { return false; }
    // Nothing is added to the output list and nothing is removed from it; entries already there
    // remain.
    bool requireSelectionBeforeCommand(std::vector<int>& /*out*/, const QxCommandSelectionRequest& /*request*/, int /*commandId*/) override { return false; }
    // The factory is never invoked, so no handler comes into being, and false is returned for
    // every mode. Work that would happen inside the handler is therefore not part of what a
    // benchmark measures.
    bool startInteraction(int /*mode*/, std::function<std::unique_ptr<QxInteractionHandler>()> /*make*/) override { return false; }
    void installDefaultInteraction() override {}
    void setInteractionHandler(int /*mode*/) override {}
    void showInteractionHelp() override {}
    std::vector<QxInteractionView*> getInteractionViews() override { return {}; }
    void enableCommand(int /*commandId*/, bool /*enable*/) override {}
    void setStatusMessage(const std::u16string& /*text*/) override {}
    void optionWindowOrigin(int& /*x*/, int& /*y*/) override {}
    // Temporary points, segments and triangles are dropped rather than stored, which is why the
    // remove, clear and redraw calls below have nothing to act on.
    void addTemporaryPoint(const Qx3DPoint& /*p*/, std::uint32_t /*rgb*/) override {}
    void addTemporarySegment(const Qx3DPoint& /*p0*/, const Qx3DPoint& /*p1*/, std::uint32_t /*rgb*/) override {}
    void addTemporaryTriangle(const Qx3DPoint& /*p0*/, const Qx3DPoint& /*p1*/, const Qx3DPoint& /*p2*/, std::uint32_t /*rgb*/) override {}
    void removeLastTemporaryFigure() override {}
    void clearTemporaryFigures() override {}
    void redrawTemporaryFigures() override {}
    void deleteTemporaryDrawers() override {}
    void clearTemporaryDrawers() override {}
    // The pointer is neither kept nor deleted, so passing a drawer here does not change who must
    // free it.
    void addOverlayDrawer(QxDrawer* /*drawer*/) override {}
    void clearOverlayDrawers() override {}
    void drawOverlaysNow() override {}
    void redrawFigures(const std::vector<QxDrawer*>& /*drawers*/) override {}
    void redrawMovingFigures(const std::vector<QxDrawer*>& /*drawers*/) override {}
    void setDraw3DCursor(bool /*show*/) override {}
    bool is3DCursorVisible() const override { return false; }
    void setDrawingPlaneDrawing(bool /*on*/) override {}
    void setRotationFrameFromCursor() override {}
    void clearRotationFrame() override {}
    // The array parameters are really pointers to the caller's storage, and none of their elements
    // is written. The same holds for get3DCursor below.
    void getInitialPrimitivePlacement(double /*centre*/[3], double /*angles*/[3], double /*size*/[3]) const override {}
    void get3DCursor(double /*centre*/[3], double /*angles*/[3], double /*size*/[3]) const override {}
    void set3DCursor(const double /*centre*/[3], const double /*angles*/[3]) override {}
    // A fixed index 0, given without looking at the document's material list, which may be empty.
    int selectedMaterialListIndex() const override { return 0; }
    QxMaterial* materialInEditor() const override { return nullptr; }
    void showMaterialInEditor(QxMaterial* /*material*/) override {}
    void refreshMaterialEditor() override {}
    void refreshMaterialPreviews() override {}
    void notifyAnimationPositionChanged() override {}
    void clearAnimationWindow() override {}
    void clearRenderObjects() override {}
    // Returns the member itself, so a benchmark can set options here before an operation, and they
    // last until changed again. The reference is valid as long as this manager lives.
    QxRenderSettings& renderSettings() override { return render; }
    QxAnimationSettings& animationSettings() override { return animation; }
    void saveViewToCoordinateSystem(QxUserCoordinateSystem& /*system*/) override {}
    void orientViewsToCoordinateSystem(const QxUserCoordinateSystem& /*system*/) override {}
    void restoreViewFromCoordinateSystem(QxUserCoordinateSystem& /*system*/) override {}
    void selectCoordinateSystemListEntry(int /*index*/) override {}
    void set3DCursorSize(const double /*size*/[3]) override {}
    void postNewDocumentCommand() override {}
    void moveAnimationCameraToCurrentFrame() override {}
    // Gives back the constructor's pointer unchanged, so operations that reach the document
    // through the manager work on the real one.
    CMy3DViewDoc* document() override { return doc; }
    // The main and active views are both null and the list of editing views is empty, so loops
    // over views run zero times.
    Qx3DView* getMainView() override { return nullptr; }
    Qx3DView* getActiveView() override { return nullptr; }
    void setActiveView(Qx3DView* /*view*/) override {}
    std::vector<Qx3DView*> getEditingViews() override { return {}; }
    void setViewRangeByBox(const double /*box*/[6]) override {}
    void addTemporaryDrawer(QxDrawer* /*drawer*/) override {}
    void removeTemporaryDrawer(QxDrawer* /*drawer*/) override {}
    void fit() override {}
    // Reports no hit for any ray, and leaves the point, normal, figure index and part kind
    // untouched; they mean nothing after this call.
    bool pickPointOnFigures(const Qx3DSegment& /*ray*/, Qx3DPoint& /*point*/, Qx3DPoint& /*normal*/, int& /*figureIndex*/, int& /*partKind*/, int /*x*/, int /*y*/, Qx3DView& /*view*/, int /*snapKind*/) override { return false; }
    bool get3DCursorFrame(Qx3DPoint& /*origin*/, Qx3DPoint /*axes*/[3]) const override { return false; }
    int getRotateEyeDirection() const override { return 0; }
    void refreshTextures() override {}
    void refreshGroupAndAnimationWindows() override {}
    void refreshMaterialWindows() override {}
    void refreshCoordinateSystemList() override {}
    void refreshScene() override {}
    void showMouseCoordinates(const std::u16string& /*x*/, const std::u16string& /*y*/, const std::u16string& /*z*/) override {}
    // The command is discarded rather than queued, so an operation that relies on a posted
    // follow-up ends without it.
    void postCommand(int /*commandId*/) override {}
    void refreshEyePositionList() override {}

    CMy3DViewDoc* doc = nullptr;
    // Zero when lockDrawing and unlockDrawing calls are balanced. It is public, so a benchmark can
    // read it directly.
    int lockDepth = 0;
    QxRenderSettings render;
    QxAnimationSettings animation;
};
