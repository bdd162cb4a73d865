/*
 * Stores a NURBS curve as knots, degree and weighted control points, and evaluates it. Evaluation
 * looks up the knot span of the parameter, computes the degree + 1 basis values there and sums the
 * matching control points, whose indices wrap round for closed curves. Cartesian results come from
 * these homogeneous sums by division at the end. Constructors, copy assignment and init also
 * rebuild a cached box from end points and weighted midpoints of the control polygon.
 */
#include "nurbs/QxNurbsCurve.h"

#include "geometry/QxBSplineBasis.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxKnotVector.h"
#include "nurbs/QxBoxAccumulator.h"
#include "nurbs/QxKnotRules.h"
#include "nurbs/QxScratchBuffer.h"
#include "nurbs/QxSeamShift.h"

#include <algorithm>
#include <cmath>
#include <utility>

QxNurbsCurve::QxNurbsCurve(std::vector<double> knots, int degree,
                           std::vector<Qx4DPoint> controlPoints, bool closed, bool stretch,
                           double minimumSpan)
    : knots_(std::move(knots)), points_(std::move(controlPoints)), degree_(degree),
      closed_(closed) {
    // Tests the members, since the parameters have been moved from. Rejected data leaves an empty
    // curve of degree 0, which the evaluation functions and getParameterRange refuse.
    if (!curveDataAccepted(knots_.size(), points_.size(), degree_, closed_)) {
        degree_ = 0;
        knots_.clear();
        points_.clear();
        resetBox(box_);
        return;
    }
    if (stretch) {
        enforceMinimumKnotSpan(knots_, minimumSpan);
    }
    updateBoundingBox();
    normalizeSeam();
}

QxNurbsCurve::QxNurbsCurve(const QxNurbsCurve& other)
    : Qx3DFigure(other), knots_(other.knots_), points_(other.points_), degree_(other.degree_),
      closed_(other.closed_) {
    // The box is computed anew from the copied points instead of being copied.
    updateBoundingBox();
}

QxNurbsCurve& QxNurbsCurve::operator=(const QxNurbsCurve& other) {
    if (this != &other) {
        knots_ = other.knots_;
        points_ = other.points_;
        degree_ = other.degree_;
        closed_ = other.closed_;
        updateBoundingBox();
    }
    return *this;
}

bool QxNurbsCurve::init(int degree, std::vector<double> knots,
                        std::vector<Qx4DPoint> controlPoints, bool closed, bool normalizeSeamFlag) {
    // Nothing is assigned before this test, so a refused call leaves the curve as it was. The rule
    // is looser than the constructor's: 3 points and 7 knots of degree 3 pass for an open curve,
    // but isEvaluable then refuses it because it needs 8 knots.
    if (degree <= 0 || !knotCountFits(knots.size(), controlPoints.size(), degree, closed)) {
        return false;
    }
    degree_ = degree;
    knots_ = std::move(knots);
    points_ = std::move(controlPoints);
    closed_ = closed;
    updateBoundingBox();
    if (normalizeSeamFlag) {
        normalizeSeam();
    }
    return true;
}

void QxNurbsCurve::normalizeSeam() {
    // Acts when knots 1 to degree coincide, the sign of a full knot at the start of a closed
    // curve. The seam is then shifted degree - 1 times, twice for a cubic. For degree 1 both
    // indices would name the same knot, so it is excluded.
    if (closed_ && degree_ > 1 && knots_.size() > static_cast<std::size_t>(degree_) &&
        std::fabs(knots_[degree_] - knots_[1]) < geometricTolerance) {
        for (int i = 0; i < degree_ - 1; ++i) {
            shiftClosedCurveSeam(*this, 1);
        }
    }
}

// 2 * degree + 2 knots are the fewest that give the valid range one span.
bool QxNurbsCurve::isEvaluable() const noexcept {
    return degree_ > 0 && !points_.empty() &&
           knots_.size() >= static_cast<std::size_t>(2 * degree_ + 2);
}

bool QxNurbsCurve::transform(const Qx3DTMatrix& m) {
    for (Qx4DPoint& p : points_) {
        // The matrix is applied to the Cartesian point and the result multiplied by the old weight
        // again, so weights are preserved.
        const Qx3DPoint c = cartesianPoint(p).transformed(m);
        p.x = c.x * p.w;
        p.y = c.y * p.w;
        p.z = c.z * p.w;
    }
    return true;
}

