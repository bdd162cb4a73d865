/*
 * Reshapes an animation curve in time by cutting it at the range ends and building a new curve
 * from the parts. Cutting and repeating goes through NURBS pieces: the range is cut out, extended
 * on both sides by held values or shifted copies, and joined in time order. Expanding stretches
 * the cut-out range over 0 … 1, while shrinking writes the points and knots of the result
 * directly. The three public operations return the given curve unchanged when a step fails, so
 * callers get a usable curve without checking for errors.
 */
#include "animation/QxAnimationCurveReshaping.h"

#include "figures/groups/QxAnimationCurve.h"
#include "geometry/QxBSplineBasis.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxCurveCutting.h"
#include "nurbs/QxCurveJoining.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxReparameterisation.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

using ReshapePieces = std::vector<std::unique_ptr<QxNurbsCurve>>;

// The curve with its Cartesian points (time, value, 0) of weight 1.
QxNurbsCurve reshapeUnitWeightNurbs(const QxBSplineCurve& curve) {
    std::vector<Qx4DPoint> points;
    for (unsigned i = 0; i < curve.getControlPointCount(); ++i) {
        Qx2DVector p;
        curve.getControlPoint2D(i, p);
        points.emplace_back(p.x, p.y, 0.0, 1.0);
    }
    QxNurbsCurve result;
    result.init(curve.getDegree(), curve.getKnotVector(), std::move(points), false, false);
    return result;
}

QxBSplineCurve reshapeToAnimationCurve(const QxNurbsCurve& curve) {
    std::vector<Qx3DVector> points;
    for (const Qx4DPoint& p : curve.getControlPoints()) {
        // Divides the weight out, so that x and y are plain time and value again.
        points.emplace_back(p.x / p.w, p.y / p.w, 1.0);
    }
    QxBSplineCurve result;
    result.init(curve.getDegree(), std::move(points), curve.getKnotVector(), false);
    return result;
}

Qx2DVector reshapePoint(const QxNurbsCurve& curve, std::size_t i) {
    const Qx4DPoint& p = curve.getControlPoints()[i];
    return {p.x / p.w, p.y / p.w};
}

void reshapeSetPoint(QxNurbsCurve& curve, std::size_t i, const Qx2DVector& point) {
    curve.setControlPoint3D(static_cast<unsigned>(i), Qx3DPoint(point.x, point.y, 0.0));
}

// Inserts each parameter p times and cuts there.
ReshapePieces reshapeCut(QxNurbsCurve curve, std::initializer_list<double> parameters) {
    const int p = curve.getDegree();
    for (double u : parameters) {
        // A parameter that already has p copies, such as a vertex of the curve, needs no
        // insertion.
        const int existing = curve.getKnotMultiplicity(u);
        if (existing < p) {
            insertKnot(curve, u, p);
        }
    }
    // The indices are looked up only after all insertions, because each insertion moves the knots
    // behind it.
    std::vector<int> indices;
    for (double u : parameters) {
        indices.push_back(findKnotSpan(curve.getKnotVector(), u, p) + p);
    }
    ReshapePieces pieces;
    cutCurveAtKnots(pieces, indices, curve);
    return pieces;
}

// Control points at even thirds make time run linearly along the piece: from (0, v) to (0.3, v)
// they lie at 0, 0.1, 0.2 and 0.3.
QxNurbsCurve reshapeStraightCubic(const Qx2DVector& a, const Qx2DVector& b) {
    std::vector<Qx4DPoint> points;
    for (int i = 0; i < 4; ++i) {
        const double f = i / 3.0;
        points.emplace_back(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, 0.0, 1.0);
    }
    // The end points exactly as given, so that the pieces meet.
    points.front() = Qx4DPoint(a.x, a.y, 0.0, 1.0);
    points.back() = Qx4DPoint(b.x, b.y, 0.0, 1.0);
    QxNurbsCurve result;
    result.init(3, {0, 0, 0, 0, 1, 1, 1, 1}, std::move(points), false, false);
    return result;
}

