/*
 * Keeps a part's placement as nine values, the matrix built from them and the box measured under
 * that matrix. setPlacement and transform store the values first, then rebuild the matrix, then
 * the box, because each step reads the result of the one before. The box is a stored result that
 * getBoundingBox merely copies, so updateBoundingBox has to run again after the part's figures
 * change.
 */
#include "figures/groups/QxPartReference.h"

#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartExtent.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartVisit.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxMaxMinBox.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <cmath>

namespace {

// A cross product counts as zero when every component is within this of 0.
constexpr double zeroComponent = 1e-7;

bool isZeroVector(const Qx3DPoint& v) {
    return std::fabs(v.x) <= zeroComponent && std::fabs(v.y) <= zeroComponent &&
           std::fabs(v.z) <= zeroComponent;
}

// Only magnitudes strictly between 0 and the limit change: 1e-12 becomes 1e-9, while an exact 0
// passes through and keeps marking a placement without an inverse.
double keepExpansion(double s) {
    const double magnitude = std::fabs(s);
    if (magnitude > 0.0 && magnitude < QxPartReference::smallestExpansion)
        return QxPartReference::smallestExpansion;
    return s;
}

// The fourth component is dropped rather than divided by, which is exact for matrices whose last
// row is 0, 0, 0, 1.
Qx3DPoint homogeneousImage(const Qx3DTMatrix& m, double x, double y, double z) {
    const double p[4] = {x, y, z, 1.0};
    const std::array<double, 4> r = transformHomogeneousPoint(m, p);
    return {r[0], r[1], r[2]};
}

// Grows box over the figures of part under m. A part the walk is already
// inside (a cycle of references) adds nothing. A nested part figure whose
// expansion stays small is measured figure by figure; a larger one by its
// part's own box, placed by its corners, so the walk never multiplies out.
void growOverFigures(double box[6], const QxPart& part, const Qx3DTMatrix& m) {
    const QxPartVisit visit(&part);
    if (!visit.entered())
        return;
    const QxPartExtentScope scope;
    for (const QxModelFigure* f : part.figures) {
        if (f == nullptr)
            continue;
        if (f->getType() == kFigurePart) {
            const QxPartFigure* nested = static_cast<const QxPartFigure*>(f);
            const QxPart* nestedPart = nested->getPart();
            if (nestedPart != nullptr && expandedFigureCount(*nestedPart) > maxExactPartBoxFigures) {
                // The nested placement applies first and m second, taking the nested part's
                // coordinates to this part's and then to the target's.
                growOverPlacedBox(box, *nestedPart,
                                  m * nested->getReference()->getPlacementMatrix());
                continue;
            }
        }
        double b[6];
        // The box is reset for each figure, so one that writes no bounds adds nothing instead of
        // repeating the figure before it.
        resetBox(b);
        f->getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], m);
        for (int k = 0; k < 3; ++k) {
            box[k] = std::max(box[k], b[k]);
            box[k + 3] = std::min(box[k + 3], b[k + 3]);
        }
    }
}

} // namespace

QxPartReference::QxPartReference(QxPart* referenced) : part(referenced) {
    setIdentityMatrix(placement);
    resetBox(box);
    if (part != nullptr)
        updateBoundingBox();
}

void QxPartReference::setPart(QxPart* referenced) {
    part = referenced;
    updateBoundingBox();
}

void QxPartReference::setPlacement(double ox, double oy, double oz, double a1, double a2, double a3,
                                   double sx, double sy, double sz) {
    origin.set(ox, oy, oz);
    angles.set(a1, a2, a3);
    expansion.set(keepExpansion(sx), keepExpansion(sy), keepExpansion(sz));
    updatePlacementMatrix();
    updateBoundingBox();
}

void QxPartReference::updatePlacementMatrix() {
    Qx3DTMatrix t;
    Qx3DTMatrix r;
    Qx3DTMatrix s;
    makeTranslationMatrix(t, origin.x, origin.y, origin.z);
    makeRotationMatrix(r, angles.x, angles.y, angles.z);
    makeScaleMatrix(s, expansion.x, expansion.y, expansion.z);
    // With column vectors the rightmost matrix acts first: scale, then rotate, then move. With
    // expansion 2, no rotation and origin 10, x = 1 goes to 12.
    placement = t * r * s;
}