// Passes the points that define the box to visit: for an open curve both end points and the
// midpoint of each polygon leg, for a closed one just the midpoints, including the leg from the
// last point to the first.
template <typename Visit>
void QxNurbsCurve::forEachBoxPoint(Visit&& visit) const {
    const std::size_t n = points_.size();
    if (n == 0) {
        return;
    }
    // Weighted midpoint, pulled towards the heavier point: x = 0 with weight 1 and x = 4 with
    // weight 3 are stored as 0 and 12, giving 12 / 4 = 3.
    auto midpoint = [this](std::size_t i, std::size_t j) {
        const Qx4DPoint& a = points_[i];
        const Qx4DPoint& b = points_[j];
        // w_i*C_i + w_j*C_j is the sum of the stored weighted coordinates.
        const double inverse = 1.0 / (a.w + b.w);
        return Qx3DPoint((a.x + b.x) * inverse, (a.y + b.y) * inverse, (a.z + b.z) * inverse);
    };
    if (closed_) {
        for (std::size_t i = 0; i < n; ++i) {
            visit(midpoint(i, (i + 1) % n));
        }
        return;
    }
    visit(cartesianPoint(points_[0]));
    visit(cartesianPoint(points_[n - 1]));
    for (std::size_t i = 0; i + 1 < n; ++i) {
        visit(midpoint(i, i + 1));
    }
}

void QxNurbsCurve::updateBoundingBox() {
    // The old extent must be cleared first, since growing a box cannot shrink it.
    resetBox(box_);
    forEachBoxPoint([this](const Qx3DPoint& p) { growBox(box_, p); });
}

void QxNurbsCurve::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                  double& minY, double& minZ) const {
    // An empty curve reports zeros rather than the reset state of the box.
    if (points_.empty()) {
        maxX = maxY = maxZ = minX = minY = minZ = 0.0;
        return;
    }
    copyBox(box_, maxX, maxY, maxZ, minX, minY, minZ);
}

void QxNurbsCurve::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                             double& minX, double& minY, double& minZ,
                                             const Qx3DTMatrix& m) const {
    double box[6];
    resetBox(box);
    // Transforms every defining point instead of the corners of the stored box, which would give a
    // looser box under rotation.
    forEachBoxPoint([&](const Qx3DPoint& p) { growBox(box, p.transformed(m)); });
    copyBox(box, maxX, maxY, maxZ, minX, minY, minZ);
}

bool QxNurbsCurve::getParameterRange(double& start, double& end) const {
    // Just enough knots for both indices to be valid; this is weaker than isEvaluable. Seven knots
    // of degree 2 give the range from knot 2 to knot 4.
    if (degree_ == 0 || knots_.size() < static_cast<std::size_t>(degree_) + 1) {
        return false;
    }
    start = knots_[degree_];
    end = knots_[knots_.size() - degree_ - 1];
    return true;
}

bool QxNurbsCurve::getPosition(double t, Qx4DPoint& out) const {
    if (!isEvaluable()) {
        return false;
    }
    const int s = findKnotSpan(knots_, t, degree_);
    // A negative span means the lookup failed; out is left unchanged then, as in the other early
    // returns.
    if (s < 0) {
        return false;
    }
    const Qx4DPoint sum = positionInSpan(t, s);
    out.x = sum.x;
    out.y = sum.y;
    out.z = sum.z;
    out.w = sum.w;
    return true;
}

// Expects an evaluable curve and a valid span s, which getPosition checks.
Qx4DPoint QxNurbsCurve::positionInSpan(double t, int s) const {
    QxBasisScratch basis(static_cast<std::size_t>(degree_) + 1);
    basisFunctions(basis.data(), t, s, knots_, degree_);
    double x = 0.0, y = 0.0, z = 0.0, w = 0.0;
    const std::size_t n = points_.size();
    for (int j = 0; j <= degree_; ++j) {
        // On a closed curve with 5 points and degree 3, span 6 uses points 3, 4, 0 and 1.
        const Qx4DPoint& p = points_[wrappedIndex(s, degree_, j, n)];
        const double b = basis[j];
        x += b * p.x;
        y += b * p.y;
        z += b * p.z;
        w += b * p.w;
    }
    return {x, y, z, w};
}

bool QxNurbsCurve::getPosition3D(double t, Qx3DPoint& out) const {
    Qx4DPoint h;
    // The Cartesian point needs a division by the weight, so a weight near zero is refused.
    if (!getPosition(t, h) || std::fabs(h.w) < geometricTolerance) {
        return false;
    }
    out = h.to3DPoint();
    return true;
}