QxNurbsCurve reshapeShiftedCopy(const QxNurbsCurve& middle, double shift, bool mirrored) {
    const std::size_t n = middle.getControlPointCount();
    const double xa = reshapePoint(middle, 0).x;
    const double xb = reshapePoint(middle, n - 1).x;
    std::vector<Qx4DPoint> points;
    std::vector<double> knots = middle.getKnotVector();
    for (std::size_t i = 0; i < n; ++i) {
        const Qx2DVector p = reshapePoint(middle, mirrored ? n - 1 - i : i);
        const double x = mirrored ? xa + xb - p.x : p.x;
        points.emplace_back(x + shift, p.y, 0.0, 1.0);
    }
    if (mirrored) {
        std::vector<double> reversed(knots.rbegin(), knots.rend());
        for (double& k : reversed) {
            k = 1.0 - k;
        }
        knots = std::move(reversed);
    }
    QxNurbsCurve result;
    result.init(middle.getDegree(), std::move(knots), std::move(points), false, false);
    return result;
}

// Makes the leftmost piece start at time 0 (atStart) or the rightmost end at 1.
void reshapeTrimOuterPiece(QxNurbsCurve& piece, bool atStart) {
    const std::size_t last = piece.getControlPointCount() - 1;
    const std::size_t end = atStart ? 0 : last;
    Qx2DVector point = reshapePoint(piece, end);
    // An end that is on the border, just past it or short of it is simply moved onto it. This also
    // closes the tiny gap that the tolerance in the copy count of reshapeExtension can leave.
    if (atStart ? point.x >= -0.0001 : point.x <= 1.0001) {
        point.x = atStart ? 0.0 : 1.0;
        reshapeSetPoint(piece, end, point);
        return;
    }
    const QxBSplineCurve planar = reshapeToAnimationCurve(piece);
    double u = 0.0;
    // The piece reaches well past the border: finds the parameter at time 0 or 1, cuts there and
    // keeps the inner part, the second piece at the start and the first at the end.
    if (evaluateAnimationCurve(planar, u, atStart ? 0.0f : 1.0f)) {
        ReshapePieces pieces = reshapeCut(piece, {u});
        if (pieces.size() == 2) {
            piece = *pieces[atStart ? 1 : 0];
            return;
        }
    }
    // If the cut fails, the end point alone is moved to the border, which bends the piece but
    // keeps the chain within 0 … 1.
    point.x = atStart ? 0.0 : 1.0;
    reshapeSetPoint(piece, end, point);
}

// The pieces before (before = true) or after the range for one treatment.
std::vector<QxNurbsCurve> reshapeExtension(const QxNurbsCurve& middle, int mode, bool before,
                                           double s, double e, double d) {
    std::vector<QxNurbsCurve> pieces;
    const std::size_t n = middle.getControlPointCount();
    const Qx2DVector first = reshapePoint(middle, 0);
    const Qx2DVector last = reshapePoint(middle, n - 1);
    const double xa = first.x;
    const double xb = last.x;
    const double va = first.y;
    const double vb = last.y;
    // Holds the value at the range's edge up to the border of the animation.
    if (mode == extendConstant) {
        pieces.push_back(before ? reshapeStraightCubic({0.0, va}, {xa, va})
                                : reshapeStraightCubic({xb, vb}, {1.0, vb}));
        return pieces;
    }
    if (mode != extendRepeat && mode != extendMirrorRepeat) {
        return pieces;
    }
    // Guards the division below; a range without length cannot be repeated.
    if (!(d > 0.0)) {
        return pieces;
    }
    // Enough copies to reach the border, the outermost trimmed later: with s = 0.5 and d = 0.2,
    // 2.5 rounds up to 3. The 1e-6 keeps a quotient a hair above 2 from adding a third copy.
    const int count =
        static_cast<int>(std::ceil((before ? s : 1.0 - e) / d - 1e-6));
    // Plain repetition jumps from vb to va at each seam when the two differ. Mirrored copies meet
    // at equal values and need no connecting piece.
    const bool jumps = mode == extendRepeat && std::fabs(vb - va) >= 1e-5;
    for (int k = 0; k < count; ++k) {
        // Shifts increase with k on both sides, so the pieces come out in time order. For 3 copies
        // of length 0.2 they are −0.6, −0.4, −0.2 before the range and 0.2, 0.4, 0.6 after it.
        const double shift = before ? -(count - k) * d : (k + 1) * d;
        // The copy next to the range is mirrored and the others alternate outwards from it, hence
        // the count from the far end on the before side.
        const bool mirrored =
            mode == extendMirrorRepeat && (before ? (count - 1 - k) % 2 == 0 : k % 2 == 0);
        QxNurbsCurve copy = reshapeShiftedCopy(middle, shift, mirrored);
        if (jumps && before) {
            const double at = xb + shift - 1e-5;
            reshapeSetPoint(copy, n - 1, {at, vb});
            pieces.push_back(std::move(copy));
            pieces.push_back(reshapeStraightCubic({at, vb}, {xb + shift, va}));
        } else if (jumps) {
            // After the range the line takes the start of the copy instead, again leaving the
            // range alone.
            const double at = xa + shift + 1e-5;
            reshapeSetPoint(copy, 0, {at, va});
            pieces.push_back(reshapeStraightCubic({xa + shift, vb}, {at, va}));
            pieces.push_back(std::move(copy));
        } else {
            pieces.push_back(std::move(copy));
        }
    }
    if (!pieces.empty()) {
        // The outermost piece is a copy and not a connecting line in either order, so trimming
        // works on real curve shape.
        reshapeTrimOuterPiece(before ? pieces.front() : pieces.back(), before);
    }
    return pieces;
}