bool QxPartReference::getInversePlacementMatrix(Qx3DTMatrix& out) const {
    if (expansion.x == 0.0 || expansion.y == 0.0 || expansion.z == 0.0)
        return false;
    Qx3DTMatrix s;
    Qx3DTMatrix r;
    Qx3DTMatrix t;
    makeScaleMatrix(s, 1.0 / expansion.x, 1.0 / expansion.y, 1.0 / expansion.z);
    // Negating the three angles would not undo a combined rotation, since their order must be
    // reversed as well.
    makeInverseRotationMatrix(r, angles.x, angles.y, angles.z);
    makeTranslationMatrix(t, -origin.x, -origin.y, -origin.z);
    // The steps are undone in reverse order: with origin 10 and expansion 2, x = 12 goes to 2 and
    // then to 1.
    out = s * r * t;
    return true;
}

void QxPartReference::updateBoundingBox() {
    if (part == nullptr)
        return;
    resetBox(box);
    growOverFigures(box, *part, placement);
}

void QxPartReference::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                double& minX, double& minY, double& minZ,
                                                const Qx3DTMatrix& m) const {
    if (part == nullptr)
        return;
    double b[6];
    resetBox(b);
    // The figures are measured afresh under the combined matrix, as turning the stored box and
    // boxing it again would give looser bounds.
    growOverFigures(b, *part, m * placement);
    copyBox(b, maxX, maxY, maxZ, minX, minY, minZ);
}

void QxPartReference::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                     double& minY, double& minZ) const {
    copyBox(box, maxX, maxY, maxZ, minX, minY, minZ);
}

bool QxPartReference::transform(const Qx3DTMatrix& m) {
    if (part == nullptr)
        return false;
    const Qx3DTMatrix p = m * placement;
    const Qx3DPoint o = homogeneousImage(p, 0, 0, 0);
    // The images of the unit axes already contain the old expansion: a factor of 2 under a matrix
    // that scales by 3 gives an axis of length 6.
    const Qx3DPoint ex = homogeneousImage(p, 1, 0, 0) - o;
    const Qx3DPoint ey = homogeneousImage(p, 0, 1, 0) - o;
    const Qx3DPoint ez = homogeneousImage(p, 0, 0, 1) - o;
    origin = o;

    bool degenerate = false;
    // Taking y from z and x keeps the frame right-handed. If m flips y, ey is (0, -1, 0) but y
    // comes out as (0, 1, 0); only the length of ey is used.
    Qx3DPoint y = Qx3DPoint::cross(ez, ex);
    if (isZeroVector(y)) {
        degenerate = true;
    } else {
        y.normalize();
        y *= ey.length();
    }
    Qx3DPoint z;
    if (!degenerate) {
        // Making z perpendicular to x and y removes shear: ex (1, 0, 0) with ez (1, 0, 1) gives
        // the direction (0, 0, 1), with the length of ez, about 1.414.
        z = Qx3DPoint::cross(ex, y.normalized());
        if (isZeroVector(z)) {
            degenerate = true;
        } else {
            z.normalize();
            z *= ez.length();
        }
    }

    // The origin was stored before this, so a collapsed placement still moves. Its zero expansion
    // makes later transforms find zero axes and end here again.
    if (degenerate) {
        angles.set(0, 0, 0);
        expansion.set(0, 0, 0);
    } else {
        expansion.set(ex.length(), y.length(), z.length());
        double ax = 0.0;
        double ay = 0.0;
        double az = 0.0;
        if (getFrameRotationAngles(ex, z, ax, ay, az))
            angles.set(ax, ay, az);
    }
    // Built from the derived values, not copied from p, so the matrix always agrees with them.
    updatePlacementMatrix();
    updateBoundingBox();
    return true;
}

// The order matches the parameters of setPlacement, so the values can be passed straight back; the
// array needs room for nine.
void getPartPlacement(const QxPartReference& reference, double values[9]) {
    const Qx3DPoint& o = reference.getOrigin();
    const Qx3DPoint& a = reference.getAngles();
    const Qx3DPoint& s = reference.getExpansion();
    const double all[9] = {o.x, o.y, o.z, a.x, a.y, a.z, s.x, s.y, s.z};
    std::copy(std::begin(all), std::end(all), values);
}
