/*
 * Implements the part figure, whose whole geometry is the placement held by its QxPartReference,
 * and the routine that edits the attributes of several such figures at once. Moves and control
 * point drags rewrite the placement's origin and leave the part's own figures alone. Attribute
 * editing gathers shared values in user coordinates and degrees, runs the dialog, then writes the
 * flagged fields back to each reference in world coordinates and radians. Figures without a
 * reference are tolerated throughout and skipped when editing.
 */
#include "figures/groups/QxPartFigure.h"
#include "figures/core/QxInstalledDialog.h"
#include "figures/core/QxValueSpread.h"
#include "figures/groups/QxPosedJointMembers.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxFigureServices.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigureAttributeUndoRecord.h"
#include "figures/groups/QxPartFigureDrawer.h"
#include "figures/groups/QxPartReference.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <cmath>

namespace {

constexpr double degreeToRadian = 0.0174532925199433;

Qx3DPoint column(const Qx3DTMatrix& m, int j) {
    return {m(0, j), m(1, j), m(2, j)};
}

// Angles of the frame R(angles) carried by a point map (its linear part).
template <typename Map> Qx3DPoint mapAngles(const Qx3DPoint& angles, Map map) {
    Qx3DTMatrix r;
    makeRotationMatrix(r, angles.x, angles.y, angles.z);
    // Subtracting the mapped origin cancels the map's translation, leaving pure directions for the
    // x and z axes.
    const Qx3DPoint o = map(Qx3DPoint(0, 0, 0));
    const Qx3DPoint x = map(column(r, 0)) - o;
    const Qx3DPoint z = map(column(r, 2)) - o;
    double ax = angles.x;
    double ay = angles.y;
    double az = angles.z;
    // If no angles can be derived from the mapped axes, the input angles are returned unchanged.
    if (!getFrameRotationAngles(x, z, ax, ay, az))
        return angles;
    return {ax, ay, az};
}

Qx3DPoint anglesToUcs(const Qx3DPoint& angles, const QxUserCoordinates& ucs) {
    return mapAngles(angles, [&](const Qx3DPoint& p) { return ucs.worldToUcs(p); });
}

Qx3DPoint anglesToWorld(const Qx3DPoint& angles, const QxUserCoordinates& ucs) {
    return mapAngles(angles, [&](const Qx3DPoint& p) { return ucs.ucsToWorld(p); });
}

double component(const Qx3DPoint& p, int k) {
    return k == 0 ? p.x : (k == 1 ? p.y : p.z);
}

void setComponent(Qx3DPoint& p, int k, double v) {
    (k == 0 ? p.x : (k == 1 ? p.y : p.z)) = v;
}

} // namespace

QxPartFigure::QxPartFigure() : QxModelFigure() {}

QxPartFigure::QxPartFigure(QxPartReference* reference) : QxModelFigure(nullptr, reference) {}

QxPartReference* QxPartFigure::getReference() const {
    // The unchecked cast requires shape to be null or a QxPartReference; assign and the
    // constructors keep to that.
    return static_cast<QxPartReference*>(shape.get());
}

QxPart* QxPartFigure::getPart() const {
    const QxPartReference* reference = getReference();
    return reference ? reference->getPart() : nullptr;
}

Qx3DFigure* QxPartFigure::newShapeCopy() const {
    const QxPartReference* reference = getReference();
    return reference ? new QxPartReference(*reference) : nullptr;
}

QxDrawer* QxPartFigure::getDrawer() {
    if (!drawer)
        drawer = std::make_unique<QxPartFigureDrawer>(0, this);
    return drawer.get();
}

QxDrawer* QxPartFigure::getDrawerForMode(int mode, int) {
    // An existing drawer is reused and switched to the requested mode, whereas getDrawer leaves
    // the mode as it finds it.
    if (!drawer)
        drawer = std::make_unique<QxPartFigureDrawer>(mode, this);
    else
        drawer->setMode(mode);
    return drawer.get();
}

void QxPartFigure::copyAttributes(const QxModelFigure& source) {
    if (const auto* other = dynamic_cast<const QxPartFigure*>(&source))
        boxOnly = other->boxOnly;
}