// The joined chain as an animation curve with knots on 0 … 1.
std::optional<QxBSplineCurve> reshapeJoin(const std::vector<QxNurbsCurve>& chain) {
    QxNurbsCurve joined;
    if (!joinCurves(chain, joined, false)) {
        return std::nullopt;
    }
    std::vector<double> knots = joined.getKnotVector();
    const double k0 = knots.front();
    const double k1 = knots.back();
    // Without a parameter span the scaling below would divide by zero.
    if (!(k1 > k0)) {
        return std::nullopt;
    }
    for (double& k : knots) {
        // Shifts and scales the joined knots: with knots on 0 … 3, 1.5 becomes 0.5.
        k = (k - k0) / (k1 - k0);
    }
    std::vector<Qx3DVector> points;
    for (const Qx4DPoint& p : joined.getControlPoints()) {
        points.emplace_back(p.x / p.w, p.y / p.w, 1.0);
    }
    QxBSplineCurve result;
    if (!result.init(joined.getDegree(), std::move(points), std::move(knots), false)) {
        return std::nullopt;
    }
    reparameterizeBSplineByPolygonLength(result, 0.0, 1.0);
    result.updateBoundingBox();
    return result;
}

// The pieces of a curve cut at the range, and which one lies inside it.
std::optional<QxNurbsCurve> reshapeRangePiece(const QxBSplineCurve& curve, bool cutStart,
                                              bool cutEnd, float s, float e, double& uS,
                                              double& uE) {
    // uS and uE are set only for the ends that are cut; the callers must not use the other one.
    if ((cutStart && !evaluateAnimationCurve(curve, uS, s)) ||
        (cutEnd && !evaluateAnimationCurve(curve, uE, e))) {
        return std::nullopt;
    }
    QxNurbsCurve work = reshapeUnitWeightNurbs(curve);
    ReshapePieces pieces;
    if (cutStart && cutEnd) {
        pieces = reshapeCut(work, {uS, uE});
    } else if (cutStart) {
        pieces = reshapeCut(work, {uS});
    } else if (cutEnd) {
        pieces = reshapeCut(work, {uE});
    }
    // Two cuts must give three pieces and one cut two. Any other number, also when no cut is asked
    // for, counts as failure, as the index below would then pick the wrong piece.
    const std::size_t expected = cutStart && cutEnd ? 3 : 2;
    if (pieces.size() != expected) {
        return std::nullopt;
    }
    // With a cut at the start, piece 0 lies before the range and piece 1 is the range; otherwise
    // the range comes first.
    return *pieces[cutStart ? 1 : 0];
}

}  // namespace

// Frame 1 gives 0 and the last frame 1, so frameCount must be at least 2; the public operations
// check this first.
float reshapeFrameTime(int frame, int frameCount) {
    return static_cast<float>(frame - 1) / static_cast<float>(frameCount - 1);
}

