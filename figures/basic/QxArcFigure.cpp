/*
 * Implements a figure whose shape is a single arc: its boxes, vertices, centre handle, moves,
 * reversal, cutting and attribute editing. Moves and turns go through the shape's transform, while
 * handle drags shift the centre directly; the start vector is relative to the centre, so the whole
 * arc follows. Cutting finds crossings on the screen, converts them to angles along the sweep and
 * builds a new figure between neighbouring angles. Attribute editing gathers the values the arcs
 * share, lets the dialog change them, and writes the flagged ones back with an undo record per
 * arc. A figure may have no shape yet, so the methods check getArc for null.
 */
#include "figures/basic/QxArcFigure.h"
#include "figures/core/QxInstalledDialog.h"
#include "figures/core/QxValueSpread.h"
#include "figures/groups/QxPosedJointMembers.h"

#include "figures/basic/QxArcAttributeUndoRecord.h"
#include "figures/basic/QxArcDrawer.h"
#include "figures/core/QxActiveViewCamera.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/core/QxWidenedBox.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxArc.h"
#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"
#include "nurbs/QxArcCurve.h"
#include "nurbs/QxCurveIntersections.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double degreeToRadian = 0.0174532925199433;
constexpr double fullTurn = 2.0 * 3.14159265358979;
// Cut angles closer than this to an end (or to each other) make no piece.
constexpr double smallestPiece = 1e-9;

// v turned by angle about the unit axis (Rodrigues).
Qx3DPoint rotateAbout(const Qx3DPoint& v, const Qx3DPoint& axis, double angle) {
    // The axis is brought to unit length here, so the length of the normal passed in does not
    // affect the result.
    const Qx3DPoint k = axis.normalized();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The last term restores the part of v along the axis and is zero for a start vector
    // perpendicular to the normal. Turning (1, 0, 0) by 90 degrees about z leaves only the cross
    // product, (0, 1, 0).
    return v * c + Qx3DPoint::cross(k, v) * s + k * (Qx3DPoint::dot(k, v) * (1.0 - c));
}

// An index other than 0 or 1 means z, here and in setComponent.
double component(const Qx3DPoint& p, int k) {
    return k == 0 ? p.x : (k == 1 ? p.y : p.z);
}

void setComponent(Qx3DPoint& p, int k, double v) {
    (k == 0 ? p.x : (k == 1 ? p.y : p.z)) = v;
}

// Subtracting the image of the origin cancels the shift between the systems, which must not affect
// a direction. With parallel axes and the user origin at (5, 0, 0), the vector (1, 0, 0) gives
// (-4, 0, 0) - (-5, 0, 0) = (1, 0, 0).
Qx3DPoint vectorToUcs(const Qx3DPoint& v, const QxUserCoordinates& ucs) {
    return ucs.worldToUcs(v) - ucs.worldToUcs(Qx3DPoint(0, 0, 0));
}

Qx3DPoint vectorToWorld(const Qx3DPoint& v, const QxUserCoordinates& ucs) {
    return ucs.ucsToWorld(v) - ucs.ucsToWorld(Qx3DPoint(0, 0, 0));
}

// The angle of point p on the arc, measured from the start direction in the
// direction of the sweep (so it has the sweep's sign), in (-2pi, 2pi).
double angleOnArc(const QxArc& arc, const Qx3DPoint& p) {
    const Qx3DPoint u = arc.getStartVector().normalized();
    const Qx3DPoint v = (p - arc.getCentre()).normalized();
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
    // return NaN; hence the clamp.
    const double a = std::acos(std::clamp(Qx3DPoint::dot(u, v), -1.0, 1.0));
    const double side = Qx3DPoint::dot(Qx3DPoint::cross(u, v), arc.getNormal());
    const double sweepSign = arc.getAngle() < 0.0 ? -1.0 : 1.0;
    // acos gives only 0 to 180 degrees, so side tells which half of the turn p lies in. For a
    // counter-clockwise arc and a point at 270 degrees, a is 90 and side is negative, giving 360 -
    // 90 = 270. For a clockwise arc the same point measures 90 and is returned as -90.
    double measured = side * sweepSign < 0.0 ? fullTurn - a : a;
    // A point at the start may land just on the far side through rounding and measure a full turn;
    // it is counted as 0.
    if (measured >= fullTurn)
        measured = 0.0;
    return sweepSign * measured;
}

