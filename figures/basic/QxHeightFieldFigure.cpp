/*
 * Ties a height grid to the figure interface: texture mappings per kind, drawers, undoable
 * changes, control points and copying. The grid is the figure's shape and may be absent, so
 * methods test getHeightField before using it. Code here that writes the grid's origin or angles
 * directly follows up with updateTransform, because drawing and bounds read the cached placement.
 * Undo records are created before the change they cover and returned to the caller.
 */
#include "figures/basic/QxHeightFieldFigure.h"

#include "figures/core/QxControlPoint.h"
#include "figures/core/QxFigureServices.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldAttributeUndoRecord.h"
#include "figures/basic/QxHeightFieldDrawer.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxPointwiseTransform.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <cmath>

QxHeightFieldFigure::QxHeightFieldFigure() = default;

QxHeightFieldFigure::~QxHeightFieldFigure() = default;

QxHeightField* QxHeightFieldFigure::getHeightField() const {
    // The cast is unchecked, so a shape set on this figure must be a QxHeightField. A null shape
    // stays null.
    return static_cast<QxHeightField*>(getShape());
}

// Kind 0 stands in when there is no document or view manager, or when the view reports a kind out
// of range, so the result can index the mappings directly.
int QxHeightFieldFigure::getShownTextureKind() {
    QxDocumentServices* document = QxMaterial::getActiveDocument();
    QxFigureViewServices* views = document != nullptr ? document->getViewManager() : nullptr;
    const int kind = views != nullptr ? views->getMainViewTextureType() : 0;
    return kind >= 0 && kind < heightFieldTextureKinds ? kind : 0;
}

// The figure keeps ownership; the pointer ends when setMapping, removeTexture or assign replaces
// the slot.
const QxHeightFieldTextureMapping* QxHeightFieldFigure::getMapping(int kind) const {
    if (kind < 0 || kind >= heightFieldTextureKinds)
        return nullptr;
    return mappings[std::size_t(kind)].get();
}

// A null mapping clears the slot. For a kind out of range the passed mapping is destroyed on
// return.
void QxHeightFieldFigure::setMapping(int kind,
                                     std::unique_ptr<QxHeightFieldTextureMapping> mapping) {
    if (kind >= 0 && kind < heightFieldTextureKinds)
        mappings[std::size_t(kind)] = std::move(mapping);
}

// Each mapping is duplicated, but the copies point to the same textures.
QxHeightFieldMappings QxHeightFieldFigure::copyMappings() const {
    QxHeightFieldMappings copy;
    for (std::size_t k = 0; k < copy.size(); ++k) {
        if (mappings[k])
            copy[k] = std::make_unique<QxHeightFieldTextureMapping>(*mappings[k]);
    }
    return copy;
}

QxTexture* QxHeightFieldFigure::getTexture(int) const {
    const QxHeightFieldTextureMapping* mapping = getMapping(getShownTextureKind());
    return mapping != nullptr ? mapping->texture : nullptr;
}

// Null removes the mappings of all kinds, whatever texture they hold.
void QxHeightFieldFigure::removeTexture(QxTexture* texture) {
    for (auto& mapping : mappings) {
        if (mapping && (texture == nullptr || mapping->texture == texture))
            mapping.reset();
    }
}

// Bit k stands for kind k, so a texture used by kinds 0 and 1 gives 1 | 2 = 3. Null matches any
// mapping present, even one without a texture.
unsigned QxHeightFieldFigure::getTextureUsageMask(const QxTexture* texture) const {
    unsigned mask = 0;
    for (std::size_t k = 0; k < mappings.size(); ++k) {
        if (mappings[k] && (texture == nullptr || mappings[k]->texture == texture))
            mask |= 1u << k;
    }
    return mask;
}

bool QxHeightFieldFigure::usesTexture(const QxTexture* texture) const {
    return getTextureUsageMask(texture) != 0;
}

bool QxHeightFieldFigure::hasTexture() const {
    for (const auto& mapping : mappings) {
        if (mapping)
            return true;
    }
    return false;
}

void QxHeightFieldFigure::copyAttributes(const QxModelFigure& source) {
    if (const auto* other = dynamic_cast<const QxHeightFieldFigure*>(&source)) {
        smooth = other->smooth;
        drawType = other->drawType;
    }
}

QxUndoRecord* QxHeightFieldFigure::deform(const QxPointwiseTransform& pointwise) {
    // The samples are left out of the record because a transform moves and turns the grid without
    // changing its heights.
    auto* record = new QxHeightFieldAttributeUndoRecord(this, false);
    Qx3DTMatrix m;
    // One matrix, taken for index 0, moves the whole grid; samples are not deformed one by one.
    pointwise.getMatrix(m, 0);
    transform(m);
    return record;
}

void QxHeightFieldFigure::getVertices(std::vector<Qx3DPoint>& vertices) const {
    if (const QxHeightField* grid = getHeightField())
        vertices.push_back(grid->origin);
}

Qx3DFigure* QxHeightFieldFigure::newShapeCopy() const {
    const QxHeightField* grid = getHeightField();
    return grid != nullptr ? new QxHeightField(*grid) : nullptr;
}

