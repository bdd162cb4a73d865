#include "metaball/QxMetaballDocument.h"

#include "figures/core/QxFigureServices.h"
#include "figures/core/QxUndoRecord.h"
#include "figures/metafield/QxMetaElement.h"
#include "figures/metafield/QxMetaSurface.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DPoint.h"
#include "mesh/QxMetaSurfaceRelaxation.h"
#include "metaball/QxMetaFigure.h"
#include "metaball/QxMetaSurfaceDrawer.h"
#include "metaball/QxMetaSurfaceMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

namespace {

// The field refuses cell sizes below this.
constexpr double smallestCellSize = 5e-05;

bool isFiniteBox(const std::array<double, 6>& box) {
    return std::all_of(box.begin(), box.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

QxMetaballDocument::QxMetaballDocument(QxDocumentServices& document) : document_(document) {}

// The drawer goes first: it holds pointers into the field's polygons.
QxMetaballDocument::~QxMetaballDocument() {
    drawer_.reset();
    field_.reset();
}

bool QxMetaballDocument::hasMetaElements() const {
    return field_ && field_->getElementIndex().getCount() > 0;
}

void QxMetaballDocument::changeMetaSurface(const QxMetaElement* element, int mode,
                                           const double* dirtyMax, const double* dirtyMin) {
    if (!element)
        return;
    if (held_) {
        if (mode != 0 && mode != 1)
            return;
        if (heldChanges_.size() < heldChanges_.capacity())
            heldChanges_.push_back({element, mode});
        else
            heldOverflow_ = true;
        return;
    }
    // A rollback builds the field again once, at its end.
    if (stale_ && rollbacks_ > 0)
        return;
    QxDrawingLock lock(document_.getViewManager());
    try {
        if (stale_)
            rebuildStaleField(element, mode);
        else
            changeField(element, mode, dirtyMax, dirtyMin);
    } catch (...) {
        setFieldStale();
        if (rollbacks_ == 0)
            throw;
    }
}

void QxMetaballDocument::endRollback() noexcept {
    if (--rollbacks_ > 0 || !stale_)
        return;
    try {
        rebuildStaleField();
    } catch (...) {
        // Still aside: the next change, update, polygonize or cell size builds it.
    }
}

void QxMetaballDocument::changeField(const QxMetaElement* element, int mode, const double* dirtyMax,
                                     const double* dirtyMin) {
    const bool wasOver = isFieldOverCellLimit();
    std::array<double, 6> dirty{};
    const std::array<double, 6>* dirtyBox = nullptr;
    if (dirtyMax && dirtyMin) {
        dirty = {dirtyMax[0], dirtyMax[1], dirtyMax[2], dirtyMin[0], dirtyMin[1], dirtyMin[2]};
        dirtyBox = &dirty;
    }
    // A failure sets the field aside (changeMetaSurface).
    if (!markElementChange(element, mode, dirtyBox))
        return;
    if (fieldCurrent_ && field_->update())
        refreshDrawer();
    document_.setModified();
    reportNewCellLimit(wasOver);
}

bool QxMetaballDocument::markElementChange(const QxMetaElement* element, int mode,
                                           const std::array<double, 6>* dirtyBox) {
    if (!field_) {
        // An element without a finite box is never indexed: no field for it
        // either. The drawer lives with the field from now on.
        field_ = makeField(*element);
        if (!field_)
            return false;
        refreshDrawer();
    }
    if (mode == 0)
        field_->removeElement(element, dirtyBox);
    else if (mode == 1)
        field_->addElement(element, dirtyBox, false);
    return true;
}

void QxMetaballDocument::invalidateMetaSurface() {
    if (isDrawFigureUpdateAfterMoving())
        fieldCurrent_ = false;
}

bool QxMetaballDocument::updateMetaSurface() {
    if (stale_)
        return rebuildStaleField();
    if (fieldCurrent_)
        return false;
    fieldCurrent_ = true;
    if (!field_)
        return false;
    QxDrawingLock lock(document_.getViewManager());
    const bool wasOver = field_->isOverCellLimit();
    try {
        if (!field_->update())
            return false;
        refreshDrawer();
    } catch (...) {
        dropSurface();
        throw;
    }
    document_.setModified();
    reportNewCellLimit(wasOver);
    return true;
}

void QxMetaballDocument::holdElementChanges(std::size_t changes) {
    heldChanges_.clear();
    heldChanges_.reserve(changes);
    heldOverflow_ = false;
    held_ = true;
}

void QxMetaballDocument::releaseElementChanges() noexcept {
    held_ = false;
    heldOverflow_ = false;
    heldApplying_ = false;
    heldChanges_.clear();
}

bool QxMetaballDocument::applyHeldElementChanges(QxUndoRecord& rollback) {
    QxDrawingLock lock(document_.getViewManager());
    try {
        return makeHeldElementChanges();
    } catch (...) {
        // The rollback's own changes of the field are only noted.
        try {
            rollback.undo();
        } catch (...) {
            abandonHeldElementChanges();
            throw;
        }
        abandonHeldElementChanges();
        throw;
    }
}

bool QxMetaballDocument::makeHeldElementChanges() {
    if (heldOverflow_)
        throw std::bad_alloc(); // a change went unnoted: the field cannot follow the notes
    if (stale_) {
        // The notes apply to a field that missed changes: built from the figures.
        const bool built = installField(registeredElements(nullptr, -1));
        releaseElementChanges();
        return built;
    }
    const bool wasOver = isFieldOverCellLimit();
    const bool noted = !heldChanges_.empty();
    // From here on a failure may leave the field halfway.
    heldApplying_ = true;
    for (const ElementChange& change : heldChanges_)
        markElementChange(change.element, change.mode, nullptr);
    const bool changed = field_ && field_->update();
    if (changed)
        refreshDrawer();
    fieldCurrent_ = true;
    releaseElementChanges();
    if (noted || changed)
        document_.setModified();
    reportNewCellLimitAfterSwap(wasOver);
    return changed;
}

void QxMetaballDocument::abandonHeldElementChanges() noexcept {
    const bool reached = heldApplying_;
    releaseElementChanges();
    if (!reached)
        return; // the held field goes on as it was
    setFieldStale();
    try {
        installField(registeredElements(nullptr, -1));
    } catch (...) {
        // Still set aside: the next change, update or polygonize builds it.
    }
}

bool QxMetaballDocument::installField(const std::vector<const QxMetaElement*>& elements) {
    const QxMetaSurface* grid = field_ ? field_.get() : staleField_.get();
    std::unique_ptr<QxMetaSurface> field;
    if (grid)
        field = grid->makeEmptyCopy();
    else if (!elements.empty())
        field = makeField(*elements.front());
    if (!field) {
        // Nothing to build on: no field is what the figures make.
        stale_ = false;
        fieldCurrent_ = true;
        return false;
    }
    for (const QxMetaElement* element : elements)
        field->addElement(element, nullptr, false);
    field->polygonize();
    auto drawer = std::make_unique<QxMetaSurfaceDrawer>();
    drawer->refresh(*field);

    // Nothing from here on fails.
    QxDrawingLock lock(document_.getViewManager());
    const bool wasOver = isFieldOverCellLimit();
    field_.swap(field);
    drawer_.swap(drawer);
    drawer.reset(); // before the field whose polygons it points into
    field.reset();
    staleField_.reset();
    stale_ = false;
    fieldCurrent_ = true;
    document_.setModified();
    reportNewCellLimitAfterSwap(wasOver);
    return true;
}

void QxMetaballDocument::reportNewCellLimitAfterSwap(bool wasOver) noexcept {
    try {
        reportNewCellLimit(wasOver);
    } catch (...) {
        // A status message with no memory to show it in is dropped; the field stands.
    }
}

void QxMetaballDocument::setFieldStale() noexcept {
    if (drawer_)
        drawer_->clear();
    if (field_)
        staleField_ = std::move(field_);
    stale_ = true;
    fieldCurrent_ = false;
}

std::vector<const QxMetaElement*>
QxMetaballDocument::registeredElements(const QxMetaElement* element, int mode) const {
    const bool changes = element != nullptr && (mode == 0 || mode == 1);
    std::vector<const QxMetaElement*> elements;
    for (const QxModelFigure* figure : document_.getFigureList()) {
        const auto* meta = dynamic_cast<const QxMetaFigure*>(figure);
        if (meta == nullptr || !meta->isInField() || meta->isSuspended())
            continue;
        const QxMetaElement* own = meta->getMetaElement();
        if (own != nullptr && !(changes && own == element))
            elements.push_back(own);
    }
    if (changes && mode == 1)
        elements.push_back(element);
    return elements;
}

bool QxMetaballDocument::rebuildStaleField(const QxMetaElement* element, int mode) {
    QxDrawingLock lock(document_.getViewManager());
    return installField(registeredElements(element, mode));
}

void QxMetaballDocument::polygonizeMetaSurface() {
    if (stale_) {
        rebuildStaleField();
        return;
    }
    if (!field_)
        return;
    QxDrawingLock lock(document_.getViewManager());
    const bool wasOver = field_->isOverCellLimit();
    polygonizeField();
    reportNewCellLimit(wasOver);
}

bool QxMetaballDocument::setMetaSurfaceVoxelSize(float size) {
    // No size at all: nothing to store (a document or grid built from it
    // would have no cells).
    if (!(size > 0.0f) || !std::isfinite(size))
        return false;
    if (stale_)
        rebuildStaleField();
    if (!field_) {
        voxelSize_ = size;
        return true;
    }
    const double cell = size;
    // A size the grid would accept but that would exhaust memory on this
    // scene keeps the old one, before anything is stored or rebuilt.
    if (cell >= smallestCellSize && !field_->fitsCellLimit({cell, cell, cell})) {
        reportCellLimit();
        return false;
    }

    QxDrawingLock lock(document_.getViewManager());
    const bool wasOver = field_->isOverCellLimit();
    const bool accepted = field_->setVoxelSize(cell, cell, cell);
    voxelSize_ = size;
    polygonizeField();
    reportNewCellLimit(wasOver);
    return accepted;
}

std::unique_ptr<QxTriangleMeshFigure> QxMetaballDocument::makeTriangleMeshFromMetaSurface() const {
    if (!field_)
        return nullptr;
    const std::vector<const QxMetaPolygon*> polygons = field_->collectPolygons();
    if (polygons.empty())
        return nullptr;

    std::unique_ptr<QxTriangleMeshShape> mesh = makeMetaSurfaceMesh(polygons, meshMergeTolerance);

    // The polygonizer's triangles follow the voxel grid: even them out on the
    // iso-surface.
    if (mesh->getFaceCount() != 0)
        relaxMetaSurfaceMesh(*mesh, *field_);

    // setShape computes the normals when smooth shading is on: set it first,
    // so that they are computed once.
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->smoothShading = true;
    figure->setShape(mesh.release());
    std::vector<QxMaterial*>& materials = document_.getMaterialList();
    figure->setMaterial(materials.empty() ? nullptr : materials.front());
    return figure;
}

QxMetaSurfaceDrawer* QxMetaballDocument::getMetaSurfaceDrawer() const {
    return field_ ? drawer_.get() : nullptr;
}

void QxMetaballDocument::refreshDrawer() {
    if (!field_)
        return;
    if (!drawer_)
        drawer_ = std::make_unique<QxMetaSurfaceDrawer>();
    drawer_->refresh(*field_);
}

void QxMetaballDocument::polygonizeField() {
    try {
        field_->polygonize();
        refreshDrawer();
    } catch (...) {
        dropSurface();
        throw;
    }
}

void QxMetaballDocument::dropSurface() noexcept {
    if (drawer_)
        drawer_->clear();
    if (field_)
        field_->requireFullPass();
    fieldCurrent_ = false;
}

std::unique_ptr<QxMetaSurface> QxMetaballDocument::makeField(const QxMetaElement& element) const {
    std::array<double, 6> box{};
    if (!element.getFieldBounds(box[0], box[1], box[2], box[3], box[4], box[5]) ||
        !isFiniteBox(box))
        return nullptr;
    auto field = std::make_unique<QxMetaSurface>(
        box[0] + constructionMargin, box[1] + constructionMargin, box[2] + constructionMargin,
        box[3] - constructionMargin, box[4] - constructionMargin, box[5] - constructionMargin);
    field->setVoxelSize(voxelSize_, voxelSize_, voxelSize_);
    field->setThreshold(0.5);
    return field;
}

bool QxMetaballDocument::isFieldOverCellLimit() const {
    return field_ && field_->isOverCellLimit();
}

void QxMetaballDocument::reportNewCellLimit(bool wasOver) {
    if (!wasOver && isFieldOverCellLimit())
        reportCellLimit();
}

void QxMetaballDocument::reportCellLimit() {
    if (cellLimitReporter_)
        cellLimitReporter_(cellLimitMessage);
}
