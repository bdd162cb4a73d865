#include "nurbs/QxSurfaceGrid.h"
#include "geometry/QxParallelWork.h"

#include "geometry/QxGeometryConstants.h"
#include "geometry/QxParallelTeam.h"
#include "nurbs/QxNurbsSurface.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Parameter offset of the normals on a block border.
constexpr double borderInset = 0.00025;

bool isNearZero(const Qx3DPoint& n) {
    return std::fabs(n.x) < 1e-7 && std::fabs(n.y) < 1e-7 && std::fabs(n.z) < 1e-7;
}

void store(std::span<float> out, std::size_t sample, const Qx3DPoint& p) {
    out[3 * sample] = static_cast<float>(p.x);
    out[3 * sample + 1] = static_cast<float>(p.y);
    out[3 * sample + 2] = static_cast<float>(p.z);
}

// A span's samples off its inner block, each line of parameters evaluated
// at once (getSpanPositionsAndNormals, bit-identical to one evaluation per
// sample): the positions on its first row and column and the normals of its
// border, taken a little inside. The parameters are the very values the
// samples' own evaluations would take.
class SpanBorders {
public:
    explicit SpanBorders(int d)
        : d_(d), line_(static_cast<std::size_t>(d) + 1), fixed_(1), points_(line_.size()),
          ignored_(line_.size()), rowStart_(line_.size()), columnStart_(line_.size()),
          insetRows_(2 * line_.size()), insetColumns_(2 * line_.size()) {}

    // False when a line leaves one span (a very short span): the caller then
    // evaluates the samples one by one.
    bool evaluate(const QxNurbsSurface& surface, double uA, double uB, double vA, double vB,
                  const std::vector<double>& us, const std::vector<double>& vs) {
        const int d = d_;
        // First row (v = vA) and column (u = uA), the corner left out.
        fixed_[0] = vA + 0 * (vB - vA) / d;
        if (!surface.getSpanPositionsAndNormals(us.data(), d, fixed_.data(), 1, rowStart_.data() + 1,
                                                ignored_.data())) {
            return false;
        }
        fixed_[0] = uA + 0 * (uB - uA) / d;
        if (!surface.getSpanPositionsAndNormals(fixed_.data(), 1, vs.data(), d,
                                                columnStart_.data() + 1, ignored_.data())) {
            return false;
        }
        // Border rows j = 0 and d across every u, inset at the ends.
        for (int k = 0; k <= d; ++k) {
            const double u = uA + k * (uB - uA) / d;
            line_[static_cast<std::size_t>(k)] =
                k == 0 ? u + borderInset : (k == d ? u - borderInset : u);
        }
        for (int side = 0; side < 2; ++side) {
            const int j = side == 0 ? 0 : d;
            const double v = vA + j * (vB - vA) / d;
            fixed_[0] = j == 0 ? v + borderInset : v - borderInset;
            if (!surface.getSpanPositionsAndNormals(line_.data(), d + 1, fixed_.data(), 1,
                                                    points_.data(),
                                                    insetRows_.data() + side * (d + 1))) {
                return false;
            }
        }
        // Border columns k = 0 and d across the inner rows.
        if (d > 1) {
            for (int side = 0; side < 2; ++side) {
                const int k = side == 0 ? 0 : d;
                const double u = uA + k * (uB - uA) / d;
                fixed_[0] = k == 0 ? u + borderInset : u - borderInset;
                if (!surface.getSpanPositionsAndNormals(fixed_.data(), 1, vs.data(), d - 1,
                                                        points_.data(),
                                                        insetColumns_.data() + side * (d + 1))) {
                    return false;
                }
            }
        }
        return true;
    }

    // The position of sample (j, k) with j == 0 or k == 0, not both.
    const Qx3DPoint& firstLinePoint(int j, int k) const {
        return j == 0 ? rowStart_[static_cast<std::size_t>(k)]
                      : columnStart_[static_cast<std::size_t>(j)];
    }
    // The inset normal of border sample (j, k).
    const Qx3DPoint& insetNormal(int j, int k) const {
        if (j == 0 || j == d_) {
            return insetRows_[static_cast<std::size_t>((j == 0 ? 0 : d_ + 1) + k)];
        }
        return insetColumns_[static_cast<std::size_t>((k == 0 ? 0 : d_ + 1) + j - 1)];
    }

private:
    int d_;
    std::vector<double> line_;
    std::vector<double> fixed_;
    std::vector<Qx3DPoint> points_;
    std::vector<Qx3DPoint> ignored_;
    std::vector<Qx3DPoint> rowStart_;
    std::vector<Qx3DPoint> columnStart_;
    std::vector<Qx3DPoint> insetRows_;
    std::vector<Qx3DPoint> insetColumns_;
};

} // namespace