// The curve's screen image: control points replaced by their pixels (depth 0).
bool makeScreenImage(const QxNurbsCurve& curve, const QxCamera& camera, QxNurbsCurve& image) {
    // Starting from a copy keeps the knots and weights. cutByLine relies on this when it evaluates
    // the space curve at parameters found on the image.
    image = curve;
    for (unsigned i = 0; i < curve.getControlPointCount(); ++i) {
        Qx4DPoint cp;
        if (!curve.getControlPoint(cp, i) || std::fabs(cp.w) < 1e-300)
            return false;
        double px = 0.0;
        double py = 0.0;
        camera.worldToScreen(cp.to3DPoint(), px, py);
        // Control points are homogeneous, so the pixel is stored multiplied by its weight: pixel
        // (100, 50) with weight 0.5 becomes (50, 25, 0, 0.5).
        image.setControlPoint(Qx4DPoint(px * cp.w, py * cp.w, 0.0, cp.w), i);
    }
    // The copied box still describes the curve in space, so it is rebuilt from the pixels.
    image.updateBoundingBox();
    return true;
}

} // namespace

QxArcFigure::QxArcFigure() : QxModelFigure() {}

QxArcFigure::QxArcFigure(const QxArc& arc, QxMaterial* m) : QxModelFigure(m, new QxArc(arc)) {}

QxArcFigure::QxArcFigure(const QxArcFigure& other) : QxModelFigure() {
    assignBase(other);
    renderRadius = other.renderRadius;
}

// Null until a shape is set. The figure keeps ownership of the arc it returns.
QxArc* QxArcFigure::getArc() const {
    return static_cast<QxArc*>(shape.get());
}

Qx3DFigure* QxArcFigure::newShapeCopy() const {
    const QxArc* arc = getArc();
    return arc ? new QxArc(*arc) : nullptr;
}

// The drawer is made on first use with mode 0 and then kept; if one exists already, its mode is
// left as it is.
QxDrawer* QxArcFigure::getDrawer() {
    if (!drawer)
        drawer = std::make_unique<QxArcDrawer>(0, this);
    return drawer.get();
}

// One drawer serves the different modes, so a call here changes the mode of the drawer that
// getDrawer returns as well.
QxDrawer* QxArcFigure::getDrawerForMode(int mode, int) {
    if (!drawer)
        drawer = std::make_unique<QxArcDrawer>(mode, this);
    else
        drawer->setMode(mode);
    return drawer.get();
}

// A source of another figure type leaves renderRadius unchanged.
void QxArcFigure::copyAttributes(const QxModelFigure& source) {
    if (const auto* other = dynamic_cast<const QxArcFigure*>(&source))
        renderRadius = other->renderRadius;
}

void QxArcFigure::assign(const QxModelFigure& source) {
    if (&source == this || dynamic_cast<const QxArcFigure*>(&source) == nullptr)
        return;
    assignBase(source);
    copyAttributes(source);
}

QxModelFigure* QxArcFigure::clone() const {
    auto* copy = new QxArcFigure();
    copyIntoClone(*copy);
    return copy;
}

void QxArcFigure::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                            double& minY, double& minZ,
                                            const Qx3DTMatrix& m) const {
    // The box is widened after the mapping, so a scale in m does not change the margin. With
    // renderRadius 2, a mapped x range of 0 to 10 becomes -2 to 12.
    QxModelFigure::getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
    widenBoxBy(maxX, maxY, maxZ, minX, minY, minZ, renderRadius);
}

