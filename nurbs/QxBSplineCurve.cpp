/*
 * Evaluates and edits a planar rational curve whose points are stored multiplied by their weight.
 * A position query goes from parameter to knot span, basis functions and weighted sum, and divides
 * by the weight only as the last step. Derivatives take the same path with differentiated basis
 * functions, then a quotient rule. The planar box is a cache over the control points, refreshed
 * whenever the whole point set is replaced.
 */
#include "nurbs/QxBSplineCurve.h"

#include "geometry/QxBSplineBasis.h"
#include "geometry/QxGeometryConstants.h"
#include "nurbs/QxKnotRules.h"
#include "nurbs/QxScratchBuffer.h"

#include <algorithm>
#include <cmath>
#include <utility>

QxBSplineCurve::QxBSplineCurve(std::vector<double> knots, std::vector<Qx3DVector> controlPoints,
                               int degree, bool closed)
    : knots_(std::move(knots)), points_(std::move(controlPoints)), degree_(degree),
      closed_(closed) {
    // Tests the members and not the parameters, because the two vectors have already been moved
    // from.
    if (!curveDataAccepted(knots_.size(), points_.size(), degree_, closed_)) {
        degree_ = 0;
        knots_.clear();
        points_.clear();
    }
    updateBoundingBox();
}

QxBSplineCurve::QxBSplineCurve(const QxBSplineCurve& other)
    : knots_(other.knots_), points_(other.points_), degree_(other.degree_),
      closed_(other.closed_) {
    updateBoundingBox();
}

QxBSplineCurve& QxBSplineCurve::operator=(const QxBSplineCurve& other) {
    if (this != &other) {
        knots_ = other.knots_;
        points_ = other.points_;
        degree_ = other.degree_;
        closed_ = other.closed_;
        updateBoundingBox();
    }
    return *this;
}

bool QxBSplineCurve::init(int degree, std::vector<Qx3DVector> controlPoints,
                          std::vector<double> knots, bool closed) {
    // Has to come before the first assignment, so that a refused call still finds the old curve
    // whole.
    if (degree <= 0 || !knotCountFits(knots.size(), controlPoints.size(), degree, closed)) {
        return false;
    }
    degree_ = degree;
    points_ = std::move(controlPoints);
    knots_ = std::move(knots);
    closed_ = closed;
    updateBoundingBox();
    return true;
}

// With 2p + 2 knots the range start (index p) lies before its end (index m - p - 1): 6 knots of
// degree 2 give indices 2 and 3, 5 knots give 2 and 2. init accepts curves with too few points, so
// the count is tested again here.
bool QxBSplineCurve::isEvaluable() const noexcept {
    return degree_ > 0 && !points_.empty() &&
           knots_.size() >= static_cast<std::size_t>(2 * degree_ + 2);
}

bool QxBSplineCurve::getParameterRange(double& start, double& end) const {
    if (degree_ == 0 || knots_.empty()) {
        return false;
    }
    // Degree 2 with knots 0 0 0 1 1 1 reads index 2 and index 6 - 2 - 1 = 3, the range 0 to 1.
    start = knots_[degree_];
    end = knots_[knots_.size() - degree_ - 1];
    return true;
}

// Sums the degree + 1 points whose basis functions belong to the span of t. The result stays
// homogeneous, and the sum of the basis values goes back so that getPosition can judge it. Callers
// test isEvaluable first.
bool QxBSplineCurve::evaluate(double t, Qx3DVector& out, double& basisSum) const {
    const int s = findKnotSpan(knots_, t, degree_);
    if (s < 0) {
        return false;
    }
    QxBasisScratch basis(static_cast<std::size_t>(degree_) + 1);
    basisFunctions(basis.data(), t, s, knots_, degree_);
    Qx3DVector sum;
    basisSum = 0.0;
    const std::size_t n = points_.size();
    for (int j = 0; j <= degree_; ++j) {
        const Qx3DVector& p = points_[wrappedIndex(s, degree_, j, n)];
        sum.x += basis[j] * p.x;
        sum.y += basis[j] * p.y;
        sum.z += basis[j] * p.z;
        basisSum += basis[j];
    }
    out = sum;
    return true;
}

bool QxBSplineCurve::getPosition(double t, Qx3DVector& out) const {
    if (!isEvaluable() || !std::isfinite(t)) {
        return false;
    }
    double start = 0.0;
    double end = 0.0;
    getParameterRange(start, end);
    // std::clamp needs its lower bound not above its upper one; min and max keep that true even
    // when the knots decrease.
    t = std::clamp(t, std::min(start, end), std::max(start, end));
    double basisSum = 0.0;
    Qx3DVector point;
    // Basis functions add up to 1 inside a valid span, so another sum means the point cannot be
    // used; `out` then keeps its old value.
    if (!evaluate(t, point, basisSum) || std::fabs(basisSum - 1.0) > geometricTolerance) {
        return false;
    }
    out = point;
    return true;
}

bool QxBSplineCurve::getPosition2D(double t, Qx2DVector& out) const {
    Qx3DVector h;
    if (!getPosition(t, h) || std::fabs(h.z) < geometricTolerance) {
        return false;
    }
    out = {h.x / h.z, h.y / h.z};
    return true;
}

