/*
 * Runs the placement as a repeated restore-and-rewrite: each application undoes the pending
 * records, snapshots the targets again and projects the texture anew, so previews do not pile up.
 * The settings in form_.values are the shared state; mouse drags change them and applyMapping
 * turns them into a frame, a box and texture coordinates. begin has to run first, because it
 * supplies the targets, the snapshots and the automatic frame that the later steps use. An
 * operation ends either by handing the pending records to the document as one undo step or by
 * undoing them. Both ways leave the pending list empty, so the destructor then has nothing left to
 * undo.
 */
#include "materials/textures/QxTextureMappingHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxHeightFieldTextureUndoRecord.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxDisplayedTextureKind.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxSurfaceTextureUndoRecord.h"
#include "figures/materials/QxTexCoords.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxInteractionView.h"
#include "materials/textures/QxTextureFrameDrawer.h"
#include "materials/textures/QxTextureUseMask.h"
#include "mesh/QxFigureTextureUndoRecord.h"
#include "mesh/QxTriangleFigure.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "subdivision/QxSDivSurfaceTexCoordUndoRecord.h"

#include <algorithm>
#include <utility>

namespace {

// A part index beyond the parts list counts as not selected unless the whole figure is a target.
// With parts {true, false}, part 0 is mapped, while parts 1 and 2 are not.
bool textureMappingPartSelected(const QxTextureMappingTarget& target, std::size_t part) {
    return target.whole || (part < target.parts.size() && target.parts[part]);
}

// The drawing lock for one scope.
class TextureMappingDrawingLock {
public:
    // Locks on construction and unlocks on destruction, so an early return, such as the one in
    // applyMapping without a texture, still releases the lock.
    explicit TextureMappingDrawingLock(QxViewManagerServices& views) : views_(views) {
        views_.lockDrawing();
    }
    ~TextureMappingDrawingLock() { views_.unlockDrawing(); }
    // A copy would unlock a second time for a single lock, so copying is ruled out.
    TextureMappingDrawingLock(const TextureMappingDrawingLock&) = delete;
    TextureMappingDrawingLock& operator=(const TextureMappingDrawingLock&) = delete;

private:
    QxViewManagerServices& views_;
};

// Takes kind k off one figure (the parts to map only).
void removeTextureKindFrom(const QxTextureMappingTarget& target, int kind) {
    QxModelFigure* figure = target.figure;
    switch (figure->getType()) {
    case kFigureTriangle: {
        auto* triangle = static_cast<QxTriangleFigure*>(figure);
        // A triangle stores one mapping with no kind of its own. It is treated as kind 0, and only
        // while the views display kind 0; in any other case it is left alone.
        if (kind == 0 && triangle->getStoredTextureMapping() != nullptr &&
            getDisplayedTextureKind() == 0)
            triangle->setTextureMapping(nullptr);
        break;
    }
    case kFigureTriangleMesh: {
        auto* mesh = static_cast<QxTriangleMeshFigure*>(figure);
        QxTriangleTexCoordsList* list = mesh->getTextureCoordsOfKind(kind);
        if (list == nullptr)
            break;
        // Tracks whether an entry survives. With three entries and only part 1 selected, entries 0
        // and 2 stay and so does the list; the list itself is dropped only once all its entries
        // are null.
        bool anyLeft = false;
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (textureMappingPartSelected(target, i))
                (*list)[i].reset();
            anyLeft = anyLeft || (*list)[i] != nullptr;
        }
        if (!anyLeft)
            mesh->setTextureCoordsOfKind(kind, nullptr);
        mesh->markChanged();
        break;
    }
    case kFigureSDivSurface: {
        auto* surface = static_cast<QxSDivSurfaceFigure*>(figure);
        QxSDivSurfaceMesh* mesh = surface->controlMesh();
        if (mesh == nullptr)
            break;
        QxSDivFaceCorners face;
        // The order of the tests matters: getFaceVertices fills face, and only after it succeeds
        // is texCoords looked at. Only the slot of this kind is reset, so the face's other kinds
        // keep their coordinates.
        for (std::size_t i = 0; i < mesh->faces.size(); ++i)
            if (textureMappingPartSelected(target, i) &&
                mesh->getFaceVertices(static_cast<std::int32_t>(i), face) &&
                face.texCoords != nullptr)
                face.texCoords[kind].reset();
        // Runs once after the loop, so the subdivided surface is rebuilt from the finished control
        // mesh and not per face.
        surface->updateSubdivision();
        break;
    }
    // NURBS surfaces and height fields are cleared as a whole; the target's part selection is not
    // consulted for them.
    case kFigureNurbsSurface:
        static_cast<QxNurbsSurfaceFigure*>(figure)->setTextureBinding(kind, nullptr, 0, 0, 1, 1);
        break;
    case kFigureHeightField:
        static_cast<QxHeightFieldFigure*>(figure)->setMapping(kind, nullptr);
        break;
    default:
        break;
    }
}