void QxArcFigure::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                 double& minY, double& minZ) const {
    QxModelFigure::getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    widenBoxBy(maxX, maxY, maxZ, minX, minY, minZ, renderRadius);
}

void QxArcFigure::getWorldBoundingBox(float max[3], float min[3]) const {
    double b[6];
    // This box already includes renderRadius, so it must not be widened again. The maxima come
    // first, in b[0] to b[2], and the minima follow.
    getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    for (int k = 0; k < 3; ++k) {
        max[k] = static_cast<float>(b[k]);
        min[k] = static_cast<float>(b[k + 3]);
    }
}

// The points are appended and the vector is not cleared. For a full circle the start and end
// points coincide apart from rounding.
void QxArcFigure::getVertices(std::vector<Qx3DPoint>& vertices) const {
    const QxArc* arc = getArc();
    if (arc == nullptr)
        return;
    const Qx3DPoint& c = arc->getCentre();
    vertices.push_back(c);
    vertices.push_back(c + arc->getStartVector());
    vertices.push_back(c + rotateAbout(arc->getStartVector(), arc->getNormal(), arc->getAngle()));
}

// The handle is given the address of the arc's own centre, so that address must not be used once
// the shape has been replaced.
void QxArcFigure::collectControlPoints(std::vector<QxControlPoint*>& points, bool) {
    if (QxArc* arc = getArc())
        points.push_back(new QxControlPoint(0, &arc->getCentre(), this, 0));
}

// There is just one handle, so only the first offset counts and the index list is ignored. Radius,
// normal and angle stay as they are.
void QxArcFigure::offsetControlPoints(const std::vector<Qx3DPoint>& offsets,
                                      const std::vector<int>&, bool) {
    QxArc* arc = getArc();
    if (arc != nullptr && !offsets.empty())
        arc->getCentre() += offsets.front();
}

// Takes back offsetControlPoints when given the same offsets.
void QxArcFigure::unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                                      const std::vector<int>&) {
    QxArc* arc = getArc();
    if (arc != nullptr && !offsets.empty())
        arc->getCentre() -= offsets.front();
}

void QxArcFigure::move(const Qx3DPoint& d) {
    Qx3DTMatrix m;
    makeTranslationMatrix(m, d.x, d.y, d.z);
    transform(m);
}

void QxArcFigure::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    transform(rotationAboutPivot(r, pivot));
}

QxUndoRecord* QxArcFigure::transformWithUndo(const Qx3DTMatrix& m) {
    // The record has to be made before the transform so that it can save the old shape.
    auto* record = new QxShapeBackupRecord(this);
    // The shape's transform maps centre, start point and normal tip and keeps
    // the start vector in the new plane, the angle unchanged.
    transform(m);
    return record;
}

void QxArcFigure::reverse() {
    QxArc* arc = getArc();
    if (arc == nullptr)
        return;
    // The new start needs the old angle, so the sign is changed afterwards. A 90 degree arc from
    // (1, 0, 0) about z then starts at (0, 1, 0) and sweeps -90 degrees back to (1, 0, 0).
    arc->setStartVector(rotateAbout(arc->getStartVector(), arc->getNormal(), arc->getAngle()));
    arc->setAngle(-arc->getAngle());
}