bool cutRepeatChangesNothing(int startFrame, int endFrame, int frameCount, int beforeMode,
                             int afterMode) {
    // A side has nothing to change when the range reaches its border or its treatment is
    // extendKeep. The curve stays as it is when this holds for both sides.
    return (startFrame == 1 && (endFrame == frameCount || afterMode == extendKeep)) ||
           (endFrame == frameCount && beforeMode == extendKeep) ||
           (beforeMode == extendKeep && afterMode == extendKeep);
}

QxBSplineCurve cutRepeatAnimationCurve(const QxBSplineCurve& curve, int startFrame, int endFrame,
                                       int frameCount, int beforeMode, int afterMode) {
    if (frameCount < 2 ||
        cutRepeatChangesNothing(startFrame, endFrame, frameCount, beforeMode, afterMode)) {
        return curve;
    }
    const float s = reshapeFrameTime(startFrame, frameCount);
    const float e = reshapeFrameTime(endFrame, frameCount);
    const float d = e - s;
    const bool cutStart = startFrame != 1;
    const bool cutEnd = endFrame != frameCount;
    double uS = 0.0;
    double uE = 0.0;
    std::optional<QxNurbsCurve> middle = reshapeRangePiece(curve, cutStart, cutEnd, s, e, uS, uE);
    if (!middle) {
        return curve;
    }
    std::optional<QxNurbsCurve> kept;
    // A kept side stays joined to the range as one piece, cut only at the opposite end. That end's
    // parameter is set: with extendKeep before, the early return has ruled out both endFrame ==
    // frameCount and extendKeep after, so cutEnd holds; the other side is symmetric.
    if (beforeMode == extendKeep || afterMode == extendKeep) {
        const bool keepBefore = beforeMode == extendKeep;
        ReshapePieces pieces = reshapeCut(reshapeUnitWeightNurbs(curve), {keepBefore ? uE : uS});
        if (pieces.size() != 2) {
            return curve;
        }
        kept = *pieces[keepBefore ? 0 : 1];
    }
    // Brings the knots of the range onto 0 … 1 before any mirrored copy is made from it. The kept
    // piece was cut separately and is not affected.
    if (!reparameterizeCurveByPolygonLength(*middle, 0.0, 1.0)) {
        return curve;
    }
    std::vector<QxNurbsCurve> chain;
    if (cutStart && beforeMode != extendKeep) {
        chain = reshapeExtension(*middle, beforeMode, true, s, e, d);
    }
    // The chain is built in time order: extension before, range, extension after. The extensions
    // are copied from the range alone even when the longer kept piece stands in the chain.
    chain.push_back(kept ? *kept : *middle);
    if (cutEnd && afterMode != extendKeep) {
        for (QxNurbsCurve& piece : reshapeExtension(*middle, afterMode, false, s, e, d)) {
            chain.push_back(std::move(piece));
        }
    }
    std::optional<QxBSplineCurve> result = reshapeJoin(chain);
    return result ? *result : curve;
}

QxBSplineCurve expandAnimationCurve(const QxBSplineCurve& curve, int startFrame, int endFrame,
                                    int frameCount) {
    if (frameCount < 2 || (startFrame == 1 && endFrame == frameCount)) {
        return curve;
    }
    const float s = reshapeFrameTime(startFrame, frameCount);
    const float e = reshapeFrameTime(endFrame, frameCount);
    double uS = 0.0;
    double uE = 0.0;
    // The whole range has returned above, so at least one end is cut, as reshapeRangePiece
    // requires.
    std::optional<QxNurbsCurve> part =
        reshapeRangePiece(curve, startFrame != 1, endFrame != frameCount, s, e, uS, uE);
    if (!part) {
        return curve;
    }
    const std::size_t n = part->getControlPointCount();
    const double xa = reshapePoint(*part, 0).x;
    const double xb = reshapePoint(*part, n - 1).x;
    std::vector<double> knots = part->getKnotVector();
    const double k0 = knots.front();
    const double k1 = knots.back();
    // Both spans are divisors below.
    if (!(xb > xa) || !(k1 > k0)) {
        return curve;
    }
    std::vector<Qx3DVector> points;
    for (std::size_t i = 0; i < n; ++i) {
        const Qx2DVector p = reshapePoint(*part, i);
        // Stretches time only and leaves values alone: for a range 0.2 … 0.6, a point at 0.3 goes
        // to 0.1 / 0.4 = 0.25.
        points.emplace_back((p.x - xa) / (xb - xa), p.y, 1.0);
    }
    for (double& k : knots) {
        k = (k - k0) / (k1 - k0);
    }
    QxBSplineCurve result;
    if (!result.init(part->getDegree(), std::move(points), std::move(knots), false)) {
        return curve;
    }
    reparameterizeBSplineByPolygonLength(result, 0.0, 1.0);
    result.updateBoundingBox();
    return result;
}