// Holds the selector in a function-local static, which is created on first use. It can therefore
// be installed at any point of start-up, and it is empty until then.
std::function<void(int)>& textureListPaneSelector() {
    static std::function<void(int)> select;
    return select;
}

} // namespace

// Replaces any earlier selector. An empty function switches the selection off, since commit tests
// it before calling.
void setTextureListPaneSelector(std::function<void(int)> select) {
    textureListPaneSelector() = std::move(select);
}

// Builds one bit mask per figure, bit k standing for kind k, and merges the masks. A mask of 5
// (binary 101) marks kinds 0 and 2, and a kind once marked stays marked whatever the later figures
// carry.
std::array<bool, QxTextureMappingForm::kindCount>
textureKindsCarriedBy(const std::vector<QxTextureMappingTarget>& targets) {
    std::array<bool, QxTextureMappingForm::kindCount> carried{};
    for (const QxTextureMappingTarget& target : targets) {
        const QxModelFigure& figure = *target.figure;
        int mask = 0;
        if (figure.getType() == kFigureTriangle) {
            // The same condition as in removeTextureKindFrom, so a triangle reports kind 0 only
            // when a deletion would act on it. The two must change together.
            mask = static_cast<const QxTriangleFigure&>(figure).getStoredTextureMapping() &&
                           getDisplayedTextureKind() == 0
                       ? 1
                       : 0;
        } else if (figure.getType() == kFigureTriangleMesh) {
            // A kind counts when one of its entries has a texture.
            const auto& mesh = static_cast<const QxTriangleMeshFigure&>(figure);
            for (int k = 0; k < QxTextureMappingForm::kindCount; ++k)
                if (const QxTriangleTexCoordsList* list = mesh.getTextureCoordsOfKind(k))
                    for (const auto& entry : *list)
                        if (entry && entry->texture) {
                            mask |= 1 << k;
                            // One textured entry settles this kind; the outer loop goes on with
                            // the next one.
                            break;
                        }
        } else {
            mask = textureUseMaskOf(figure, nullptr);
        }
        for (int k = 0; k < QxTextureMappingForm::kindCount; ++k)
            carried[k] = carried[k] || (mask & (1 << k)) != 0;
    }
    return carried;
}

// The window is opened last because it receives this object, whose drawer and manipulator exist by
// then. Both frames stay identity until begin fits them to the targets.
QxTextureMappingHandler::QxTextureMappingHandler(QxViewManagerServices& views_,
                                                 CMy3DViewDoc& document_, bool limited_,
                                                 QxTexture* texture)
    : views(views_), document(document_), form_(getDisplayedTextureKind()), limited(limited_),
      texture_(texture) {
    form_.setLimitedToSurfaces(limited);
    form_.setTextureChosen(texture != nullptr);
    automaticFrame = identityTextureFrame();
    frame = identityTextureFrame();
    frameDrawer_ = std::make_unique<QxTextureFrameDrawer>();
    // The drawer exists even when limited, because updateFrameDrawer uses it without a test; only
    // its registration with the views is left out.
    if (!limited)
        views.addTemporaryDrawer(frameDrawer_.get());
    manipulator_ = std::make_unique<QxAxisManipulator>(views.getMainInteractionView());
    window_ = openOptionWindow(*this);
}

// The views hold plain pointers to the frame drawer and the manipulator, so both are taken out of
// the views here, before the members that own them are destroyed.
QxTextureMappingHandler::~QxTextureMappingHandler() {
    window_.reset();
    views.clearTemporaryDrawers();
    undoPending();
    if (manipulatorShown)
        views.clearOverlayDrawers();
    views.redraw(true);
}