// Projects the arc to the screen, collects one crossing per drawn segment, sorts these by angle,
// adds a selected figure for each stretch between them and finally removes the original arc. A
// null result means that nothing was cut, and addedPositions then holds just what the caller had
// in it.
QxCompoundUndoRecord* QxArcFigure::cutByLine(std::vector<int>& addedPositions, int ownPosition,
                                             const std::vector<Qx3DPoint>& cuttingSegments, bool,
                                             QxFigureViewServices*, QxDocumentServices* document) {
    const QxArc* arc = getArc();
    const QxCamera* camera = getActiveViewCamera();
    if (arc == nullptr || camera == nullptr || document == nullptr)
        return nullptr;
    QxNurbsCurve curve;
    if (!makeArcCurve(arc->getStartVector(), curve, arc->getCentre(), arc->getNormal(),
                      arc->getAngle()))
        return nullptr;
    QxNurbsCurve image;
    if (!makeScreenImage(curve, *camera, image))
        return nullptr;

    // One cut per pair of consecutive drawn points: the crossing nearest to
    // the pair's first point.
    std::vector<double> cuts;
    std::vector<double> found;
    // Entries alternate between near and far points, so j + 2 is the near point of the next pick.
    // Three picks give six entries and two segments, 0 to 2 and 2 to 4.
    for (std::size_t j = 0; j + 2 < cuttingSegments.size(); j += 2) {
        double ax = 0.0;
        double ay = 0.0;
        double bx = 0.0;
        double by = 0.0;
        camera->worldToScreen(cuttingSegments[j], ax, ay);
        camera->worldToScreen(cuttingSegments[j + 2], bx, by);
        const Qx3DPoint a(ax, ay, 0.0);
        const Qx3DPoint b(bx, by, 0.0);
        if (!findCurveSegmentIntersections(found, image, Qx3DSegment(a, b)))
            continue;
        double best = 0.0;
        // A negative distance means that no crossing has been accepted yet for this segment.
        double bestDistance = -1.0;
        for (double t : found) {
            Qx3DPoint p;
            if (!image.getPosition3D(t, p))
                continue;
            const double d = (p - a).length();
            if (bestDistance < 0.0 || d < bestDistance) {
                bestDistance = d;
                best = t;
            }
        }
        if (bestDistance >= 0.0)
            cuts.push_back(best);
    }

    const double total = arc->getAngle();
    std::vector<double> angles;
    for (double t : cuts) {
        Qx3DPoint p;
        if (!curve.getPosition3D(t, p))
            continue;
        // The parameter of a rational curve is not proportional to the angle, so the angle is
        // measured from the point itself.
        const double a = angleOnArc(*arc, p);
        // Cuts at either end are dropped. The start of a full circle counts as an end too, so a
        // circle cut at 90 degrees gives two pieces, 0 to 90 and 90 to 360.
        if (std::fabs(a) > smallestPiece && std::fabs(a) < std::fabs(total) - smallestPiece)
            angles.push_back(a);
    }
    if (angles.empty())
        return nullptr;
    // The arc's end closes the last piece. The kept cuts are smaller in size than total, so it
    // also sorts last.
    angles.push_back(total);
    // Ascending along the sweep (descending values for a clockwise arc).
    if (total < 0.0)
        std::sort(angles.begin(), angles.end(), std::greater<double>());
    else
        std::sort(angles.begin(), angles.end());

    auto* compound = new QxCompoundUndoRecord();
    auto* listRecord = new QxFigureListUndoRecord(document);
    // Remembered so that a failed removal can drop the positions added here and keep those the
    // caller already had.
    const std::size_t callerCount = addedPositions.size();
    std::vector<QxModelFigure*>& list = document->getFigureList();
    double previous = 0.0;
    for (double a : angles) {
        // Two drawn segments may cross the arc at the same place, which would otherwise make an
        // empty piece.
        if (std::fabs(a - previous) <= smallestPiece)
            continue;
        // Each piece starts where the previous one ended. A 90 degree arc cut at 30 and 50 yields
        // pieces of 30, 20 and 40 degrees; for a clockwise arc the differences are negative.
        QxArc piece(arc->getCentre(), arc->getNormal(),
                    rotateAbout(arc->getStartVector(), arc->getNormal(), previous), 0.0);
        piece.setAngle(a - previous);
        previous = a;
        auto* figure = new QxArcFigure(piece, material);
        figure->copyAttributes(*this);
        figure->select(true);
        if (group != nullptr)
            group->addMember(figure, false);
        list.push_back(figure);
        const int index = static_cast<int>(list.size()) - 1;
        listRecord->recordAddedFigure(index);
        // Removing the arc moves later figures down by one, so the caller gets the position after
        // the removal: with ownPosition 3, a piece appended at index 10 is reported as 9.
        // listRecord gets the index from before it.
        addedPositions.push_back(index > ownPosition ? index - 1 : index);
    }
    // The additions are recorded ahead of the removal because their indices were taken while the
    // arc was still in the list.
    compound->addRecord(listRecord);
    QxCompoundUndoRecord* removal = document->replaceFiguresWithUndo({ownPosition});
    if (removal == nullptr) {
        // The arc stays: take the pieces out again (the record deletes them)
        // rather than leave them on top of it.
        listRecord->undo();
        addedPositions.resize(callerCount);
        delete compound;
        return nullptr;
    }
    compound->addRecord(removal);
    return compound;
}

