#include "nurbs/QxCurveSampling.h"

#include "geometry/Qx3DSegment.h"
#include "geometry/QxGeometricQueries.h"
#include "nurbs/QxKnotRules.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

struct Sample {
    double t;
    Qx3DPoint point;
    int next; // linked order; -1 after the last
};

} // namespace

void sampleNurbsCurveByAngle(const QxNurbsCurve& curve, std::vector<Qx3DPoint>& points,
                             std::vector<double>& parameters, double angle) {
    points.clear();
    parameters.clear();
    double t0 = 0.0;
    double t1 = 0.0;
    if (curve.isEmpty() || !curve.getParameterRange(t0, t1)) {
        return;
    }
    // The tessellation already passes an angle less 1e-5; this takes it off again.
    const double cosLimit = std::cos(angle - 1e-5);
    const int p = curve.getDegree();
    int n = 1;
    while (static_cast<float>(n) < static_cast<float>(p)) {
        n *= 2;
    }
    if (n == 1) {
        // A closed curve taken in one step would be a single chord of length
        // zero, which is never refined: it starts with two steps instead.
        Qx3DPoint first;
        Qx3DPoint last;
        curve.getPosition3D(t0, first);
        curve.getPosition3D(t1, last);
        if (first == last) {
            n = 2;
        }
    }

    std::vector<Sample> samples;
    samples.reserve(static_cast<std::size_t>(n) * 4 + 1);
    std::vector<std::pair<int, int>> work;
    for (int i = 0; i <= n; ++i) {
        Sample s{t0 + i * (t1 - t0) / n, Qx3DPoint(), i < n ? i + 1 : -1};
        curve.getPosition3D(s.t, s.point); // a failed evaluation keeps the zero point
        samples.push_back(s);
        if (i < n) {
            work.emplace_back(i, i + 1);
        }
    }

    while (!work.empty()) {
        const auto [a, b] = work.back();
        work.pop_back();
        const double tm = (samples[a].t + samples[b].t) * 0.5;
        Qx3DPoint m;
        curve.getPosition3D(tm, m);
        const Qx3DPoint pa = samples[a].point;
        const Qx3DPoint pb = samples[b].point;
        const Qx3DPoint c = pb - pa;
        const double lc = c.length();
        int mid = -1;
        auto addMiddle = [&] {
            if (mid < 0) {
                mid = static_cast<int>(samples.size());
                samples.push_back(Sample{tm, m, b});
                samples[a].next = mid;
            }
        };
        // A zero chord gives a NaN quotient, which never subdivides.
        const Qx3DPoint da = m - pa;
        const double la = da.length();
        if (la >= 1e-4 && Qx3DPoint::dot(da, c) / (la * lc) < cosLimit) {
            addMiddle();
            work.emplace_back(a, mid);
        }
        const Qx3DPoint db = m - pb;
        const double lb = db.length();
        if (lb >= 1e-4 && -Qx3DPoint::dot(db, c) / (lb * lc) < cosLimit) {
            addMiddle();
            work.emplace_back(mid, b);
        }
    }

    if (static_cast<int>(samples.size()) == n + 1 && n >= 2) {
        const Qx3DSegment chord(samples[0].point, samples[n].point);
        const double tol = chord.getDirection().length() * 1e-4;
        bool straight = true;
        for (int i = 1; i < n && straight; ++i) {
            double distance = 0.0;
            // A distance that cannot be computed counts as on the line.
            straight = !pointToLineDistance(chord, distance, samples[i].point) || distance <= tol;
        }
        if (straight) {
            samples[0].next = n;
        }
    }

    for (int i = 0; i >= 0; i = samples[i].next) {
        points.push_back(samples[i].point);
        parameters.push_back(samples[i].t);
    }
}

void QxNurbsCurve::reverse() {
    if (isEmpty()) {
        return;
    }
    const int m = static_cast<int>(knots_.size());
    const int n = static_cast<int>(points_.size());
    const int p = degree_;
    std::vector<double> spacings;
    spacings.reserve(static_cast<std::size_t>(m));
    if (!closed_) {
        for (int i = 1; i < m; ++i) {
            spacings.push_back(knots_[m - i] - knots_[m - i - 1]);
        }
    } else {
        std::vector<double> d;
        for (int i = m - 2; i >= 2 * p; --i) {
            d.push_back(knots_[i] - knots_[i - 1]);
        }
        const int count = static_cast<int>(d.size());
        if (count == 0) {
            return; // too few knots to rebuild a periodic vector
        }
        auto mod = [](int a, int b) { return ((a % b) + b) % b; };
        for (int j = 0; j < p; ++j) {
            spacings.push_back(d[mod(count + j - p, count)]);
        }
        spacings.insert(spacings.end(), d.begin(), d.end());
        for (int j = 0; j < p; ++j) {
            spacings.push_back(d[mod(j, count)]);
        }
    }
    std::vector<double> knots(static_cast<std::size_t>(m));
    knots[0] = 0.0;
    for (int i = 1; i < m; ++i) {
        knots[i] = knots[i - 1] + spacings[i - 1];
    }
    knots_ = std::move(knots);

    if (!closed_) {
        std::reverse(points_.begin(), points_.end());
        return;
    }
    // New point k is old point (2p - 2 - k) mod n: the p - 1 points before the
    // seam, the p points at it, then the rest backwards.
    std::vector<Qx4DPoint> reordered(points_.size());
    for (int k = 0; k < n; ++k) {
        reordered[k] = points_[((2 * p - 2 - k) % n + n) % n];
    }
    points_ = std::move(reordered);
}

int QxNurbsCurve::getKnotMultiplicity(double t) const {
    if (isEmpty()) {
        return 0;
    }
    return knotMultiplicity(knots_, degree_, t);
}
