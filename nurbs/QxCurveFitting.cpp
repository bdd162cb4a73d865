#include "nurbs/QxCurveFitting.h"

#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxClosestPoint.h"
#include "nurbs/QxCurveConversions.h"
#include "nurbs/QxCurveInterpolation.h"
#include "nurbs/QxKnotRemoval.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// What differs between the planar and the spatial fit.
struct PlanarFit {
    using Curve = QxBSplineCurve;
    using Point = Qx2DVector;
    static constexpr bool spatial = false;

    static bool segment(Curve& curve, const Point& a, const Point& b) {
        return curve.init(1, {{a.x, a.y, 1.0}, {b.x, b.y, 1.0}}, {0.0, 0.0, 1.0, 1.0}, false);
    }
    static bool interpolate(Curve& curve, const std::vector<Point>& points, bool) {
        return interpolatePlanarPoints(points, curve);
    }
    static double removalError(int r, const Curve& curve) {
        double error = infinity;
        return bsplineKnotRemovalError(r, curve, error) ? error : infinity;
    }
    static bool removeOnce(Curve& curve, double u) {
        int count = 1;
        return removeBSplineKnot(curve, u, count);
    }
    static bool project(const Curve& curve, const Point& target, double start, double& parameter,
                        double& distance) {
        Point at;
        if (!projectPointToBSplineCurve(curve, parameter, at, target, start)) {
            return false;
        }
        const double dx = at.x - target.x;
        const double dy = at.y - target.y;
        distance = std::sqrt(dx * dx + dy * dy);
        return true;
    }
    // The global search works on the spatial form (same knots), made once per
    // measurement.
    static bool projectGlobally(const Curve& curve, const Point& target,
                                std::optional<QxNurbsCurve>& spatial, double& parameter,
                                double& distance) {
        if (!spatial) {
            spatial.emplace();
            planarCurveToNurbsCurve(curve, *spatial);
        }
        Point at;
        if (!closestPointOnCurve(parameter, {target.x, target.y, 0.0}, *spatial) ||
            !curve.getPosition2D(parameter, at)) {
            return false;
        }
        const double dx = at.x - target.x;
        const double dy = at.y - target.y;
        distance = std::sqrt(dx * dx + dy * dy);
        return true;
    }
};

struct SpatialFit {
    using Curve = QxNurbsCurve;
    using Point = Qx3DPoint;
    static constexpr bool spatial = true;

    static bool segment(Curve& curve, const Point& a, const Point& b) {
        return curve.init(1, {0.0, 0.0, 1.0, 1.0},
                          {Qx4DPoint(a.x, a.y, a.z, 1.0), Qx4DPoint(b.x, b.y, b.z, 1.0)}, false,
                          false);
    }
    static bool interpolate(Curve& curve, const std::vector<Point>& points, bool closed) {
        return interpolatePointsWithCurve(points, curve, closed);
    }
    static double removalError(int r, const Curve& curve) {
        double error = infinity;
        return curveKnotRemovalError(r, curve, error) ? error : infinity;
    }
    static bool removeOnce(Curve& curve, double u) {
        int count = 1;
        return removeKnot(curve, u, count);
    }
    static bool project(const Curve& curve, const Point& target, double start, double& parameter,
                        double& distance) {
        Point at;
        if (!projectPointToCurve(curve, parameter, at, target, start)) {
            return false;
        }
        distance = (at - target).length();
        return true;
    }
    static bool projectGlobally(const Curve& curve, const Point& target,
                                std::optional<QxNurbsCurve>&, double& parameter, double& distance) {
        Point at;
        if (!closestPointOnCurve(parameter, target, curve) || !curve.getPosition3D(parameter, at)) {
            return false;
        }
        distance = (at - target).length();
        return true;
    }
};

// A closed fit keeps at least this many in knot count - degree - 1.
constexpr int closedMinimum = 7;