void setArcAttributeDialog(QxArcAttributeDialog* dialog) {
    installedDialog<QxArcAttributeDialog>() = dialog;
}

QxArcAttributeDialog* getArcAttributeDialog() {
    return installedDialog<QxArcAttributeDialog>();
}

// The first arc with a shape supplies the values, and the spreads over the arcs decide which flags
// are set. Arcs without a shape are skipped; if none has one, the value flags stay false.
QxArcAttributeValues getArcAttributeValues(const std::vector<QxArcFigure*>& arcs,
                                           const QxUserCoordinates& ucs) {
    QxArcAttributeValues v;
    bool first = true;
    QxValueSpread centreSpread[3], startSpread[3], normalSpread[3];
    QxValueSpread radiusSpread, angleSpread, renderRadiusSpread;
    for (const QxArcFigure* f : arcs) {
        const QxArc* arc = f->getArc();
        if (arc == nullptr)
            continue;
        // The centre is a point and takes the full mapping; the start vector and normal are
        // directions and go through vectorToUcs.
        const Qx3DPoint centre = ucs.worldToUcs(arc->getCentre());
        // From the centre to the start point: its length is the radius.
        const Qx3DPoint start = vectorToUcs(arc->getStartVector(), ucs);
        const Qx3DPoint normal = vectorToUcs(arc->getNormal(), ucs);
        const double angle = arc->getAngle() * 180.0 / 3.14159265358979;
        for (int k = 0; k < 3; ++k) {
            centreSpread[k].add(component(centre, k));
            startSpread[k].add(component(start, k));
            normalSpread[k].add(component(normal, k));
        }
        radiusSpread.add(arc->getRadius());
        angleSpread.add(arc->getAngle());
        renderRadiusSpread.add(f->renderRadius);
        if (first) {
            first = false;
            const QxMaterial* m = f->getMaterial();
            v.colour = m ? m->getDiffuse() : 0xFFFFFF;
            v.material = f->getMaterial();
            v.materialSet = true;
            for (int k = 0; k < 3; ++k) {
                v.centre[k] = component(centre, k);
                v.startDirection[k] = component(start, k);
                v.normal[k] = component(normal, k);
            }
            v.radius = arc->getRadius();
            v.angle = angle;
            v.renderRadius = f->renderRadius;
            continue;
        }
        // Materials are compared by pointer, and one mismatch clears the flag for the rest of the
        // loop.
        v.materialSet = v.materialSet && v.material == f->getMaterial();
    }
    // Values within the spread tolerance count as shared (the first arc's).
    for (int k = 0; k < 3; ++k) {
        // Each coordinate has its own flag, so arcs at the same height but in different places
        // share only the z of their centres.
        v.centreSet[k] = !first && !centreSpread[k].mixed();
        v.startDirectionSet[k] = !first && !startSpread[k].mixed();
        v.normalSet[k] = !first && !normalSpread[k].mixed();
    }
    v.radiusSet = !first && !radiusSpread.mixed();
    v.angleSet = !first && !angleSpread.mixed();
    v.renderRadiusSet = !first && !renderRadiusSpread.mixed();
    v.centreLocked = anyInPosedJoint(arcs);
    return v;
}

