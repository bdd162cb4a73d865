/*
 * Gives figures their shared default behaviour and leaves the geometry to the concrete kind. Box
 * queries and transforms go to the owned shape, and a figure without one reports an empty box.
 * Both rotations end in turnAbout, and the point-moving calls end in offsetControlPoints. Control
 * points are read through collectControlPoints, which hands out new objects that this code either
 * deletes after the pass or leaves to the caller. Cloning and assignment take a fresh shape from
 * newShapeCopy, so the copy gets a shape of its own.
 */
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxObjectLifetime.h"
#include "geometry/QxParallelWork.h"

#include "geometry/QxTransforms.h"

#include "figures/core/QxControlPoint.h"
#include "figures/core/QxGroupMembership.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "figures/core/QxPointwiseTransform.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxParallelFor.h"

#include <array>
#include <atomic>
#include <cmath>

namespace {
// Atomic, so figures constructed on different threads still get distinct serials.
std::atomic<std::uint64_t> nextFigureSerial{1};

// Offsets below this in every component count as no movement.
constexpr double zeroOffset = 1e-7;

// The comparison is strict and needs all three components: (0, 0, 2e-7) is a movement although two
// of its components are zero, and so is a component of exactly 1e-7.
bool isZeroOffset(const Qx3DPoint& d) {
    return std::fabs(d.x) < zeroOffset && std::fabs(d.y) < zeroOffset &&
           std::fabs(d.z) < zeroOffset;
}

// Maximum and minimum start reversed, so a min/max union with a real box takes over that box's
// bounds.
void emptyBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY, double& minZ) {
    maxX = maxY = maxZ = -emptyBoxValue;
    minX = minY = minZ = emptyBoxValue;
}

// Control points collected for one pass and deleted with it.
struct ControlPointList {
    std::vector<QxControlPoint*> points;
    // Null entries are harmless here; deform relies on that after deleting its points early.
    ~ControlPointList() {
        for (QxControlPoint* p : points)
            delete p;
    }
};

// Indexed by the type code, so the order must follow QxFigureType: code 5, kFigureLight, reads the
// sixth entry. A new code needs its name at the same position.
const char16_t* const typeNames[] = {
    u"点",
    u"線分",
    u"三角形",
    u"三角形メッシュ",
    u"ポリライン",
    u"光源",
    u"メタボール",
    u"楕球メタボール",
    u"線分メタボール",
    u"カメラ経路",
    u"直方体メタボール",
    u"トーラスメタボール",
    u"曲線",
    u"曲面",
    u"円柱メタボール",
    u"細分割曲面",
    u"高さマップ",
    u"関節図形",
    u"四角錐メタボール",
    u"円錐メタボール",
    u"パーツ図形",
    u"円弧",
    u"文字列",
    u"曲線メタボール",
};
} // namespace

// The shape becomes owned by the figure; the material is only referred to.
QxModelFigure::QxModelFigure(QxMaterial* initialMaterial, Qx3DFigure* initialShape)
    : shape(initialShape), material(initialMaterial), serial(nextFigureSerial++) {}

QxModelFigure::~QxModelFigure() {
    // Outside references learn of the deletion first.
    notifyObjectDeleted(this);
    // Shape, then drawer, then extra data.
    shape.reset();
    drawer.reset();
    extraData.reset();
}

void QxModelFigure::select(bool on) {
    if (!visible)
        return;
    // A figure without a group has no lock to ask about, and deselecting skips the test
    // altogether.
    if (on && group && groupMembership().isSelectionLocked(*group))
        return;
    selected = on;
}

bool QxModelFigure::isSelected() const {
    return selected;
}
QxGroupNode* QxModelFigure::getGroup() const {
    return group;
}
void QxModelFigure::setGroup(QxGroupNode* node) {
    group = node;
}
QxTexture* QxModelFigure::getTexture(int) const {
    return nullptr;
}
void QxModelFigure::removeTexture(QxTexture*) {}
bool QxModelFigure::usesTexture(const QxTexture*) const {
    return false;
}
QxGlyphTexture* QxModelFigure::getTextObject() const {
    return nullptr;
}
bool QxModelFigure::arePartsSelected() const {
    return false;
}
bool QxModelFigure::isMetaball() const {
    return false;
}

bool QxModelFigure::canHaveMaterial() const {
    const int type = getType();
    return type != kFigureCameraPath && type != kFigureLight && type != kFigureJoint;
}

// Neither material is deleted; the figure only exchanges the pointer.
QxMaterial* QxModelFigure::setMaterial(QxMaterial* newMaterial) {
    QxMaterial* old = material;
    material = newMaterial;
    return old;
}

QxMaterial* QxModelFigure::getMaterial() const {
    return material;
}

// Either way the result is the material held before the call, so it equals oldMaterial exactly
// when the swap took place. A null oldMaterial matches a figure that has no material.
QxMaterial* QxModelFigure::replaceMaterial(QxMaterial* oldMaterial, QxMaterial* newMaterial) {
    if (getMaterial() == oldMaterial)
        return setMaterial(newMaterial);
    return getMaterial();
}