QxBSplineCurve shrinkAnimationCurve(const QxBSplineCurve& curve, int startFrame, int endFrame,
                                    int frameCount) {
    const std::size_t n = curve.getControlPointCount();
    const std::vector<double>& k = curve.getKnotVector();
    const std::size_t m = k.size();
    // The knots and hold points below are laid out for cubics; 8 knots are the least that a cubic
    // with full end knots has.
    if (frameCount < 2 || curve.getDegree() != 3 || n == 0 || m < 8) {
        return curve;
    }
    const double s = reshapeFrameTime(startFrame, frameCount);
    const double e = reshapeFrameTime(endFrame, frameCount);
    const bool holdBefore = startFrame != 1;
    const bool holdAfter = endFrame != frameCount;
    Qx2DVector first;
    Qx2DVector last;
    curve.getControlPoint2D(0, first);
    curve.getControlPoint2D(static_cast<unsigned>(n - 1), last);
    std::vector<Qx3DVector> points;
    // Three points hold the first value from time 0; the fourth point of that flat cubic is the
    // curve's own first point, moved to s.
    if (holdBefore) {
        points.emplace_back(0.0, first.y, 1.0);
        points.emplace_back(s / 3.0, first.y, 1.0);
        points.emplace_back(2.0 * s / 3.0, first.y, 1.0);
    }
    for (unsigned i = 0; i < n; ++i) {
        Qx2DVector p;
        curve.getControlPoint2D(i, p);
        // Time 0 … 1 goes to s … e: with s = 0.2 and e = 0.6, 0.5 becomes 0.4.
        points.emplace_back(s + p.x * (e - s), p.y, 1.0);
    }
    // The curve's last point starts the closing flat cubic, so only three more are added.
    if (holdAfter) {
        points.emplace_back(e + (1.0 - e) / 3.0, last.y, 1.0);
        points.emplace_back(e + 2.0 * (1.0 - e) / 3.0, last.y, 1.0);
        points.emplace_back(1.0, last.y, 1.0);
    }
    // Inner knots are moved behind the opening hold but not scaled to e − s; the
    // reparameterisation at the end brings everything to 0 … 1.
    const double c = holdBefore ? s : 0.0;
    std::vector<double> knots = {0, 0, 0, 0};
    if (holdBefore) {
        knots.insert(knots.end(), {s, s, s});
    }
    // Copies the inner knots and the first copy of the end knot. For knots 0 0 0 0 1 1 1 1, s =
    // 0.2 and e = 0.6 this adds 1.2, so the result is four 0, three 0.2, three 1.2 and four 1.6:
    // 14 knots for 10 points.
    for (std::size_t i = 4; i + 4 <= m; ++i) {
        knots.push_back(c + k[i]);
    }
    const double l = knots.back();
    // Now three copies of the end knot, enough for a vertex where the hold follows; without a hold
    // a fourth closes the curve.
    knots.insert(knots.end(), {l, l});
    if (holdAfter) {
        knots.insert(knots.end(), 4, l + 1.0 - e);
    } else {
        knots.push_back(l);
    }
    QxBSplineCurve result;
    // A cubic needs four knots more than points, so a curve whose own knot count does not fit its
    // points is refused here.
    if (knots.size() != points.size() + 4 ||
        !result.init(3, std::move(points), std::move(knots), false)) {
        return curve;
    }
    reparameterizeBSplineByPolygonLength(result, 0.0, 1.0);
    result.updateBoundingBox();
    return result;
}