// The order carries the result: snapshots come before any write, the automatic frame before
// computeFrame, which passes it on, and the base point before applyMapping, which centres the box
// on it.
void QxTextureMappingHandler::begin(std::vector<QxTextureMappingTarget> newTargets) {
    targets = std::move(newTargets);
    recordUndoSnapshots();
    // An empty target list does not count as all triangles, and a single figure of another type
    // clears the flag.
    bool allTriangles = !targets.empty();
    for (const QxTextureMappingTarget& target : targets)
        allTriangles = allTriangles && target.figure->getType() == kFigureTriangle;
    automaticFrame = computeAutomaticTextureFrame(collectTextureFitPoints(targets));
    form_.setCarriedKinds(textureKindsCarriedBy(targets));
    form_.setAllTriangles(allTriangles);
    setBaseFromWorld(computeFrame());
    applyMapping();
    // A window opening in mode 2 (remembered from the last OK) shows the
    // manipulator it drags with.
    if (!limited)
        updateManipulator();
    if (window_)
        window_->showFormValues();
}

// Appends without clearing, so the list has to be empty beforehand; applyMapping ensures this
// through undoPending. Figure types outside the switch get no record.
void QxTextureMappingHandler::recordUndoSnapshots() {
    auto triangles = std::make_unique<QxFigureTextureUndoRecord>();
    for (const QxTextureMappingTarget& target : targets) {
        QxModelFigure* figure = target.figure;
        switch (figure->getType()) {
        case kFigureTriangle:
            triangles->addFigure(figure);
            break;
        case kFigureTriangleMesh:
            pending.push_back(std::make_unique<QxTriangleMeshTextureUndoRecord>(
                static_cast<QxTriangleMeshFigure*>(figure)));
            break;
        case kFigureSDivSurface:
            pending.push_back(std::make_unique<QxSDivSurfaceTexCoordUndoRecord>(
                static_cast<QxSDivSurfaceFigure*>(figure)));
            break;
        case kFigureNurbsSurface:
            pending.push_back(std::make_unique<QxSurfaceTextureUndoRecord>(
                static_cast<QxNurbsSurfaceFigure*>(figure)));
            break;
        case kFigureHeightField:
            pending.push_back(std::make_unique<QxHeightFieldTextureUndoRecord>(
                static_cast<QxHeightFieldFigure*>(figure)));
            break;
        default:
            break;
        }
    }
    // Keeps an empty triangle record out of the undo step.
    if (triangles->getFigureCount() > 0)
        pending.push_back(std::move(triangles));
}

// Undoes in reverse order of recording and then drops the records. A new snapshot is therefore
// needed before the figures are written again.
void QxTextureMappingHandler::undoPending() {
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
        (*it)->undo();
    pending.clear();
}

QxTextureFrameMatrices QxTextureMappingHandler::buildFrame(const QxTextureMappingSettings& s) {
    QxTextureFrameInputs inputs;
    inputs.userSystem.forward = document.getWorldToUcsMatrix();
    inputs.userSystem.inverse = document.getUcsToWorldMatrix();
    // The camera stays identity unless the direction is taken from the view and a main view
    // exists. It is read on each call, so a mapping from the view uses the camera as it stands at
    // that application.
    inputs.camera = identityTextureFrame();
    if (s.direction == kTextureFromView) {
        if (QxInteractionView* main = views.getMainInteractionView()) {
            main->camera().getWorldToGazeMatrix(inputs.camera.forward);
            invertAffineMatrix(inputs.camera.forward, inputs.camera.inverse);
        }
    }
    inputs.automatic = automaticFrame;
    inputs.rotationDegrees = s.rotation;
    return buildTextureProjectionFrame(s.direction, inputs);
}

// Rebuilds frame and box from the current settings and targets, which discards any earlier
// widening or shift of the box. applyMapping has to redo that step after each call.
void QxTextureMappingHandler::collectBox() {
    frame = buildFrame(form_.values);
    box = collectTextureProjectionBox(targets, frame.forward);
    updateFrameDrawer();
}

void QxTextureMappingHandler::updateFrameDrawer() {
    frameDrawer_->setFrame(form_.values.method, box.max, box.min, frame.inverse);
}

// The box lies in projection space, so its centre goes back through the inverse frame to become a
// world point. The stored base point has no influence on the result.
Qx3DPoint QxTextureMappingHandler::computeFrame() {
    TextureMappingDrawingLock lock(views);
    collectBox();
    return box.centre().transformed(frame.inverse);
}

// The form keeps the base in user coordinates as floats, and applyMapping converts it back to
// world. Nothing is re-applied here, so callers follow up with applyMapping.
void QxTextureMappingHandler::setBaseFromWorld(const Qx3DPoint& world) {
    const Qx3DPoint user = document.worldToUcs(world);
    form_.values.baseX = static_cast<float>(user.x);
    form_.values.baseY = static_cast<float>(user.y);
    form_.values.baseZ = static_cast<float>(user.z);
    placeManipulatorAtBase();
}

