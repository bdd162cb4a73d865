#include "metaball/QxMetaballDocument.h"

#include "figures/core/QxFigureServices.h"
#include "figures/metafield/QxMetaElement.h"
#include "figures/metafield/QxMetaSurface.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DPoint.h"
#include "mesh/QxMetaSurfaceRelaxation.h"
#include "metaball/QxMetaSurfaceDrawer.h"
#include "metaball/QxMetaSurfaceMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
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
    QxDrawingLock lock(document_.getViewManager());
    const bool wasOver = isFieldOverCellLimit();
    if (!field_) {
        std::array<double, 6> box{};
        if (!element->getFieldBounds(box[0], box[1], box[2], box[3], box[4], box[5]) ||
            !isFiniteBox(box))
            return; // such an element is never indexed; no field for it either
        field_ = std::make_unique<QxMetaSurface>(
            box[0] + constructionMargin, box[1] + constructionMargin, box[2] + constructionMargin,
            box[3] - constructionMargin, box[4] - constructionMargin, box[5] - constructionMargin);
        field_->setVoxelSize(voxelSize_, voxelSize_, voxelSize_);
        field_->setThreshold(0.5);
        refreshDrawer(); // the drawer lives with the field from now on
    }

    std::array<double, 6> dirty{};
    const std::array<double, 6>* dirtyBox = nullptr;
    if (dirtyMax && dirtyMin) {
        dirty = {dirtyMax[0], dirtyMax[1], dirtyMax[2], dirtyMin[0], dirtyMin[1], dirtyMin[2]};
        dirtyBox = &dirty;
    }
    bool changed = false;
    if (mode == 0) {
        field_->removeElement(element, dirtyBox);
        if (fieldCurrent_)
            changed = field_->update();
    } else if (mode == 1) {
        changed = field_->addElement(element, dirtyBox, fieldCurrent_) && fieldCurrent_;
    }
    if (changed)
        refreshDrawer();
    document_.setModified();
    reportNewCellLimit(wasOver);
}

void QxMetaballDocument::invalidateMetaSurface() {
    if (isDrawFigureUpdateAfterMoving())
        fieldCurrent_ = false;
}

bool QxMetaballDocument::updateMetaSurface() {
    if (fieldCurrent_)
        return false;
    fieldCurrent_ = true;
    if (!field_)
        return false;
    QxDrawingLock lock(document_.getViewManager());
    const bool wasOver = field_->isOverCellLimit();
    if (!field_->update())
        return false;
    refreshDrawer();
    document_.setModified();
    reportNewCellLimit(wasOver);
    return true;
}

void QxMetaballDocument::polygonizeMetaSurface() {
    if (!field_)
        return;
    QxDrawingLock lock(document_.getViewManager());
    const bool wasOver = field_->isOverCellLimit();
    field_->polygonize();
    refreshDrawer();
    reportNewCellLimit(wasOver);
}

bool QxMetaballDocument::setMetaSurfaceVoxelSize(float size) {
    // No size at all: nothing to store (a document or grid built from it
    // would have no cells).
    if (!(size > 0.0f) || !std::isfinite(size))
        return false;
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
    field_->polygonize();
    refreshDrawer();
    voxelSize_ = size;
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