void QxPartFigure::assign(const QxModelFigure& source) {
    // Other figure kinds are refused because their shape would break the cast in getReference.
    if (&source == this || dynamic_cast<const QxPartFigure*>(&source) == nullptr)
        return;
    shape.reset(source.newShapeCopy());
    copyAttributes(source);
}

QxModelFigure* QxPartFigure::clone() const {
    auto* copy = new QxPartFigure(static_cast<QxPartReference*>(newShapeCopy()));
    copy->copyAttributes(*this);
    return copy;
}

void QxPartFigure::getVertices(std::vector<Qx3DPoint>&) const {}

void QxPartFigure::move(const Qx3DPoint& d) {
    QxPartReference* reference = getReference();
    if (reference == nullptr)
        return;
    // Only the origin shifts; angles and expansion are passed back as they are because
    // setPlacement takes all nine values.
    const Qx3DPoint o = reference->getOrigin() + d;
    const Qx3DPoint& a = reference->getAngles();
    const Qx3DPoint& s = reference->getExpansion();
    reference->setPlacement(o.x, o.y, o.z, a.x, a.y, a.z, s.x, s.y, s.z);
}

void QxPartFigure::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    transform(rotationAboutPivot(r, pivot));
}

QxUndoRecord* QxPartFigure::transformWithUndo(const Qx3DTMatrix& m) {
    // The backup has to be taken before the transform, or undo would restore the already
    // transformed shape. The new record is handed to the caller.
    auto* record = new QxShapeBackupRecord(this);
    transform(m);
    return record;
}

void QxPartFigure::collectControlPoints(std::vector<QxControlPoint*>& points, bool) {
    // The placement maps the part's origin onto the stored origin.
    if (QxPartReference* reference = getReference())
        points.push_back(new QxControlPoint(0, reference->getOriginSource(), this, 0));
}

void QxPartFigure::offsetControlPoints(const std::vector<Qx3DPoint>& offsets,
                                       const std::vector<int>&, bool) {
    // There is a single handle, so only the first offset counts and the indices are not consulted.
    if (!offsets.empty())
        move(offsets.front());
}

void QxPartFigure::unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                                       const std::vector<int>&) {
    // Exact counterpart of offsetControlPoints: it takes the same offsets and negates the first
    // one.
    if (!offsets.empty())
        move(-offsets.front());
}

void setPartFigureAttributeDialog(QxPartFigureAttributeDialog* dialog) {
    installedDialog<QxPartFigureAttributeDialog>() = dialog;
}

QxPartFigureAttributeDialog* getPartFigureAttributeDialog() {
    return installedDialog<QxPartFigureAttributeDialog>();
}

// Example: two figures with origins (10, 0, 0) and (10, 5, 0) give originSet true, false, true,
// provided 5 exceeds the spread tolerance; origin still holds the first figure's values.
QxPartFigureAttributeValues getPartFigureAttributeValues(const std::vector<QxPartFigure*>& figures,
                                                         const QxUserCoordinates& ucs) {
    QxPartFigureAttributeValues v;
    bool first = true;
    QxValueSpread originSpread[3], angleSpread[3], expansionSpread[3];
    for (const QxPartFigure* f : figures) {
        const QxPartReference* reference = f->getReference();
        if (reference == nullptr)
            continue;
        const Qx3DPoint origin = ucs.worldToUcs(reference->getOrigin());
        const Qx3DPoint angles = anglesToUcs(reference->getAngles(), ucs);
        const Qx3DPoint& expansion = reference->getExpansion();
        for (int k = 0; k < 3; ++k) {
            originSpread[k].add(component(origin, k));
            angleSpread[k].add(component(angles, k) / degreeToRadian);
            expansionSpread[k].add(component(expansion, k));
        }
        // The first figure with a reference supplies the displayed values; later ones can only
        // clear partSet and boxOnlySet or widen the spreads.
        if (first) {
            first = false;
            v.part = reference->getPart();
            v.partSet = true;
            v.boxOnly = f->boxOnly == 1;
            v.boxOnlySet = true;
            for (int k = 0; k < 3; ++k) {
                v.origin[k] = component(origin, k);
                v.angles[k] = component(angles, k) / degreeToRadian;
                v.expansion[k] = component(expansion, k);
            }
            continue;
        }
        // Once cleared, the flag stays cleared, even if a later figure matches the first again.
        v.partSet = v.partSet && v.part == reference->getPart();
        v.boxOnlySet = v.boxOnlySet && v.boxOnly == (f->boxOnly == 1);
    }
    // Values within the spread tolerance count as shared (the first figure's).
    for (int k = 0; k < 3; ++k) {
        // If no figure had a reference, first is still true and no field is reported as shared.
        v.originSet[k] = !first && !originSpread[k].mixed();
        v.anglesSet[k] = !first && !angleSpread[k].mixed();
        v.expansionSet[k] = !first && !expansionSpread[k].mixed();
    }
    v.placementLocked = anyInPosedJoint(figures);
    return v;
}