bool QxBSplineCurve::getDerivative2D(Qx2DVector& out, double t, int order) const {
    if (!isEvaluable() || order < 0 || order > degree_ || !std::isfinite(t)) {
        return false;
    }
    const int s = findKnotSpan(knots_, t, degree_);
    if (s < 0) {
        return false;
    }
    const std::size_t width = static_cast<std::size_t>(degree_) + 1;
    // One row of degree + 1 values for each order from 0 up: the value for order d and point j is
    // at d * width + j.
    QxBasisDerivativeScratch ders(width * (order + 1));
    basisFunctionDerivatives(ders.data(), t, s, order, knots_, degree_);
    // Homogeneous derivatives (X_d, Y_d) and w_d for d = 0 .. order.
    QxScratchBuffer<double, 64> planar(2 * (order + 1));
    QxScratchBuffer<double, 32> weights(order + 1);
    QxScratchBuffer<double, 64> cartesian(2 * (order + 1));
    const std::size_t n = points_.size();
    for (int d = 0; d <= order; ++d) {
        double X = 0.0;
        double Y = 0.0;
        double W = 0.0;
        for (int j = 0; j <= degree_; ++j) {
            const double b = ders[d * width + j];
            const Qx3DVector& p = points_[wrappedIndex(s, degree_, j, n)];
            X += b * p.x;
            Y += b * p.y;
            W += b * p.z;
        }
        planar[2 * d] = X;
        planar[2 * d + 1] = Y;
        weights[d] = W;
    }
    // The quotient rule for one order uses the results of all lower orders, so every order is
    // computed although only the last is returned. Order 0 gives the point itself.
    if (!rationalCurveDerivatives(planar.data(), weights.data(), order, 2, cartesian.data())) {
        return false;
    }
    out = {cartesian[2 * order], cartesian[2 * order + 1]};
    return true;
}

bool QxBSplineCurve::sample(std::vector<Qx2DVector>& out, unsigned count) const {
    out.clear();
    double start = 0.0;
    double end = 0.0;
    if (count == 0 || !isEvaluable() || !getParameterRange(start, end)) {
        return false;
    }
    out.reserve(static_cast<std::size_t>(count) + 1);
    Qx2DVector previous;
    for (unsigned i = 0; i <= count; ++i) {
        // Computed from the index instead of by adding a step, so rounding does not build up; i ==
        // count lands on the end of the range.
        const double t = start + i * (end - start) / count;
        Qx2DVector p;
        if (getPosition2D(t, p)) {
            previous = p;
        }
        out.push_back(previous);
    }
    return true;
}

bool QxBSplineCurve::getControlPoint(unsigned index, Qx3DVector& out) const {
    if (index >= points_.size()) {
        return false;
    }
    out = points_[index];
    return true;
}

bool QxBSplineCurve::setControlPoint(unsigned index, const Qx3DVector& point) {
    if (index >= points_.size()) {
        return false;
    }
    points_[index] = point;
    return true;
}

bool QxBSplineCurve::getControlPoint2D(unsigned index, Qx2DVector& out) const {
    if (index >= points_.size()) {
        return false;
    }
    const Qx3DVector& p = points_[index];
    if (std::fabs(p.z) < geometricTolerance) {
        return false;
    }
    out = {p.x / p.z, p.y / p.z};
    return true;
}

bool QxBSplineCurve::setControlPoint2D(unsigned index, const Qx2DVector& point) {
    if (index >= points_.size()) {
        return false;
    }
    Qx3DVector& p = points_[index];
    // Keeps the weight and multiplies the new position by it: (3, 4) at weight 2 is stored as (6,
    // 8, 2).
    p = {point.x * p.z, point.y * p.z, p.z};
    return true;
}

void QxBSplineCurve::getXRange(double& maxX, double& minX) const {
    if (points_.empty()) {
        maxX = 0.0;
        minX = 0.0;
        return;
    }
    maxX = maxX_;
    minX = minX_;
}

int QxBSplineCurve::getKnotMultiplicity(double t) const {
    if (!isEvaluable()) {
        return 0;
    }
    return knotMultiplicity(knots_, degree_, t);
}

void QxBSplineCurve::updateBoundingBox() {
    // Starts with the maxima and minima swapped in sign, so that points widen the box from
    // nothing. Without points it stays that way, and the getters return zeros instead.
    maxX_ = maxY_ = -emptyBoxValue;
    minX_ = minY_ = emptyBoxValue;
    for (const Qx3DVector& p : points_) {
        const double x = p.x / p.z;
        const double y = p.y / p.z;
        maxX_ = std::max(maxX_, x);
        maxY_ = std::max(maxY_, y);
        minX_ = std::min(minX_, x);
        minY_ = std::min(minY_, y);
    }
}

bool QxBSplineCurve::setKnotVector(const std::vector<double>& knots) {
    // An equal count keeps the relation between knots, points and degree. The box depends on the
    // points alone and needs no update.
    if (knots.size() != knots_.size()) {
        return false;
    }
    knots_ = knots;
    return true;
}