bool QxNurbsCurve::getDerivative(Qx4DPoint& out, double t, int order) const {
    // Order 0 is allowed and gives the position; orders above the degree are refused instead of
    // returning zero.
    if (!isEvaluable() || order < 0 || order > degree_) {
        return false;
    }
    const int s = findKnotSpan(knots_, t, degree_);
    if (s < 0) {
        return false;
    }
    const std::size_t width = static_cast<std::size_t>(degree_) + 1;
    QxBasisDerivativeScratch ders(width * (order + 1));
    basisFunctionDerivatives(ders.data(), t, s, order, knots_, degree_);
    double x = 0.0, y = 0.0, z = 0.0, w = 0.0;
    const std::size_t n = points_.size();
    for (int j = 0; j <= degree_; ++j) {
        const Qx4DPoint& p = points_[wrappedIndex(s, degree_, j, n)];
        // The table holds one row of degree + 1 values per order: for a cubic, order 2 starts at
        // entry 8. The sum is the derivative of the weighted coordinates, not of the Cartesian
        // curve.
        const double b = ders[order * width + j];
        x += b * p.x;
        y += b * p.y;
        z += b * p.z;
        w += b * p.w;
    }
    out.x = x;
    out.y = y;
    out.z = z;
    out.w = w;
    return true;
}

bool QxNurbsCurve::getDerivative3D(Qx3DPoint& out, double t, int order) const {
    if (!isEvaluable() || order < 0 || order > degree_) {
        return false;
    }
    const int s = findKnotSpan(knots_, t, degree_);
    if (s < 0) {
        return false;
    }
    const std::size_t width = static_cast<std::size_t>(degree_) + 1;
    QxBasisDerivativeScratch ders(width * (order + 1));
    basisFunctionDerivatives(ders.data(), t, s, order, knots_, degree_);
    QxScratchBuffer<double, 96> weighted(3 * (order + 1));
    QxScratchBuffer<double, 32> weights(order + 1);
    QxScratchBuffer<double, 96> result(3 * (order + 1));
    const std::size_t n = points_.size();
    // All orders from 0 up are summed, not just the requested one, because the quotient rule for
    // order k needs every lower order and its weight derivative.
    for (int d = 0; d <= order; ++d) {
        double x = 0.0, y = 0.0, z = 0.0, w = 0.0;
        for (int j = 0; j <= degree_; ++j) {
            const Qx4DPoint& p = points_[wrappedIndex(s, degree_, j, n)];
            const double b = ders[d * width + j];
            x += b * p.x;
            y += b * p.y;
            z += b * p.z;
            w += b * p.w;
        }
        weighted[3 * d] = x;
        weighted[3 * d + 1] = y;
        weighted[3 * d + 2] = z;
        weights[d] = w;
    }
    if (!rationalCurveDerivatives(weighted.data(), weights.data(), order, 3, result.data())) {
        return false;
    }
    // The result holds three values per order, so the requested derivative is the last triple.
    out.set(result[3 * order], result[3 * order + 1], result[3 * order + 2]);
    return true;
}

bool QxNurbsCurve::getKnot(unsigned index, double& out) const {
    if (index >= knots_.size()) {
        return false;
    }
    out = knots_[index];
    return true;
}

bool QxNurbsCurve::setKnot(unsigned index, double value) {
    const std::size_t m = knots_.size();
    // Keeps the knots non-decreasing; equal neighbours are allowed. In 0, 1, 2 the middle knot
    // accepts values from 0 to 2 and refuses 2.5.
    if (index >= m || (index > 0 && value < knots_[index - 1]) ||
        (index + 1 < m && value > knots_[index + 1])) {
        return false;
    }
    knots_[index] = value;
    return true;
}

bool QxNurbsCurve::getControlPoint(Qx4DPoint& out, unsigned index) const {
    if (index >= points_.size()) {
        return false;
    }
    out = points_[index];
    return true;
}

bool QxNurbsCurve::setControlPoint(const Qx4DPoint& point, unsigned index) {
    if (index >= points_.size()) {
        return false;
    }
    // Stores the homogeneous point as given, so x, y and z must already be multiplied by its
    // weight.
    points_[index] = point;
    return true;
}

bool QxNurbsCurve::getControlPoint3D(unsigned index, Qx3DPoint& out) const {
    if (index >= points_.size() || std::fabs(points_[index].w) < geometricTolerance) {
        return false;
    }
    out = points_[index].to3DPoint();
    return true;
}

bool QxNurbsCurve::setControlPoint3D(unsigned index, const Qx3DPoint& point) {
    if (index >= points_.size()) {
        return false;
    }
    Qx4DPoint& p = points_[index];
    // Takes a Cartesian point and keeps the existing weight: x = 3 at weight 2 is stored as 6.
    p.x = point.x * p.w;
    p.y = point.y * p.w;
    p.z = point.z * p.w;
    return true;
}

bool QxNurbsCurve::setControlPoints(const std::vector<Qx4DPoint>& points) {
    // The count may not change, because it is tied to the number of knots and the degree.
    if (points.size() != points_.size()) {
        return false;
    }
    points_ = points;
    return true;
}

bool QxNurbsCurve::setKnotVector(const std::vector<double>& knots) {
    // As with the points, an equal count keeps knots, points and degree matched.
    if (knots.size() != knots_.size()) {
        return false;
    }
    knots_ = knots;
    return true;
}