void QxTextureMappingHandler::placeManipulatorAtBase() {
    const QxTextureMappingSettings& s = form_.values;
    manipulator_->origin = Qx3DPoint(s.baseX, s.baseY, s.baseZ);
}

// Acts only when the mode and manipulatorShown disagree, so repeated calls neither add the overlay
// twice nor redraw needlessly.
void QxTextureMappingHandler::updateManipulator() {
    if (form_.values.mode == 2 && !manipulatorShown) {
        manipulatorShown = true;
        placeManipulatorAtBase();
        views.addOverlayDrawer(manipulator_.get());
        views.redraw(true);
    } else if (form_.values.mode != 2 && manipulatorShown) {
        manipulatorShown = false;
        views.clearOverlayDrawers();
        views.redraw(true);
    }
}

void QxTextureMappingHandler::onModeChanged() {
    updateManipulator();
    views.showInteractionHelp();
}

void QxTextureMappingHandler::highlightManipulatorPartAt(const QxMousePoint& point,
                                                         QxInteractionView& view) {
    // Starts at noPart so that a hit test that writes nothing clears the highlight.
    int part = QxAxisManipulator::noPart;
    manipulator_->hitTest(point, view, part);
    // Redraws the overlays only when the part changes, not on every mouse move. The part is also
    // read by the base drag as its movement restriction, and it stays fixed during a drag because
    // this method is called only while no button drag is active.
    if (part != manipulator_->highlightedPart) {
        manipulator_->highlightedPart = part;
        views.drawOverlaysNow();
    }
}

// The inner block bounds the drawing lock: it is released before the final redraw.
void QxTextureMappingHandler::applyMapping() {
    {
        TextureMappingDrawingLock lock(views);
        // Puts the figures back to their state before the operation and snapshots that state
        // again, since undoing uses up the records. Without this the new preview would be written
        // over the previous one, and the next snapshot would hold a preview.
        if (!pending.empty()) {
            undoPending();
            recordUndoSnapshots();
        }
        const QxTextureMappingSettings& s = form_.values;
        const Qx3DPoint base = document.ucsToWorld(Qx3DPoint(s.baseX, s.baseY, s.baseZ));
        placeManipulatorAtBase();
        applied = true;
        collectBox();
        // Leaves the whole method, not just the block: the figures stay as restored, while the
        // frame and box are already up to date.
        if (texture_ == nullptr)
            return;
        // The base is brought into projection space because the box lives there. A box from 0 to
        // 10 in x with base x 7 is widened to -0.00005..10.00005 and then shifted by 2 to
        // 1.99995..12.00005.
        box.enlargeAndCentreOn(base.transformed(frame.forward));
        // collectBox gave the drawer the unshifted box, so it is set again with the one actually
        // used for mapping.
        updateFrameDrawer();
        // Direction and rotation are not copied because frame.forward already contains them.
        QxTextureMappingValues values;
        values.kind = s.kind;
        values.method = s.method;
        values.startU = s.startU;
        values.startV = s.startV;
        values.countU = s.countU;
        values.countV = s.countV;
        writeTextureProjection(targets, values, frame.forward, box, document.getWorldToUcsMatrix(),
                               texture_);
    }
    document.setModified();
    views.redraw(true);
}

// The texture is stored before applyMapping reads it. A null texture only updates the form;
// nothing is re-applied.
void QxTextureMappingHandler::chooseTexture(QxTexture* texture) {
    texture_ = texture;
    form_.setTextureChosen(texture != nullptr);
    if (texture != nullptr) {
        document.setModified();
        applyMapping();
    }
}

// applyMapping restores the figures first, so the preview written under the former kind disappears
// and only the new kind is written.
void QxTextureMappingHandler::onKindChanged() {
    applied = false;
    applyMapping();
}

// A new direction changes the projection axes and with them the box, so the base returns to the
// new box centre and a dragged base is given up. This has to precede applyMapping, which reads the
// base.
void QxTextureMappingHandler::onDirectionChanged() {
    setBaseFromWorld(computeFrame());
    applied = false;
    applyMapping();
}

void QxTextureMappingHandler::onResetPressed() {
    form_.resetTiling();
    setBaseFromWorld(computeFrame());
    applyMapping();
}