bool QxModelFigure::usesMaterial(const QxMaterial* m) const {
    return getMaterial() == m;
}

void QxModelFigure::moveInverse(const Qx3DPoint& d) {
    move(-d);
}

void QxModelFigure::rotate(double rx, double ry, double rz, const Qx3DPoint& pivot) {
    Qx3DTMatrix r;
    makeRotationMatrix(r, rx, ry, rz);
    turnAbout(r, pivot);
}

// Takes the inverse matrix instead of negated angles: negating them would keep the order of the
// three axis turns, which does not undo a turn about more than one axis.
void QxModelFigure::rotateInverse(double rx, double ry, double rz, const Qx3DPoint& pivot) {
    Qx3DTMatrix r;
    makeInverseRotationMatrix(r, rx, ry, rz);
    turnAbout(r, pivot);
}

void QxModelFigure::setShape(Qx3DFigure* newShape) {
    // Resetting to the pointer already held would delete the shape and leave the figure pointing
    // at it.
    if (newShape != shape.get())
        shape.reset(newShape);
}

void QxModelFigure::copyAttributes(const QxModelFigure&) {}
void QxModelFigure::beginChange() {}
void QxModelFigure::endChange() {}
void QxModelFigure::updateShape() {}

bool QxModelFigure::transform(const Qx3DTMatrix& m) {
    return shape ? shape->transform(m) : false;
}

void QxModelFigure::beginInteractiveEdit() {}
void QxModelFigure::endInteractiveEdit() {}

void QxModelFigure::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                              double& minX, double& minY, double& minZ,
                                              const Qx3DTMatrix& m) const {
    if (shape)
        shape->getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
    else
        emptyBox(maxX, maxY, maxZ, minX, minY, minZ);
}

void QxModelFigure::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ) const {
    if (shape)
        shape->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    else
        emptyBox(maxX, maxY, maxZ, minX, minY, minZ);
}

bool QxModelFigure::getSelectedTransformedBoundingBox(double max[3], double min[3],
                                                      const Qx3DTMatrix& m) const {
    if (!isSelected())
        return false;
    getTransformedBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2], m);
    return true;
}

bool QxModelFigure::getSelectedBoundingBox(double max[3], double min[3]) const {
    if (!isSelected())
        return false;
    getBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2]);
    return true;
}

bool QxModelFigure::getSelectedControlPoints(std::vector<QxControlPoint*>& points, bool option) {
    if (!isSelected())
        return false;
    // The points are appended and become the caller's to delete; an unselected figure adds none.
    collectControlPoints(points, option);
    return true;
}

void QxModelFigure::unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                                        const std::vector<int>& indices) {
    std::vector<Qx3DPoint> negated;
    negated.reserve(offsets.size());
    for (const Qx3DPoint& d : offsets)
        negated.push_back(-d);
    // Linked points are not carried along, so a list that already names them moves each one only
    // by its own offset.
    offsetControlPoints(negated, indices, false);
}

void QxModelFigure::moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                                      const QxInfluenceFunction&) {
    offsetControlPoints(offsets, indices, false);
}

void QxModelFigure::setControlPointPositions(std::vector<Qx3DPoint>& offsets,
                                            std::vector<int>& indices, bool carryLinked) {
    offsetControlPoints(offsets, indices, carryLinked);
}

void QxModelFigure::getControlPoints(std::vector<QxControlPoint*>& points) {
    collectControlPoints(points, false);
}

// Appends after whatever the vector already holds, in the order of collectControlPoints. The
// temporary points are deleted with the list on return.
void QxModelFigure::getControlPointPositions(std::vector<Qx3DPoint>& positions) {
    ControlPointList list;
    collectControlPoints(list.points, false);
    positions.reserve(positions.size() + list.points.size());
    for (const QxControlPoint* p : list.points) {
        Qx3DPoint q;
        positions.push_back(p->getPosition(q));
    }
}

void QxModelFigure::removeFromMetaSurface(QxDocumentServices*) {}
void QxModelFigure::addToMetaSurface(QxDocumentServices*) {}

QxCompoundUndoRecord* QxModelFigure::cutByLine(std::vector<int>&, int,
                                               const std::vector<Qx3DPoint>&, bool,
                                               QxFigureViewServices*, QxDocumentServices*) {
    return nullptr;
}

bool QxModelFigure::canSelectParts() const {
    return false;
}
bool QxModelFigure::hasParts() const {
    return false;
}
bool QxModelFigure::getSelectedPartsCentre(Qx3DPoint&) const {
    return false;
}