template <typename Fit> class KnotReduction {
public:
    using Curve = typename Fit::Curve;
    using Point = typename Fit::Point;

    KnotReduction(Curve curve, const std::vector<Point>& points, bool closed, double tolerance)
        : curve_(std::move(curve)), lastMeasured_(curve_), points_(points), closed_(closed),
          tolerance_(tolerance), degree_(curve_.getDegree()) {}

    // The reduced curve: the last one whose measured distance to every point
    // stayed within the tolerance.
    Curve run() {
        const std::vector<double>& u = curve_.getKnotVector();
        n_ = static_cast<int>(u.size()) - degree_ - 1;
        if (degree_ + 1 >= n_ || (closed_ && n_ <= closedMinimum)) {
            return std::move(curve_);
        }
        errors_.assign(points_.size(), 0.0);
        parameters_.resize(points_.size());
        for (std::size_t i = 0; i < points_.size(); ++i) {
            parameters_[i] = u[degree_ + 1 + i];
        }
        step_ = (u[n_] - u[degree_]) / (n_ * degree_);
        removalErrors_.assign(u.size(), infinity);
        updateRemovalErrors(degree_ + 1, n_ - 1);

        for (;;) {
            bool removed = false;
            bool stop = false;
            for (;;) {
                const int r = bestCandidate();
                if (r < 0) {
                    stop = true;
                    break;
                }
                if (!withinBound(r)) {
                    break;
                }
                const double rangeStart = curve_.getKnotVector()[degree_];
                if (!Fit::removeOnce(curve_, curve_.getKnotVector()[r])) {
                    stop = true;
                    break;
                }
                // A closed curve's rebuilt knot vector starts at 0 again: the
                // same curve, its parameters shifted. The points follow.
                const double shift = curve_.getKnotVector()[degree_] - rangeStart;
                if (shift != 0.0) {
                    for (double& t : parameters_) {
                        t += shift;
                    }
                }
                --n_;
                removed = true;
                measured_ = false;
                if (closed_ && n_ <= closedMinimum) {
                    stop = true;
                    break;
                }
                removalErrors_.erase(removalErrors_.begin() + r);
                removalErrors_.resize(curve_.getKnotCount(), infinity);
                updateRemovalErrors(std::max(r - degree_, degree_ + 1),
                                    std::min(r + degree_, n_) - 1);
            }
            if (stop || !removed) {
                break;
            }
            if (!remeasure()) {
                return std::move(lastMeasured_);
            }
        }
        if (!measured_ && !remeasure()) {
            return std::move(lastMeasured_);
        }
        return std::move(curve_);
    }

private:
    void updateRemovalErrors(int from, int to) {
        for (int l = from; l <= to; ++l) {
            removalErrors_[l] = Fit::removalError(l, curve_);
        }
    }

    // The interior knot whose removal moves the curve least; -1 for none.
    int bestCandidate() const {
        int best = -1;
        for (int r = degree_ + 1; r <= n_ - 1; ++r) {
            if (best < 0 || removalErrors_[r] < removalErrors_[best]) {
                best = r;
            }
        }
        return best;
    }

    // Adds the candidate's weighted removal error to every point's bound;
    // false at the first point whose bound would exceed the tolerance (the
    // increments made until then stay).
    bool withinBound(int r) {
        const double error = removalErrors_[r];
        if (!(error < infinity)) {
            return false;
        }
        const std::vector<double>& u = curve_.getKnotVector();
        const int p = degree_;
        int a = 0;
        double scale = 1.0;
        if (p % 2 == 1) {
            a = r - (p + 1) / 2;
        } else {
            a = r - (p + 2) / 2 + 1;
            const double alpha = (u[r] - u[a]) / (u[a + p + 1] - u[a]);
            scale = 1.0 - alpha;
        }
        // The basis function vanishes outside [u[a], u[a + p + 1]).
        const double low = u[a];
        const double high = u[a + p + 1];
        for (std::size_t i = 0; i < points_.size(); ++i) {
            const double t = parameters_[i];
            if (t < low || t >= high) {
                continue;
            }
            errors_[i] += scale * oneBasisFunction(u, p, a, t) * error;
            if (errors_[i] > tolerance_) {
                return false;
            }
        }
        return true;
    }

    // Projects every point from six starts around its parameter; false at the
    // first point farther than the tolerance. A point the local starts cannot
    // bring within the tolerance gets the global search before it counts as
    // too far: a local search can miss a point that lies elsewhere on the
    // curve (point 0 of a closed curve lies near the end of the range while
    // its start parameter is near the beginning).
    bool remeasure() {
        std::optional<QxNurbsCurve> spatial;
        for (std::size_t i = 0; i < points_.size(); ++i) {
            double best = tolerance_ + 1.0;
            double bestParameter = parameters_[i];
            for (int k = -3; k <= 2; ++k) {
                double parameter = 0.0;
                double distance = 0.0;
                if (Fit::project(curve_, points_[i], parameters_[i] + k * step_, parameter,
                                 distance) &&
                    distance < best) {
                    best = distance;
                    bestParameter = parameter;
                }
            }
            if (best > tolerance_) {
                double parameter = 0.0;
                double distance = 0.0;
                if (Fit::projectGlobally(curve_, points_[i], spatial, parameter, distance) &&
                    distance < best) {
                    best = distance;
                    bestParameter = parameter;
                }
            }
            if (best > tolerance_) {
                return false;
            }
            errors_[i] = best;
            parameters_[i] = bestParameter;
        }
        measured_ = true;
        lastMeasured_ = curve_;
        return true;
    }

    Curve curve_;
    // The interpolating curve passes through every point: measured from the start.
    Curve lastMeasured_;
    bool measured_ = true;
    const std::vector<Point>& points_;
    bool closed_;
    double tolerance_;
    int degree_;
    int n_ = 0;
    double step_ = 0.0;
    std::vector<double> errors_;
    std::vector<double> parameters_;
    std::vector<double> removalErrors_;
};

template <typename Fit>
bool fit(typename Fit::Curve& out, const std::vector<typename Fit::Point>& points, bool closed,
         double tolerance) {
    const std::size_t count = points.size();
    if (count < 2 || (closed && count == 2)) {
        return false;
    }
    typename Fit::Curve curve;
    if (count == 2) {
        if (!Fit::segment(curve, points[0], points[1])) {
            return false;
        }
        out = std::move(curve);
        return true;
    }
    if (!Fit::interpolate(curve, points, closed)) {
        return false;
    }
    out = KnotReduction<Fit>(std::move(curve), points, closed, tolerance).run();
    return true;
}

} // namespace

bool fitBSplineToPoints(QxBSplineCurve& curve, const std::vector<Qx2DVector>& points,
                        double tolerance) {
    return fit<PlanarFit>(curve, points, false, tolerance);
}

bool fitCurveToPoints(QxNurbsCurve& curve, const std::vector<Qx3DPoint>& points, bool closed,
                      double tolerance) {
    return fit<SpatialFit>(curve, points, closed, tolerance);
}