// An existing drawer is returned as it is, with the mode and texture setting last given to
// getDrawerForMode. Only a new one starts with mode 0 and no textures.
QxDrawer* QxHeightFieldFigure::getDrawer() {
    if (!drawer)
        drawer = std::make_unique<QxHeightFieldDrawer>(*this, 0, false);
    return drawer.get();
}

QxDrawer* QxHeightFieldFigure::getDrawerForMode(int mode, int option) {
    if (!drawer) {
        drawer = std::make_unique<QxHeightFieldDrawer>(*this, mode, option != 0);
    } else {
        drawer->setMode(mode);
        // The cast holds because both places here that create the drawer make a
        // QxHeightFieldDrawer.
        static_cast<QxHeightFieldDrawer*>(drawer.get())->showTextures = option != 0;
    }
    return drawer.get();
}

void QxHeightFieldFigure::move(const Qx3DPoint& d) {
    transform(translationMatrix(d));
}

void QxHeightFieldFigure::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    transform(rotationAboutPivot(r, pivot));
}

// Unlike QxHeightField::transform, this also takes over scaling. With cell size 2 and a uniform
// scale of 3, the x step's image has length 6, which becomes the new cell size, and the height
// step's image has length 3, so a height of 5 becomes 15.
QxUndoRecord* QxHeightFieldFigure::transformWithUndo(const Qx3DTMatrix& m) {
    auto* record = new QxShapeBackupRecord(this);
    QxHeightField* grid = getHeightField();
    if (grid == nullptr)
        return record;
    // The images of the grid's unit steps give the new frame and scales.
    const Qx3DPoint o = grid->place(0.0, 0.0, 0.0);
    // The images must all be taken before the origin changes, since place reads the placement that
    // updateTransform rebuilds.
    const Qx3DPoint o2 = o.transformed(m);
    const Qx3DPoint x = grid->place(1.0, 0.0, 0.0).transformed(m) - o2;
    const Qx3DPoint y = grid->place(0.0, 1.0, 0.0).transformed(m) - o2;
    const Qx3DPoint z = grid->place(0.0, 0.0, 1.0).transformed(m) - o2;
    grid->origin = o2;
    grid->updateTransform();
    double ax = 0.0;
    double ay = 0.0;
    double az = 0.0;
    if (getFrameRotationAngles(x, z, ax, ay, az)) {
        grid->angles[0] = ax;
        grid->angles[1] = ay;
        grid->angles[2] = az;
        grid->updateTransform();
    }
    // Lengths suffice because the unit steps already include the old cell sizes. If an axis
    // collapses to zero, setSize refuses and both old sizes stay.
    grid->setSize(static_cast<float>(x.length()), static_cast<float>(y.length()));
    const double zScale = z.length();
    // The tolerance spares the samples a rewrite under plain moves and turns, where z.length()
    // differs from 1 only by rounding that would add up in single precision.
    if (std::fabs(zScale - 1.0) > 0.000001) {
        for (std::vector<float>& row : grid->rows) {
            for (float& h : row)
                h = static_cast<float>(double(h) * zScale);
        }
        grid->updateMinMax();
    }
    return record;
}

void QxHeightFieldFigure::collectControlPoints(std::vector<QxControlPoint*>& points, bool) {
    if (QxHeightField* grid = getHeightField())
        points.push_back(new QxControlPoint(0, &grid->origin, this, 0));
}

// The origin is the single control point, so only the first offset counts. unmoveControlPoints
// subtracts the same entry to take the move back.
void QxHeightFieldFigure::offsetControlPoints(const std::vector<Qx3DPoint>& offsets,
                                              const std::vector<int>&, bool) {
    QxHeightField* grid = getHeightField();
    if (grid == nullptr || offsets.empty())
        return;
    grid->origin += offsets[0];
    grid->updateTransform();
}

void QxHeightFieldFigure::unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                                              const std::vector<int>&) {
    QxHeightField* grid = getHeightField();
    if (grid == nullptr || offsets.empty())
        return;
    grid->origin -= offsets[0];
    grid->updateTransform();
}

QxModelFigure* QxHeightFieldFigure::clone() const {
    auto* copy = new QxHeightFieldFigure;
    copyIntoClone(*copy);
    // The mappings are copied separately so that the clone owns its own set and later changes to
    // one figure's mappings leave the other's alone.
    copy->mappings = copyMappings();
    return copy;
}

void QxHeightFieldFigure::assign(const QxModelFigure& source) {
    const auto* other = dynamic_cast<const QxHeightFieldFigure*>(&source);
    // Another kind of figure, or the figure itself, is ignored before assignBase can change
    // anything.
    if (other == nullptr || other == this)
        return;
    assignBase(source);
    copyAttributes(source);
    mappings = other->copyMappings();
}

// Heights change sign about the grid's zero plane, which passes through the origin, so the
// placement stays valid and needs no rebuild.
void QxHeightFieldFigure::reverse() {
    if (QxHeightField* grid = getHeightField())
        grid->negateHeights();
}
