#include "nurbs/QxCurveFitting.h"

#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxClosestPoint.h"
#include "nurbs/QxCurveConversions.h"
#include "nurbs/QxCurveInterpolation.h"
#include "nurbs/QxErasableMinimum.h"
#include "nurbs/QxKnotRemoval.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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
    using ControlPoint = Qx3DVector;
    static constexpr bool spatial = false;

    static bool segment(Curve& curve, const Point& a, const Point& b) {
        return curve.init(1, {{a.x, a.y, 1.0}, {b.x, b.y, 1.0}}, {0.0, 0.0, 1.0, 1.0}, false);
    }
    static bool interpolate(Curve& curve, const std::vector<Point>& points, bool) {
        return interpolatePlanarPoints(points, curve);
    }
    static bool build(Curve& curve, int degree, std::vector<double> knots,
                      std::vector<ControlPoint> points, bool closed) {
        return curve.init(degree, std::move(points), std::move(knots), closed);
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
    using ControlPoint = Qx4DPoint;
    static constexpr bool spatial = true;

    static bool segment(Curve& curve, const Point& a, const Point& b) {
        return curve.init(1, {0.0, 0.0, 1.0, 1.0},
                          {Qx4DPoint(a.x, a.y, a.z, 1.0), Qx4DPoint(b.x, b.y, b.z, 1.0)}, false,
                          false);
    }
    static bool interpolate(Curve& curve, const std::vector<Point>& points, bool closed) {
        return interpolatePointsWithCurve(points, curve, closed);
    }
    static bool build(Curve& curve, int degree, std::vector<double> knots,
                      std::vector<ControlPoint> points, bool closed) {
        return curve.init(degree, std::move(knots), std::move(points), closed, false);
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

// The reduction works on the bare knots and control points: a removal
// changes them in place, and a curve object is built only to measure the
// distances between passes.
template <typename Fit> class KnotReduction {
public:
    using Curve = typename Fit::Curve;
    using Point = typename Fit::Point;
    using ControlPoint = typename Fit::ControlPoint;

    KnotReduction(Curve curve, const std::vector<Point>& points, bool closed, double tolerance)
        : knots_(curve.getKnotVector()), controlPoints_(curve.getControlPoints()),
          lastMeasured_(std::move(curve)), points_(points), closed_(closed), tolerance_(tolerance),
          degree_(lastMeasured_.getDegree()) {}

    // The reduced curve: the last one whose measured distance to every point
    // stayed within the tolerance.
    Curve run() {
        const std::vector<double>& u = knots_;
        n_ = static_cast<int>(u.size()) - degree_ - 1;
        if (degree_ + 1 >= n_ || (closed_ && n_ <= closedMinimum)) {
            return std::move(lastMeasured_);
        }
        errors_.assign(points_.size(), 0.0);
        parameters_.resize(points_.size());
        for (std::size_t i = 0; i < points_.size(); ++i) {
            parameters_[i] = u[degree_ + 1 + i];
        }
        parametersAscending_ = ascending(parameters_);
        step_ = (u[n_] - u[degree_]) / (n_ * degree_);
        removalErrors_ = QxErasableMinimum(std::vector<double>(u.size(), infinity));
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
                const double rangeStart = knots_[degree_];
                int count = 1;
                if (!removeKnotFromData(knots_, controlPoints_, degree_, closed_, knots_[r],
                                        count)) {
                    stop = true;
                    break;
                }
                // A closed curve's rebuilt knot vector starts at 0 again: the
                // same curve, its parameters shifted. The points follow.
                const double shift = knots_[degree_] - rangeStart;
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
                removalErrors_.erase(static_cast<std::size_t>(r));
                removalErrors_.resize(knots_.size(), infinity);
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
        if (!measured_) {
            remeasure();
        }
        return std::move(lastMeasured_);
    }

private:
    // True when no value is below the one before (false for a NaN).
    static bool ascending(const std::vector<double>& values) {
        for (std::size_t i = 1; i < values.size(); ++i) {
            if (!(values[i - 1] <= values[i])) {
                return false;
            }
        }
        return true;
    }

    void updateRemovalErrors(int from, int to) {
        for (int l = from; l <= to; ++l) {
            double error = infinity;
            removalErrors_.set(
                static_cast<std::size_t>(l),
                knotRemovalError(l, knots_, controlPoints_, degree_, error) ? error : infinity);
        }
    }

    // The interior knot whose removal moves the curve least (the first of
    // equal ones); -1 for none. Only interior knots get a finite error, so
    // the smallest entry is interior unless every interior one is infinite.
    int bestCandidate() const {
        if (degree_ + 1 > n_ - 1) {
            return -1;
        }
        const std::size_t best = removalErrors_.leftmostMinimum();
        if (!(removalErrors_[best] < infinity)) {
            return degree_ + 1;
        }
        return static_cast<int>(best);
    }

    // Adds the candidate's weighted removal error to every point's bound;
    // false at the first point whose bound would exceed the tolerance (the
    // increments made until then stay).
    bool withinBound(int r) {
        const double error = removalErrors_[static_cast<std::size_t>(r)];
        if (!(error < infinity)) {
            return false;
        }
        const std::vector<double>& u = knots_;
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
        // The basis function vanishes outside [u[a], u[a + p + 1]). With the
        // parameters in ascending order the points inside form one run.
        const double low = u[a];
        const double high = u[a + p + 1];
        std::size_t i = 0;
        std::size_t end = points_.size();
        if (parametersAscending_) {
            i = static_cast<std::size_t>(
                std::lower_bound(parameters_.begin(), parameters_.end(), low) -
                parameters_.begin());
            end = static_cast<std::size_t>(
                std::lower_bound(parameters_.begin() + static_cast<std::ptrdiff_t>(i),
                                 parameters_.end(), high) -
                parameters_.begin());
        }
        for (; i < end; ++i) {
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
        Curve curve;
        if (!Fit::build(curve, degree_, knots_, controlPoints_, closed_)) {
            return false;
        }
        std::optional<QxNurbsCurve> spatial;
        for (std::size_t i = 0; i < points_.size(); ++i) {
            double best = tolerance_ + 1.0;
            double bestParameter = parameters_[i];
            for (int k = -3; k <= 2; ++k) {
                double parameter = 0.0;
                double distance = 0.0;
                if (Fit::project(curve, points_[i], parameters_[i] + k * step_, parameter,
                                 distance) &&
                    distance < best) {
                    best = distance;
                    bestParameter = parameter;
                }
            }
            if (best > tolerance_) {
                double parameter = 0.0;
                double distance = 0.0;
                if (Fit::projectGlobally(curve, points_[i], spatial, parameter, distance) &&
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
        parametersAscending_ = ascending(parameters_);
        measured_ = true;
        lastMeasured_ = std::move(curve);
        return true;
    }

    std::vector<double> knots_;
    std::vector<ControlPoint> controlPoints_;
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
    bool parametersAscending_ = false;
    // Per knot index; infinite outside the interior knots.
    QxErasableMinimum removalErrors_;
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