// Works in three steps: offsets are computed in parallel, negligible ones are dropped, and the
// rest go through offsetControlPoints in one call. The figure itself stays unchanged until that
// call.
QxUndoRecord* QxModelFigure::deform(const QxPointwiseTransform& pointwise) {
    ControlPointList list;
    collectControlPoints(list.points, false);
    const int n = static_cast<int>(list.points.size());
    std::vector<Qx3DPoint> offsets(static_cast<std::size_t>(n));
    std::vector<int> indices(static_cast<std::size_t>(n));
    // Points into the list's own storage, so slots nulled by the loop are also null for the list's
    // destructor.
    QxControlPoint** points = list.points.data();

    // Offsets come from the positions before any point moves, so no point sees
    // the movement of another; each item writes only its own entries. The
    // matrix is per block, so the loop allocates nothing per point.
    QxParallelFor::blocks(n, n >= QxParallelWork::kCheapItems, [&](int begin, int end) {
        Qx3DTMatrix m;
        for (int i = begin; i < end; ++i) {
            Qx3DPoint p;
            points[i]->getPosition(p);
            // A transform that leaves the matrix alone leaves the point alone,
            // whatever the previous item of this block wrote.
            setIdentityMatrix(m);
            // The transform is given i, the position in the collected list, not the point's own
            // index, which is stored separately for offsetControlPoints.
            pointwise.getMatrix(m, i);
            // An affine product whose fourth column is the translation: with a first row of 2, 0,
            // 0, 1 and p.x = 3, x becomes 7 and the stored offset is 4.
            const double x = m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3);
            const double y = m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3);
            const double z = m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3);
            offsets[i].set(x - p.x, y - p.y, z - p.z);
            indices[i] = points[i]->getIndex();
            delete points[i];
            // Keeps the list's destructor from deleting the point a second time.
            points[i] = nullptr;
        }
    });

    std::vector<Qx3DPoint> keptOffsets;
    std::vector<int> keptIndices;
    // Runs serially so that offsets and indices stay paired and in order: x offsets of 0, 0.5 and
    // 1e-8 leave only the second point.
    for (int i = 0; i < n; ++i) {
        if (isZeroOffset(offsets[i]))
            continue;
        keptOffsets.push_back(offsets[i]);
        keptIndices.push_back(indices[i]);
    }
    if (keptOffsets.empty())
        return nullptr;

    auto* record = new QxMoveControlPointsUndoRecord();
    // Must come before the record takes the lists, since moving them out leaves nothing to apply.
    // The same false carry flag goes into the record, so redo repeats this move without linked
    // points.
    offsetControlPoints(keptOffsets, keptIndices, false);
    record->addFigure(this, std::move(keptOffsets), std::move(keptIndices), false);
    return record;
}

void QxModelFigure::releaseCache() {}

void QxModelFigure::updateWorldRenderBox() {}

void QxModelFigure::getWorldBoundingBox(float max[3], float min[3]) const {
    double b[6];
    if (shape)
        shape->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    else
        emptyBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    // b holds the three maxima first and the three minima from index 3 on.
    for (int k = 0; k < 3; ++k) {
        max[k] = static_cast<float>(b[k]);
        min[k] = static_cast<float>(b[k + 3]);
    }
}

void QxModelFigure::assignBase(const QxModelFigure& source) {
    if (&source == this)
        return;
    // Set before select, which asks this new group for its selection lock; a locked group keeps
    // the figure from becoming selected.
    group = source.group;
    // The next getDrawer call makes a new one.
    drawer.reset();
    select(source.isSelected());
    visible = source.visible;
    shape.reset(source.newShapeCopy());
    material = source.material;
    extraData = copyExtraData(source.extraData.get());
}

void QxModelFigure::copyIntoClone(QxModelFigure& target) const {
    target.shape.reset(newShapeCopy());
    target.material = material;
    target.group = group;
    target.visible = visible;
    // Written directly instead of through select, so neither invisibility nor a locked group stops
    // the clone from matching its source.
    target.selected = selected;
    // Comes last, so an override finds the base fields of the target already filled in.
    target.copyAttributes(*this);
}

// Builds every control point just to count them and deletes them again, so the cost grows with the
// figure; keep the result instead of calling this in a loop.
int QxModelFigure::getControlPointCount() {
    ControlPointList list;
    collectControlPoints(list.points, false);
    return static_cast<int>(list.points.size());
}

std::u16string QxModelFigure::getTypeName(int type) {
    if (type < 0 || type >= static_cast<int>(std::size(typeNames)))
        return {};
    return typeNames[type];
}

bool QxModelFigure::setExtraData(const std::u16string& name, const void* bytes, int size) {
    // The leading :: reaches the free function; the bare name would find this member instead.
    return ::setExtraData(extraData, name, bytes, size);
}

bool QxModelFigure::readExtraData(const std::u16string& name, void* buffer, int capacity,
                                  int& sizeNeeded) const {
    return ::readExtraData(extraData, name, buffer, capacity, sizeNeeded);
}

int QxModelFigure::getExtraDataSize(const std::u16string& name) const {
    return ::getExtraDataSize(extraData, name);
}

void QxModelFigure::setExtraDataStore(std::unique_ptr<QxExtraDataStore> store) {
    // An empty store is dropped to keep the rule that extraData exists only while it holds a
    // block. Passing null clears the data.
    if (store && store->isEmpty())
        store.reset();
    extraData = std::move(store);
}
