/*
 * Collects the pairs of a SPLINE and builds a NURBS curve figure from them. Control points take
 * precedence: with at least one, the curve comes from the knots, weights and degree, and only
 * without them is it interpolated through the fit points. The degree is checked before the curve
 * is made, because the periodic knot code converts it to an unsigned size. If no curve can be
 * made, the entity is skipped and reading continues.
 */
#include "exchange/dxf/QxDxfSpline.h"

#include "exchange/dxf/QxDxfEntityState.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "nurbs/QxCurveInterpolation.h"
#include "nurbs/QxNurbsCurve.h"

#include <cmath>

namespace {

struct QxDxfSplineData {
    int degree = 3;
    bool periodic = false;
    // The point being read. Its coordinates carry over to the next one, so an omitted 10 or 20
    // repeats the previous value.
    Qx3DPoint control;
    Qx3DPoint fit;
    std::vector<Qx3DPoint> controls;
    std::vector<Qx3DPoint> fits;
    std::vector<double> knots;
    std::vector<double> weights;
};

void readDxfSplinePair(QxDxfSplineData& d, const QxDxfPair& pair) {
    const double v = parseDxfDouble(pair.value);
    if (setDxfCoordinate(d.control, pair.code, 10, v)) {
        // The z code completes a point, so 30 must come last of the three, and a point without it
        // is not stored. Fit points work the same way with 31.
        if (pair.code == 30)
            d.controls.push_back(d.control);
        return;
    }
    if (setDxfCoordinate(d.fit, pair.code, 11, v)) {
        if (pair.code == 31)
            d.fits.push_back(d.fit);
        return;
    }
    switch (pair.code) {
    case 40: d.knots.push_back(v); break;
    case 41: d.weights.push_back(v); break;
    // Only bit 2 counts: flags of 11 (8 + 2 + 1) are periodic, flags of 9 are not.
    case 70: d.periodic = (parseDxfInt(pair.value) & 2) != 0; break;
    case 71: d.degree = parseDxfInt(pair.value); break;
    default: break;
    }
}

// The periodic knot vector: K1 − (Kn − Kn−1), K1 … Kn, then 2p knots each
// the previous plus the next difference of the knots as read. False when
// the points or knots are too few.
bool makePeriodicDxfKnots(QxDxfSplineData& d) {
    const std::size_t p = static_cast<std::size_t>(d.degree);
    std::size_t n = d.controls.size();
    // Both tests guard the indexing below, which reaches k[2p]: at least n + p + 1 knots with n >=
    // p include that index.
    if (n < p || d.knots.size() < n + p + 1)
        return false;
    if (d.weights.size() != n)
        d.weights.assign(n, 1.0);
    // A closing point that repeats the first is dropped with its weight, because the periodic
    // curve closes by itself.
    if (n >= 2 && d.controls.front() == d.controls.back()) {
        d.controls.pop_back();
        d.weights.pop_back();
        --n;
    }
    if (n < 1)
        return false;
    const std::vector<double>& k = d.knots;
    std::vector<double> rebuilt;
    rebuilt.reserve(n + 2 * p + 1);
    // For degree 3, four points and knots 0 to 7 this gives 1 - (4 - 3) = 0, then 1 to 4, then six
    // more up to 10: eleven knots, n + 2p + 1.
    rebuilt.push_back(k[1] - (k[n] - k[n - 1]));
    for (std::size_t i = 1; i <= n; ++i)
        rebuilt.push_back(k[i]);
    for (std::size_t j = 0; j < 2 * p; ++j)
        rebuilt.push_back(rebuilt.back() + (k[j + 1] - k[j]));
    d.knots = std::move(rebuilt);
    return true;
}

std::unique_ptr<QxNurbsCurve> makeDxfSplineCurve(QxDxfSplineData& d) {
    auto curve = std::make_unique<QxNurbsCurve>();
    if (d.controls.empty()) {
        if (!interpolatePointsWithCurve(d.fits, *curve, d.periodic))
            return nullptr;
        return curve;
    }
    if (d.periodic) {
        if (!makePeriodicDxfKnots(d))
            return nullptr;
    } else if (d.weights.size() != d.controls.size()) {
        // A weight list of the wrong length is replaced as a whole by ones, which makes the curve
        // non-rational.
        d.weights.assign(d.controls.size(), 1.0);
    }
    std::vector<Qx4DPoint> points;
    points.reserve(d.controls.size());
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        const Qx3DPoint& c = d.controls[i];
        const double w = d.weights[i];
        // The poles are homogeneous, so the coordinates are multiplied by the weight: (2, 4, 0)
        // with weight 0.5 is stored as (1, 2, 0, 0.5).
        points.emplace_back(c.x * w, c.y * w, c.z * w, w);
    }
    if (!curve->init(d.degree, std::move(d.knots), std::move(points), d.periodic, true))
        return nullptr;
    return curve;
}

} // namespace

bool readDxfSpline(QxDxfReadState& state, QxDxfFigureList& out) {
    QxDxfEntityState e(state);
    QxDxfSplineData d;
    QxDxfPair pair;
    bool ended = false;
    while (state.readEntityPair(pair, ended))
        if (!e.readCommon(pair) && !e.readExtrusion(pair, 0))
            readDxfSplinePair(d, pair);
    if (ended)
        return true;
    // The samples of a curve grow with its degree: a degree from the file is
    // bounded.
    if (d.degree > kDxfMaximumSplineDegree || (!d.controls.empty() && d.degree < 1))
        return false;
    std::unique_ptr<QxNurbsCurve> curve = makeDxfSplineCurve(d);
    if (curve == nullptr)
        return false;
    state.addFigure(out, std::make_unique<QxNurbsCurveFigure>(curve.release(), e.material),
                    e.group);
    return false;
}