bool editArcAttributes(QxCompoundUndoRecord& record, const std::vector<QxArcFigure*>& arcs,
                       QxDocumentServices& document, QxArcAttributeDialog& dialog,
                       const QxUserCoordinates& ucs, QxMaterialByColor* materials) {
    if (arcs.empty())
        return false;
    QxArcAttributeValues values = getArcAttributeValues(arcs, ucs);
    if (!dialog.run(values))
        return false;

    // A chosen colour takes precedence over the shared material. changeMaterial is separate from
    // the pointer because null is a valid shared value, for arcs that have no material.
    QxMaterial* newMaterial = nullptr;
    bool changeMaterial = false;
    if (values.colourChosen && materials != nullptr) {
        newMaterial = materials->getMaterialByColor(values.colour);
        changeMaterial = true;
    } else if (values.materialSet) {
        newMaterial = values.material;
        changeMaterial = true;
    }

    // Held until the function returns, so it covers the changes to the whole set of arcs.
    QxDrawingLock lock(document.getViewManager());
    for (QxArcFigure* f : arcs) {
        QxArc* arc = f->getArc();
        if (arc == nullptr)
            continue;
        // Made before the first change to the figure, so that it can capture the old values.
        auto* undo = new QxArcAttributeUndoRecord(f);
        if (changeMaterial)
            f->setMaterial(newMaterial);

        // Mapping to user coordinates and back lets a single coordinate be replaced while the
        // others keep the arc's own values.
        Qx3DPoint centre = ucs.worldToUcs(arc->getCentre());
        for (int k = 0; k < 3; ++k)
            if (values.centreSet[k])
                setComponent(centre, k, values.centre[k]);
        arc->setCentre(ucs.ucsToWorld(centre));

        Qx3DPoint normal = vectorToUcs(arc->getNormal(), ucs);
        for (int k = 0; k < 3; ++k)
            if (values.normalSet[k])
                setComponent(normal, k, values.normal[k]);
        normal.normalize();
        // A normal entered as zero has no direction, so the z axis of the user system is used,
        // before the mapping to world.
        if (std::fabs(normal.x) <= 1e-7 && std::fabs(normal.y) <= 1e-7 &&
            std::fabs(normal.z) <= 1e-7)
            normal.set(0, 0, 1);
        normal = vectorToWorld(normal, ucs);
        arc->setNormal(normal);

        Qx3DPoint start = vectorToUcs(arc->getStartVector(), ucs);
        // Taken before the entered direction is filled in, since the length of that direction says
        // nothing about the radius.
        const double oldRadius = start.length();
        for (int k = 0; k < 3; ++k)
            if (values.startDirectionSet[k])
                setComponent(start, k, values.startDirection[k]);
        start = vectorToWorld(start, ucs);
        // The two cross products remove the part of start along the normal, so that the start lies
        // in the arc's plane. With normal (0, 0, 1) and start (3, 0, 4), w is (0, 1, 0) and the
        // new start is (1, 0, 0); setLength then gives it the radius.
        const Qx3DPoint w = Qx3DPoint::cross(normal, start).normalized();
        if (w.length() >= 1e-12)
            start = Qx3DPoint::cross(w, normal);
        else
            start.set(1, 0, 0);
        start.setLength(values.radiusSet ? values.radius : oldRadius);
        arc->setStartVector(start);

        if (values.angleSet)
            arc->setAngle(values.angle * degreeToRadian);
        if (values.renderRadiusSet)
            f->renderRadius = static_cast<float>(values.renderRadius);
        record.addRecord(undo);
    }
    // True means the dialog was confirmed, even if the arcs had no shape and nothing was recorded.
    return true;
}

bool editArcAttributes(QxCompoundUndoRecord& record, const std::vector<QxArcFigure*>& arcs,
                       QxDocumentServices& document) {
    // With no dialog installed, the result is the same as a cancel.
    if (installedDialog<QxArcAttributeDialog>() == nullptr)
        return false;
    return editArcAttributes(record, arcs, document, *installedDialog<QxArcAttributeDialog>());
}
