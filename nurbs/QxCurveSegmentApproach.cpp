/*
 * Samples the squared distance to the segment along the curve, then hands each sampled dip with
 * its two neighbours to the Brent minimiser as a bracket and keeps the lowest refined value. The
 * same distance object serves the samples, the minimiser and the final segment parameter, so all
 * three agree on the nearest segment point.
 */
#include "nurbs/QxCurveSegmentApproach.h"

#include "geometry/Qx3DSegment.h"
#include "nurbs/QxNurbsCurve.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double curveSegmentApproachInfinity = std::numeric_limits<double>::infinity();

struct CurveSegmentApproachSample {
    double t;
    double value;
};

} // namespace

QxCurveSegmentDistance::QxCurveSegmentDistance(const QxNurbsCurve& curve,
                                               const Qx3DSegment& segment)
    : squaredLength_(segment.getDirection().squaredLength()), segment_(&segment), curve_(&curve) {}

double QxCurveSegmentDistance::segmentParameter(const Qx3DPoint& c) const {
    // Keeps a zero or NaN length out of the divisions below.
    if (!(squaredLength_ > 0.0)) {
        return 0.0;
    }
    const Qx3DPoint& a = segment_->getStart();
    const Qx3DPoint& b = segment_->getEnd();
    const double length = std::sqrt(squaredLength_);
    // Law of cosines: for a = (0, 0, 0), b = (4, 0, 0), c = (1, 3, 0) this is (10 - 18 + 16) / 8 /
    // 4 = 0.25.
    const double s = ((a - c).squaredLength() - (b - c).squaredLength() + squaredLength_) /
                     (2.0 * length) / length;
    if (s < 0.0) {
        return 0.0;
    }
    return s < 1.0 ? s : 1.0;
}

double QxCurveSegmentDistance::evaluate(const double& t) {
    Qx3DPoint c;
    if (!curve_->getPosition3D(t, c)) {
        // An infinite sample can't pass the strict comparison with its predecessor, so it is not
        // taken as a minimum.
        return curveSegmentApproachInfinity;
    }
    const Qx3DPoint& a = segment_->getStart();
    const double s = segmentParameter(c);
    return (a + (segment_->getEnd() - a) * s - c).squaredLength();
}

bool closestCurveParametersToSegment(double& segmentParameter, double& curveParameter,
                                     const Qx3DSegment& segment, const QxNurbsCurve& curve) {
    if (curve.isEmpty()) {
        return false;
    }
    const std::vector<double>& u = curve.getKnotVector();
    const int p = curve.getDegree();
    const int steps = p >= 2 ? p : 2;
    const int n = static_cast<int>(u.size()) - p - 1;
    if (n <= p) {
        return false;
    }
    QxCurveSegmentDistance f(curve, segment);

    // Samples: both ends exactly and 2e-7 inside, `steps` per span between.
    std::vector<CurveSegmentApproachSample> samples;
    auto add = [&](double t) { samples.push_back({t, f.evaluate(t)}); };
    add(u[p]);
    add(u[p] + 2e-7);
    // Cubic on 0, 0, 0, 0, 1, 2, 2, 2, 2: this loop adds 1/3, 2/3 and 1, the last span 4/3 and
    // 5/3. Its end is left to the two samples after it.
    for (int k = p; k <= n - 2; ++k) {
        const double span = u[k + 1] - u[k];
        if (span < 1e-6) {
            continue;
        }
        for (int i = 1; i <= steps; ++i) {
            add(u[k] + i * span / steps);
        }
    }
    const double lastSpan = u[n] - u[n - 1];
    for (int i = 1; i < steps; ++i) {
        add(u[n - 1] + i * lastSpan / steps);
    }
    add(u[n] - 2e-7);
    add(u[n]);

    double best = curveSegmentApproachInfinity;
    for (std::size_t j = 1; j + 1 < samples.size(); ++j) {
        const CurveSegmentApproachSample& before = samples[j - 1];
        const CurveSegmentApproachSample& here = samples[j];
        const CurveSegmentApproachSample& after = samples[j + 1];
        // Strict on one side only, so a flat dip counts once: in 5, 3, 3, 4 only the first 3
        // passes.
        if (!(here.value < before.value && here.value <= after.value)) {
            continue;
        }
        // Starting from the sample keeps t usable if the minimiser leaves it unset.
        double t = here.t;
        minimizeBrent(before.t, after.t, here.t, f, 1e-7, t);
        const double value = f.evaluate(t);
        if (value < best) {
            best = value;
            curveParameter = t;
        }
    }
    if (best == curveSegmentApproachInfinity) {
        curveParameter =
            samples.back().value < samples.front().value ? samples.back().t : samples.front().t;
    }
    Qx3DPoint c;
    curve.getPosition3D(curveParameter, c);
    segmentParameter = f.segmentParameter(c);
    return true;
}