bool sampleSurfaceSpanGrid(int rowLength, int spansV, int spansU, int degreeV, int degreeU,
                           const QxNurbsSurface& surface, int divisions, std::span<float> positions,
                           std::span<float> normals) {
    const int d = divisions;
    if (d < 1 || surface.isEmpty() || rowLength < 0 || spansV < 0 || spansU < 0 || degreeV < 0 ||
        degreeU < 0) {
        return false;
    }
    const std::vector<double>& knotsU = surface.getKnotVector(1);
    const std::vector<double>& knotsV = surface.getKnotVector(2);
    const std::size_t side = static_cast<std::size_t>(d) + 1;
    const std::size_t rows = static_cast<std::size_t>(spansV) * side;
    const std::size_t needed = rows * static_cast<std::size_t>(rowLength) * 3;
    if (static_cast<std::size_t>(degreeU) + spansU + 1 > knotsU.size() ||
        static_cast<std::size_t>(degreeV) + spansV + 1 > knotsV.size() ||
        static_cast<std::size_t>(rowLength) < static_cast<std::size_t>(spansU) * side ||
        positions.size() < needed || normals.size() < needed) {
        return false;
    }

    // A parameter on an interior knot belongs to the span that ends there, so
    // the samples after a span's first column and row lie in the span and are
    // evaluated together, each parameter's basis once; the first column and
    // row one by one.
    constexpr int blockLimit = 64;
    const bool blocks = d <= blockLimit;
#pragma omp parallel num_threads(QxParallelTeam::size()) if (spansV > 1 && static_cast<long>(rows * rowLength) >= QxParallelWork::kGridSamples)
    {
        std::vector<double> us(blocks ? static_cast<std::size_t>(d) : 0);
        std::vector<double> vs(us.size());
        std::vector<Qx3DPoint> blockPoints(us.size() * us.size());
        std::vector<Qx3DPoint> blockNormals(blockPoints.size());
        SpanBorders borders(blocks ? d : 0);
#pragma omp for schedule(static)
        for (int sv = 0; sv < spansV; ++sv) {
            const double vA = knotsV[degreeV + sv];
            const double vB = knotsV[degreeV + sv + 1];
            if (vB - vA < geometricTolerance) {
                continue;
            }
            for (int su = 0; su < spansU; ++su) {
                const double uA = knotsU[degreeU + su];
                const double uB = knotsU[degreeU + su + 1];
                if (uB - uA < geometricTolerance) {
                    continue;
                }
                bool inBlock = false;
                if (blocks) {
                    for (int k = 1; k <= d; ++k) {
                        us[k - 1] = uA + k * (uB - uA) / d;
                        vs[k - 1] = vA + k * (vB - vA) / d;
                    }
                    inBlock = surface.getSpanPositionsAndNormals(
                        us.data(), d, vs.data(), d, blockPoints.data(), blockNormals.data());
                }
                const bool onBorders = inBlock && borders.evaluate(surface, uA, uB, vA, vB, us, vs);
                for (int j = 0; j <= d; ++j) {
                    const double v = vA + j * (vB - vA) / d;
                    const double vInside =
                        j == 0 ? v + borderInset : (j == d ? v - borderInset : v);
                    for (int k = 0; k <= d; ++k) {
                        const double u = uA + k * (uB - uA) / d;
                        Qx3DPoint position;
                        Qx3DPoint normal;
                        if (inBlock && j > 0 && k > 0) {
                            const std::size_t at = static_cast<std::size_t>(j - 1) * d + k - 1;
                            position = blockPoints[at];
                            normal = blockNormals[at];
                        } else if (onBorders && (j > 0 || k > 0)) {
                            position = borders.firstLinePoint(j, k);
                        } else {
                            surface.getPositionAndNormal(u, v, position, normal);
                        }
                        const bool border = k == 0 || k == d || j == 0 || j == d;
                        // An inner zero normal is evaluated again at the same
                        // place and so stays zero.
                        if (border && onBorders) {
                            normal = borders.insetNormal(j, k);
                        } else if (border || isNearZero(normal)) {
                            const double uInside =
                                k == 0 ? u + borderInset : (k == d ? u - borderInset : u);
                            Qx3DPoint ignored;
                            surface.getPositionAndNormal(uInside, vInside, ignored, normal);
                        }
                        const std::size_t sample =
                            (static_cast<std::size_t>(sv) * side + j) * rowLength +
                            static_cast<std::size_t>(su) * side + k;
                        store(positions, sample, position);
                        store(normals, sample, normal);
                    }
                }
            }
        }
    }
    return true;
}