bool editPartFigureAttributes(QxCompoundUndoRecord& record,
                              const std::vector<QxPartFigure*>& figures,
                              QxDocumentServices& document, QxPartFigureAttributeDialog& dialog,
                              const QxUserCoordinates& ucs) {
    if (figures.empty())
        return false;
    QxPartFigureAttributeValues values = getPartFigureAttributeValues(figures, ucs);
    // Nothing has been touched up to here, so a cancel needs no undo.
    if (!dialog.run(values, document.getPartList()))
        return false;

    // Held until the function returns, so it covers the changes to all the figures.
    QxDrawingLock lock(document.getViewManager());
    for (QxPartFigure* f : figures) {
        QxPartReference* reference = f->getReference();
        if (reference == nullptr)
            continue;
        // Snapshots the figure, so it must be built before the first setter below.
        auto* undo = new QxPartFigureAttributeUndoRecord(f);
        if (values.partSet && values.part != reference->getPart())
            reference->setPart(values.part);
        if (values.boxOnlySet)
            f->boxOnly = values.boxOnly ? 1 : 0;

        // Each figure starts from its own values, so unset components keep their differences. With
        // user origins (1, 2, 0) and (4, 3, 0) and only y set to 7, the results are (1, 7, 0) and
        // (4, 7, 0).
        Qx3DPoint origin = ucs.worldToUcs(reference->getOrigin());
        Qx3DPoint angles = anglesToUcs(reference->getAngles(), ucs);
        Qx3DPoint expansion = reference->getExpansion();
        bool anglesChanged = false;
        for (int k = 0; k < 3; ++k) {
            if (values.originSet[k])
                setComponent(origin, k, values.origin[k]);
            if (values.anglesSet[k]) {
                // The dialog works in degrees, the reference in radians: 90 becomes about 1.5708.
                // One set component is enough to send all three angles through the conversion back
                // to world.
                setComponent(angles, k, values.angles[k] * degreeToRadian);
                anglesChanged = true;
            }
            if (values.expansionSet[k])
                setComponent(expansion, k, values.expansion[k]);
        }
        origin = ucs.ucsToWorld(origin);
        // Untouched angles are kept exactly rather than taken through the
        // user system and back.
        angles = anglesChanged ? anglesToWorld(angles, ucs) : reference->getAngles();
        reference->setPlacement(origin.x, origin.y, origin.z, angles.x, angles.y, angles.z,
                                expansion.x, expansion.y, expansion.z);
        record.addRecord(undo);
    }
    return true;
}

// Runs with default-constructed user coordinates, since no system is passed on. Without an
// installed dialog it returns false, just like a cancel.
bool editPartFigureAttributes(QxCompoundUndoRecord& record,
                              const std::vector<QxPartFigure*>& figures,
                              QxDocumentServices& document) {
    if (installedDialog<QxPartFigureAttributeDialog>() == nullptr)
        return false;
    return editPartFigureAttributes(record, figures, document,
                                    *installedDialog<QxPartFigureAttributeDialog>());
}