void QxTextureMappingHandler::commit() {
    // Catches settings changed since the last application, which setApplied(false) marks.
    if (!applied && texture_ != nullptr)
        applyMapping();
    auto* step = new QxCompoundUndoRecord();
    step->name = u"テクスチャの設定";
    // release gives up each record's ownership to the step and leaves a null pointer in the list.
    for (std::unique_ptr<QxUndoRecord>& record : pending)
        step->addRecord(record.release());
    // The null entries must go: undoPending, which the destructor calls, would otherwise call undo
    // through them.
    pending.clear();
    document.addUndoRecord(step);
    document.setModified();
    views.clearTemporaryDrawers();
    views.redraw(true);
    // The applied texture becomes the one selected in the texture list pane.
    const std::vector<QxTexture*>& list = document.getTextureList();
    // A texture that is not in the document's list gives no position, and the pane's selection is
    // then left alone.
    const auto used = std::find(list.begin(), list.end(), texture_);
    if (texture_ != nullptr && used != list.end())
        if (const std::function<void(int)>& select = textureListPaneSelector())
            select(static_cast<int>(used - list.begin()));
    views.resetToDefaultInteraction();
}

// Removes the kind from the figures as they stand, preview included. The pending records still
// hold the state before the operation, so undoing the step brings that state back and not the
// preview.
void QxTextureMappingHandler::deleteKind() {
    const int kind = form_.values.kind;
    {
        TextureMappingDrawingLock lock(views);
        for (const QxTextureMappingTarget& target : targets)
            removeTextureKindFrom(target, kind);
    }
    auto* step = new QxCompoundUndoRecord();
    step->name = u"テクスチャの設定削除";
    for (std::unique_ptr<QxUndoRecord>& record : pending)
        step->addRecord(record.release());
    pending.clear();
    document.addUndoRecord(step);
    document.setModified();
    views.redraw(true);
    views.resetToDefaultInteraction();
}

void QxTextureMappingHandler::cancel() {
    // Waits for the drawing threads before the records rewrite the figures' texture data.
    views.waitForDrawingThreads();
    {
        TextureMappingDrawingLock lock(views);
        undoPending();
        document.setModified();
    }
    views.clearTemporaryDrawers();
    views.redraw(true);
    views.resetToDefaultInteraction();
}

// Call this after the drag flags are set, because getCursor chooses the drag cursor from them. The
// capture taken here is given back by endDrag.
void QxTextureMappingHandler::startDragCursor(QxInteractionView& view) {
    view.updateViewCursor();
    view.captureMouse();
}

void QxTextureMappingHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    document.setModified();
    pressPoint = point;
    // Moves are computed from these saved values and the press point, not from the previous move,
    // so rounding does not build up during a drag and returning to the press point restores the
    // values.
    saved = form_.values;
    switch (form_.values.mode) {
    case 0:
        leftDrag = true;
        break;
    // Both flags are set because either button rotates in this mode.
    case 1:
        leftDrag = rightDrag = true;
        break;
    case 2:
        leftDrag = baseDrag = true;
        break;
    default:
        return;
    }
    startDragCursor(view);
}

void QxTextureMappingHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    document.setModified();
    pressPoint = point;
    saved = form_.values;
    switch (form_.values.mode) {
    case 0:
        rightDrag = true;
        break;
    case 1:
        leftDrag = rightDrag = true;
        break;
    // A right click places the base directly on the point hit and starts no drag, so no capture is
    // taken. If nothing is hit, the settings stay unchanged.
    case 2: {
        Qx3DPoint hit;
        Qx3DPoint normal;
        int figureIndex = -1;
        int partKind = 0;
        if (view.get3DPointByMouse(hit, normal, figureIndex, partKind, point.x, point.y)) {
            setBaseFromWorld(hit);
            showValuesInWindow();
            applyMapping();
        }
        return;
    }
    default:
        return;
    }
    startDragCursor(view);
}

void QxTextureMappingHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!leftDrag && !rightDrag) {
        if (form_.values.mode == 2)
            highlightManipulatorPartAt(point, view);
        return;
    }
    // A client size of zero is replaced by 1 to keep the divisions below defined.
    const double w = view.clientWidth() > 0 ? view.clientWidth() : 1;
    const double h = view.clientHeight() > 0 ? view.clientHeight() : 1;
    const double dx = point.x - pressPoint.x;
    // Mouse y grows downwards; the difference is reversed so that dragging up is positive.
    const double dy = pressPoint.y - point.y;
    QxTextureMappingSettings& s = form_.values;
    switch (s.mode) {
    case 0:
        // A drag over the full client size shifts the start by 1. In a view 800 wide, moving 200
        // to the right lowers startU by 0.25. The left button wins if both flags are set.
        if (leftDrag) {
            s.startU = static_cast<float>(saved.startU - dx / w);
            s.startV = static_cast<float>(saved.startV - dy / h);
        } else {
            // Counts scale in proportion to the saved value: with a saved countU of 4, the same
            // 200 of 800 gives 0.75 * 4 = 3. A full-width drag reaches 0, and going further makes
            // the count negative.
            s.countU = static_cast<float>((1.0 - dx / w) * saved.countU);
            s.countV = static_cast<float>((1.0 - dy / h) * saved.countV);
        }
        break;
    case 1:
        // Both directions add up, a full width or height being 360 degrees. In an 800 by 600 view,
        // 200 right and 150 up add 90 + 90 = 180. The sum is not wrapped to one turn.
        s.rotation = static_cast<float>(dx * 360.0 / w + saved.rotation + dy * 360.0 / h);
        break;
    case 2: {
        // Mode 2 starts drags with the left button only, so a lone right flag stems from a press
        // under another mode.
        if (!leftDrag)
            return;
        const Qx3DPoint base =
            document.ucsToWorld(Qx3DPoint(saved.baseX, saved.baseY, saved.baseZ));
        Qx3DPoint vector(0, 0, 0);
        // The highlighted axis (or plane) restricts the movement for this call.
        const int restriction = view.moveRestriction;
        if (manipulator_->highlightedPart != QxAxisManipulator::noPart)
            view.moveRestriction = manipulator_->highlightedPart;
        // Takes the vertical distance in mouse direction, downwards positive, unlike dy. The
        // view's own restriction is put back right afterwards, so the highlighted part affects
        // this one call only.
        view.get3DVectorByMouseMove(vector, static_cast<int>(dx), point.y - pressPoint.y, base);
        view.moveRestriction = restriction;
        // The movement is a difference, so it is converted as a vector and not as a point, and
        // then added to the saved base.
        const Qx3DPoint user = document.worldToUcsVector(vector);
        s.baseX = static_cast<float>(saved.baseX + user.x);
        s.baseY = static_cast<float>(saved.baseY + user.y);
        s.baseZ = static_cast<float>(saved.baseZ + user.z);
        break;
    }
    default:
        return;
    }
    // The window shows the dragged values: the next press reads them back.
    showValuesInWindow();
    applyMapping();
}

void QxTextureMappingHandler::showValuesInWindow() {
    if (window_)
        window_->showFormValues();
}

void QxTextureMappingHandler::endDrag(QxInteractionView& view) {
    // The state is noted before the flags are cleared, and they are cleared before the release, so
    // a capture-lost call raised by it finds no drag. Releasing either button ends the drag for
    // both.
    const bool dragging = leftDrag || rightDrag;
    leftDrag = rightDrag = baseDrag = false;
    if (dragging && view.hasMouseCapture())
        view.releaseMouseCapture();
}

void QxTextureMappingHandler::onLButtonUp(QxMousePoint&, QxInteractionView& view) {
    endDrag(view);
}
void QxTextureMappingHandler::onRButtonUp(QxMousePoint&, QxInteractionView& view) {
    endDrag(view);
}
// The capture is already gone, so only the flags are cleared; the values last applied remain.
void QxTextureMappingHandler::onCaptureLost(QxInteractionView&) {
    leftDrag = rightDrag = baseDrag = false;
}

void QxTextureMappingHandler::onAnimationFrameChanging() {
    commit();
}

// Chooses the text from the mode at the time of the call, which is why onModeChanged asks the
// views to show the help again.
void QxTextureMappingHandler::getHelpText(std::u16string& text) {
    switch (form_.values.mode) {
    case 1:
        text = u"ドラッグ：テクスチャの回転角度を指定します。";
        break;
    case 2:
        text = u"左ドラッグ：貼り付けの基準点を移動します。　右クリック：基準点を直接指定します。";
        break;
    default:
        text = u"左ドラッグ：テクスチャの開始位置を指定します。　右ドラッグ：テクスチャの縦・横の枚"
               u"数を指定します。";
        break;
    }
}

int QxTextureMappingHandler::getCursor() {
    return leftDrag || rightDrag ? textureMappingDragCursorId : textureMappingCursorId;
}
