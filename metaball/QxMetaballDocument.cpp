#include "metaball/QxMetaballDocument.h"

#include "figures/core/QxFigureServices.h"
#include "figures/metafield/QxMetaElement.h"
#include "figures/metafield/QxMetaSurface.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTriangle.h"
#include "mesh/QxMetaSurfaceRelaxation.h"
#include "metaball/QxMetaSurfaceDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

// The field refuses cell sizes below this.
constexpr double smallestCellSize = 5e-05;
// Tolerance with which mesh triangles are added (corners closer are degenerate).
constexpr double triangleTolerance = 0.00001;

bool isFiniteBox(const std::array<double, 6>& box) {
    return std::all_of(box.begin(), box.end(), [](double v) { return std::isfinite(v); });
}

// Merges positions that lie within a tolerance of an earlier one on every
// axis. The field's vertices sit on grid edges, so two of their coordinates
// repeat along whole grid planes: a sorted-axis scan would walk those planes,
// while buckets of a few tolerances touch only close points.
class VertexMerger {
public:
    explicit VertexMerger(double tolerance) : tolerance_(tolerance), cell_(4.0 * tolerance) {}

    // The position of the earliest kept vertex within the tolerance, or the
    // point itself, which is kept.
    Qx3DPoint merge(const Qx3DPoint& p) {
        const double c[3] = {p.x, p.y, p.z};
        std::array<std::int64_t, 3> low{};
        std::array<std::int64_t, 3> high{};
        bool indexable = true;
        for (int a = 0; a < 3; ++a) {
            const double lo = std::floor((c[a] - tolerance_) / cell_);
            const double hi = std::floor((c[a] + tolerance_) / cell_);
            if (!(std::abs(lo) < 1e15 && std::abs(hi) < 1e15)) {
                indexable = false; // not finite or beyond any grid: kept alone
                break;
            }
            low[a] = static_cast<std::int64_t>(lo);
            high[a] = static_cast<std::int64_t>(hi);
        }
        if (!indexable) {
            points_.push_back(p);
            next_.push_back(-1);
            return p;
        }
        int best = -1;
        for (std::int64_t i = low[0]; i <= high[0]; ++i)
            for (std::int64_t j = low[1]; j <= high[1]; ++j)
                for (std::int64_t k = low[2]; k <= high[2]; ++k) {
                    const auto found = heads_.find(Key{i, j, k});
                    if (found == heads_.end())
                        continue;
                    for (int v = found->second; v >= 0; v = next_[static_cast<std::size_t>(v)]) {
                        const Qx3DPoint& q = points_[static_cast<std::size_t>(v)];
                        if (std::abs(q.x - p.x) <= tolerance_ &&
                            std::abs(q.y - p.y) <= tolerance_ &&
                            std::abs(q.z - p.z) <= tolerance_ && (best < 0 || v < best))
                            best = v;
                    }
                }
        if (best >= 0)
            return points_[static_cast<std::size_t>(best)];
        const Key key{static_cast<std::int64_t>(std::floor(p.x / cell_)),
                      static_cast<std::int64_t>(std::floor(p.y / cell_)),
                      static_cast<std::int64_t>(std::floor(p.z / cell_))};
        const int index = static_cast<int>(points_.size());
        points_.push_back(p);
        auto [slot, inserted] = heads_.try_emplace(key, index);
        next_.push_back(inserted ? -1 : slot->second);
        slot->second = index;
        return p;
    }

private:
    struct Key {
        std::int64_t i, j, k;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            std::uint64_t h = static_cast<std::uint64_t>(key.i) * 0x9E3779B97F4A7C15ull;
            h ^= static_cast<std::uint64_t>(key.j) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
            h ^= static_cast<std::uint64_t>(key.k) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
            return static_cast<std::size_t>(h);
        }
    };

    double tolerance_;
    double cell_;
    std::vector<Qx3DPoint> points_;
    std::vector<int> next_; // the previous vertex of the same bucket, or -1
    std::unordered_map<Key, int, KeyHash> heads_;
};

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

    auto mesh = std::make_unique<QxTriangleMeshShape>();
    VertexMerger merger(meshMergeTolerance);
    std::vector<Qx3DPoint> corners;
    for (const QxMetaPolygon* polygon : polygons) {
        const int count = polygon->getCount();
        corners.clear();
        for (int k = 0; k < count; ++k) {
            const QxMetaVertex* v = polygon->getVertex(k);
            corners.push_back(merger.merge(Qx3DPoint(v->x, v->y, v->z)));
        }
        // A fan keeps the polygon's winding, so the normals stay outward.
        for (int k = 2; k < count; ++k)
            mesh->addTriangle(Qx3DTriangle(corners[0], corners[static_cast<std::size_t>(k - 1)],
                                           corners[static_cast<std::size_t>(k)]),
                              triangleTolerance);
    }

    // The polygonizer's triangles follow the voxel grid: even them out on the
    // iso-surface.
    if (mesh->buildTopology() != 0)
        relaxMetaSurfaceMesh(*mesh, *field_);

    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setShape(mesh.release());
    std::vector<QxMaterial*>& materials = document_.getMaterialList();
    figure->setMaterial(materials.empty() ? nullptr : materials.front());
    figure->smoothShading = true;
    figure->updateNormals();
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
