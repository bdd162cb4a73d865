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
                        } else {
                            surface.getPositionAndNormal(u, v, position, normal);
                        }
                        const bool border = k == 0 || k == d || j == 0 || j == d;
                        // An inner zero normal is evaluated again at the same
                        // place and so stays zero.
                        if (border || isNearZero(normal)) {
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
