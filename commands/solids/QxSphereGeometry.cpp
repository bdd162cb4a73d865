/*
 * Generates a sphere in one of three divisions: a latitude-longitude grid, a subdivided
 * icosahedron or a subdivided cube. Each division has one source of placed points, LatitudeGrid or
 * a forEach function, which the polygon and the triangle generator both use, so the two outputs
 * share their geometry. The icosahedron and cube divisions use verticalCount as the number of
 * parts per edge and ignore horizontalCount. Points are put on the sphere in local coordinates
 * first and transformed by the placement afterwards. checkSphereCounts tells whether the
 * latitude-longitude counts are large enough.
 */
#include "commands/solids/QxSphereGeometry.h"

#include "geometry/QxGeometricQueries.h"

#include <cmath>

namespace {

// Grid points of the latitude-longitude sphere, placed; row i, column j.
class LatitudeGrid {
public:
    // Both counts must be nonzero, since they are divisors below; the generators return early
    // otherwise.
    LatitudeGrid(const QxSphereValues& v, const Qx3DTMatrix& m)
        : nv_(v.verticalCount), nh_(v.horizontalCount)
    {
        const double r = v.radius;
        // One row and one column more than there are cells. The extra column repeats the first
        // after a full turn, so cells can read j + 1 without wrapping round: 4 × 8 cells need 5 ×
        // 9 = 45 points.
        points_.reserve(static_cast<std::size_t>(nv_ + 1) * (nh_ + 1));
        for (std::uint32_t i = 0; i <= nv_; ++i) {
            // Rows climb from the bottom pole at -π/2 to the top pole at π/2; with nv_ = 4, row 2
            // is the equator. In the first and last rows rho is practically zero, so their points
            // gather at the pole.
            const double phi = (static_cast<double>(i) / nv_ - 0.5) * solidPi;
            const double rho = r * std::cos(phi);
            const double z = r * std::sin(phi);
            for (std::uint32_t j = 0; j <= nh_; ++j) {
                const double theta = (static_cast<double>(j) / nh_) * solidTwoPi58;
                points_.push_back(placeSolidPoint(m, {rho * std::cos(theta), rho * std::sin(theta), z}));
            }
        }
    }
    const Qx3DPoint& operator()(std::uint32_t i, std::uint32_t j) const
    {
        // Row-major, with nh_ + 1 points to a row: for nh_ = 8, (2, 3) is index 2 · 9 + 3 = 21.
        return points_[static_cast<std::size_t>(i) * (nh_ + 1) + j];
    }

private:
    std::uint32_t nv_;
    std::uint32_t nh_;
    std::vector<Qx3DPoint> points_;
};

constexpr double icosahedronA = 1.618034;
constexpr double icosahedronVertices[12][3] = {
    {icosahedronA, 1, 0}, {-icosahedronA, 1, 0}, {icosahedronA, -1, 0}, {-icosahedronA, -1, 0},
    {1, 0, icosahedronA}, {1, 0, -icosahedronA}, {-1, 0, icosahedronA}, {-1, 0, -icosahedronA},
    {0, icosahedronA, 1}, {0, -icosahedronA, 1}, {0, icosahedronA, -1}, {0, -icosahedronA, -1}};
constexpr int icosahedronFaces[20][3] = {
    {0, 8, 4},  {0, 5, 10}, {2, 4, 9},  {2, 11, 5}, {1, 6, 8},  {1, 10, 7}, {3, 9, 6},
    {3, 7, 11}, {0, 10, 8}, {1, 8, 10}, {2, 9, 11}, {3, 11, 9}, {4, 2, 0},  {5, 0, 2},
    {6, 1, 3},  {7, 3, 1},  {8, 6, 4},  {9, 4, 6},  {10, 5, 7}, {11, 7, 5}};

// Calls emit(a, b, c) for every triangle of the subdivided icosahedron, placed.
template <typename Emit>
void forEachIcosahedronTriangle(const QxSphereValues& v, const Qx3DTMatrix& m, Emit emit)
{
    const std::uint32_t n = v.verticalCount;
    if (n == 0) {
        return;
    }
    const double d = 1.0 / n;
    // Reused for each face, so the references passed to emit hold only until the next face refills
    // it; emit must copy what it keeps.
    std::vector<Qx3DPoint> grid;
    for (const auto& face : icosahedronFaces) {
        const Qx3DPoint a = Qx3DPoint::fromArray(icosahedronVertices[face[0]]);
        const Qx3DPoint b = Qx3DPoint::fromArray(icosahedronVertices[face[1]]);
        const Qx3DPoint c = Qx3DPoint::fromArray(icosahedronVertices[face[2]]);
        // Row q holds n - q + 1 points; rowStart(q) is its first index.
        grid.clear();
        std::vector<std::size_t> rowStart;
        // Rows run from edge b-c (q = 0) to the single point a (q = n). For n = 2 they hold 3, 2
        // and 1 points, starting at indices 0, 3 and 5.
        for (std::uint32_t q = 0; q <= n; ++q) {
            rowStart.push_back(grid.size());
            for (std::uint32_t k = 0; k <= n - q; ++k) {
                const double t = q * d;
                const double s = k * d;
                // The three weights add up to 1, which keeps the point in the flat face until it
                // is pushed out to the radius.
                const double w = (1.0 - t) - s;
                Qx3DPoint p = a * t + b * s + c * w;
                // Must come before the placement: afterwards the length would include the
                // translation, and any scaling in m would be lost.
                p.setLength(v.radius);
                grid.push_back(placeSolidPoint(m, p));
            }
        }
        const auto g = [&](std::uint32_t q, std::uint32_t k) -> const Qx3DPoint& {
            return grid[rowStart[q] + k];
        };
        for (std::uint32_t q = 0; q < n; ++q) {
            // Each row has last pairs of triangles plus a closing one, which has no partner at the
            // slanted edge. For n = 2 the rows give 3 and 1 triangles, so n² = 4 per face.
            const std::uint32_t last = n - q - 1;
            for (std::uint32_t k = 0; k < last; ++k) {
                emit(g(q, k), g(q + 1, k), g(q, k + 1));
                emit(g(q, k + 1), g(q + 1, k), g(q + 1, k + 1));
            }
            emit(g(q, last), g(q + 1, last), g(q, last + 1));
        }
    }
}

constexpr double cubeVertices[8][3] = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                                       {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
// Grid origin, first direction's corner, second direction's corner.
constexpr int cubeGrids[6][3] = {{0, 4, 2}, {1, 3, 5}, {0, 1, 4}, {2, 6, 3}, {0, 2, 1}, {4, 5, 6}};

// Calls cell(g00, g01, g11, g10) for every cell of the subdivided cube, where
// gtk is the grid point G(t + ., k + .), placed.
template <typename Cell>
void forEachCubeCell(const QxSphereValues& v, const Qx3DTMatrix& m, Cell cell)
{
    const std::uint32_t n = v.verticalCount;
    if (n == 0) {
        return;
    }
    // Sized once, since the six faces need equally many points; each face overwrites the last, so
    // cell must not keep its references.
    std::vector<Qx3DPoint> grid(static_cast<std::size_t>(n + 1) * (n + 1));
    for (const auto& face : cubeGrids) {
        const Qx3DPoint c0 = Qx3DPoint::fromArray(cubeVertices[face[0]]);
        const Qx3DPoint c1 = Qx3DPoint::fromArray(cubeVertices[face[1]]);
        const Qx3DPoint c2 = Qx3DPoint::fromArray(cubeVertices[face[2]]);
        // The corner order in cubeGrids makes e1 × e2 point out of the cube. For {0, 4, 2} it is z
        // × y = -x, on the face x = -1, so cells going along e1 and then e2 face outwards.
        const Qx3DPoint e1 = c1 - c0;
        const Qx3DPoint e2 = c2 - c0;
        const double l1 = e1.length();
        const double l2 = e2.length();
        double a1 = 0.0;
        double a2 = 0.0;
        // The angle at the sphere's centre between the edge's two ends, about 1.231 for a cube.
        // Dividing this angle rather than the edge gives arcs of equal length along the edges.
        angleBetween(c0, c1, a1);
        angleBetween(c0, c2, a2);
        const double h1 = l1 * 0.5;
        const double k1 = 0.5 * a1;
        // The distance from the centre to the middle of the edge: 1 / tan(0.6155) = √2.
        const double d1 = h1 / std::tan(k1);
        const double step1 = (1.0 / n) * a1;
        const double h2 = l2 * 0.5;
        const double k2 = 0.5 * a2;
        const double d2 = h2 / std::tan(k2);
        const double step2 = (1.0 / n) * a2;
        std::vector<double> u(n + 1);
        std::vector<double> w(n + 1);
        for (std::uint32_t i = 0; i <= n; ++i) {
            // Converts equal angle steps back to fractions of the edge, from 0 at i = 0 to 1 at i
            // = n. With n = 4 and i = 1 it is (1 - tan(0.3077) · √2) / 2, about 0.275 instead of
            // 0.25; even steps would give longer arcs in the middle than at the ends.
            u[i] = (h1 - std::tan(k1 - i * step1) * d1) / l1;
            w[i] = (h2 - std::tan(k2 - i * step2) * d2) / l2;
        }
        for (std::uint32_t t = 0; t <= n; ++t) {
            for (std::uint32_t k = 0; k <= n; ++k) {
                // k moves along e1 and t along e2, so the inner index of the grid belongs to the
                // first direction.
                Qx3DPoint p = c0 + e1 * u[k] + e2 * w[t];
                p.setLength(v.radius);
                grid[static_cast<std::size_t>(t) * (n + 1) + k] = placeSolidPoint(m, p);
            }
        }
        const auto g = [&](std::uint32_t t, std::uint32_t k) -> const Qx3DPoint& {
            return grid[static_cast<std::size_t>(t) * (n + 1) + k];
        };
        for (std::uint32_t t = 0; t < n; ++t) {
            for (std::uint32_t k = 0; k < n; ++k) {
                cell(g(t, k), g(t, k + 1), g(t + 1, k + 1), g(t + 1, k));
            }
        }
    }
}

}  // namespace

QxPlacedFaces makeSphereFaces(const QxSphereValues& v, const Qx3DTMatrix& m)
{
    QxPlacedFaces faces;
    switch (v.division) {
    case QxSphereDivision::latitudeLongitude: {
        const std::uint32_t nv = v.verticalCount;
        const std::uint32_t nh = v.horizontalCount;
        if (nv == 0 || nh == 0) {
            break;
        }
        const LatitudeGrid p(v, m);
        for (std::uint32_t i = 0; i < nv; ++i) {
            for (std::uint32_t j = 0; j < nh; ++j) {
                // The two pole rows have one edge shrunk to a point, so they give triangles, wound
                // the same way as the quads between them.
                if (i == 0) {
                    faces.addFace({p(0, j), p(1, j + 1), p(1, j)});
                } else if (i == nv - 1) {
                    faces.addFace({p(i, j), p(i, j + 1), p(i + 1, j + 1)});
                } else {
                    faces.addFace({p(i, j), p(i, j + 1), p(i + 1, j + 1), p(i + 1, j)});
                }
            }
        }
        break;
    }
    case QxSphereDivision::icosahedron:
        forEachIcosahedronTriangle(v, m, [&](const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
            faces.addFace({a, b, c});
        });
        break;
    case QxSphereDivision::cube:
        forEachCubeCell(v, m,
                        [&](const Qx3DPoint& g00, const Qx3DPoint& g01, const Qx3DPoint& g11,
                            const Qx3DPoint& g10) { faces.addFace({g00, g01, g11, g10}); });
        break;
    }
    return faces;
}

QxTriangleCorners makeSphereTriangles(const QxSphereValues& v, const Qx3DTMatrix& m)
{
    QxTriangleCorners out;
    switch (v.division) {
    case QxSphereDivision::latitudeLongitude: {
        const std::uint32_t nv = v.verticalCount;
        const std::uint32_t nh = v.horizontalCount;
        if (nv == 0 || nh == 0) {
            break;
        }
        const LatitudeGrid p(v, m);
        for (std::uint32_t i = 0; i < nv; ++i) {
            for (std::uint32_t j = 0; j < nh; ++j) {
                if (i == 0) {
                    // Covers the same cap cell as makeSphereFaces but begins at another corner;
                    // the pole is read from column j + 1, which lies at the same place as column
                    // j.
                    addSolidTriangle(out, p(1, j), p(0, j + 1), p(1, j + 1));
                } else if (i == nv - 1) {
                    addSolidTriangle(out, p(i, j), p(i, j + 1), p(i + 1, j));
                } else {
                    addSolidTriangle(out, p(i, j), p(i, j + 1), p(i + 1, j));
                    addSolidTriangle(out, p(i + 1, j), p(i, j + 1), p(i + 1, j + 1));
                }
            }
        }
        break;
    }
    case QxSphereDivision::icosahedron:
        forEachIcosahedronTriangle(v, m, [&](const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
            addSolidTriangle(out, a, b, c);
        });
        break;
    case QxSphereDivision::cube:
        forEachCubeCell(v, m,
                        [&](const Qx3DPoint& g00, const Qx3DPoint& g01, const Qx3DPoint& g11,
                            const Qx3DPoint& g10) {
                            // Both triangles share the diagonal g01-g10 and keep the turning
                            // direction of the cell.
                            addSolidTriangle(out, g00, g01, g10);
                            addSolidTriangle(out, g01, g11, g10);
                        });
        break;
    }
    return out;
}

std::uint64_t sphereFaceCount(const QxSphereValues& v, QxAddOutputType output)
{
    const std::uint64_t nv = v.verticalCount;
    const std::uint64_t nh = v.horizontalCount;
    const bool mesh = output == QxAddOutputType::triangleMesh;
    switch (v.division) {
    case QxSphereDivision::latitudeLongitude:
        // Each middle cell gives two triangles; the caps one each.
        return mesh ? 2 * nh * nv : nh * nv;
    case QxSphereDivision::icosahedron:
        return 20 * nv * nv;
    case QxSphereDivision::cube:
        // Six grids of nv × nv cells, doubled for triangles: nv = 3 gives 54 or 108.
        return (mesh ? 12 : 6) * nv * nv;
    }
    return 0;
}

const char16_t* checkSphereCounts(const QxSphereValues& v)
{
    // Just the grid division has a minimum; for the others a count of 0 passes here and generates
    // nothing.
    if (v.division != QxSphereDivision::latitudeLongitude) {
        return nullptr;
    }
    // Two rows are the least that give a separate bottom and top cap, and three columns the least
    // that enclose a volume. The vertical count is reported first when both are too small; null
    // means accepted.
    if (v.verticalCount < 2) {
        return u"縦の分割数には、2以上の値を指定して下さい。";
    }
    if (v.horizontalCount < 3) {
        return u"横の分割数には、3以上の値を指定して下さい。";
    }
    return nullptr;
}
