/*
 * Generates the surface of a box with rounded edges and corners, as polygons or as triangle
 * corners, and computes a cell total from the division counts. RoundedBoxCells holds the geometry
 * once: it derives the inner half sizes, walks flat faces, edge strips and corner patches, and
 * hands finished, placed corners to two callbacks. The public generators differ just in what those
 * callbacks do with a quad or a triangle. The radius is taken as given, so limitRoundedBoxRadius
 * has to run beforehand if it may exceed half the smallest size.
 */
#include "commands/solids/QxRoundedBoxGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double halfPi = 1.570796326794895;
constexpr double stripStartAngles[4] = {0.0, 1.570796326794895, 3.14159265358979, 4.712388980384685};

// Calls quad(p0, p1, p2, p3, isStripCell) or tri(p0, p1, p2) with the placed
// corners of every cell, in the order of the flat faces, the edge strips and
// the corner patches.
class RoundedBoxCells {
public:
    RoundedBoxCells(const QxRoundedBoxValues& v, const Qx3DTMatrix& m) : v_(v), m_(m)
    {
        // bigX_, bigY_ and bigZ_ reach the flat faces, while a_, b_ and c_ reach the centres of
        // the roundings. A size of 20 with radius 2.5 gives 10 and 7.5. A radius above half a size
        // would make the inner value negative and turn that flat part inside out; at exactly half
        // it is 0 and the flat part has no width.
        r_ = v.radius;
        bigX_ = static_cast<double>(v.sizeX) / 2;
        bigY_ = static_cast<double>(v.sizeY) / 2;
        bigZ_ = static_cast<double>(v.sizeZ) / 2;
        a_ = (v.sizeX - 2 * r_) / 2;
        b_ = (v.sizeY - 2 * r_) / 2;
        c_ = (v.sizeZ - 2 * r_) / 2;
    }

    template <typename Quad, typename Tri> void run(Quad quad, Tri tri) const
    {
        flatFaces(quad);
        edgeStrips(quad);
        cornerPatches(quad, tri);
    }

private:
    Qx3DPoint place(double x, double y, double z) const { return placeSolidPoint(m_, {x, y, z}); }

    template <typename Quad> void flatFaces(Quad quad) const
    {
        const double a = a_, b = b_, c = c_, x = bigX_, y = bigY_, z = bigZ_;
        const int nx = v_.countX, ny = v_.countY, nz = v_.countZ;
        // Corners are listed so that opposite faces run in mirrored directions; with the shared
        // walk below, each face then turns outwards. nu divides f[0]-f[1], nv divides f[0]-f[2].
        const struct {
            Qx3DPoint f[4];
            int nu, nv;
        } faces[6] = {
            {{{-a, -b, -z}, {a, -b, -z}, {-a, b, -z}, {a, b, -z}}, nx, ny},
            {{{a, -b, z}, {-a, -b, z}, {a, b, z}, {-a, b, z}}, nx, ny},
            {{{-x, -b, -c}, {-x, b, -c}, {-x, -b, c}, {-x, b, c}}, ny, nz},
            {{{x, b, -c}, {x, -b, -c}, {x, b, c}, {x, -b, c}}, ny, nz},
            {{{a, -y, -c}, {-a, -y, -c}, {a, -y, c}, {-a, -y, c}}, nx, nz},
            {{{-a, y, -c}, {a, y, -c}, {-a, y, c}, {a, y, c}}, nx, nz},
        };
        for (const auto& face : faces) {
            // Skips the face before the reciprocals below would divide by zero.
            if (face.nu <= 0 || face.nv <= 0) {
                continue;
            }
            Qx3DPoint f[4];
            for (int k = 0; k < 4; ++k) {
                f[k] = placeSolidPoint(m_, face.f[k]);
            }
            const double qu = 1.0 / face.nu;
            const double qv = 1.0 / face.nv;
            // The weights count down from the far end: p(0, 0) is f[3] and p(nu, nv) is f[0]. With
            // nu = 4 and i = 1, ai is (f[0] + 3 · f[1]) / 4.
            const auto p = [&](int i, int j) {
                const Qx3DPoint ai = (f[0] * static_cast<double>(i) + f[1] * static_cast<double>(face.nu - i)) * qu;
                const Qx3DPoint bi = (f[2] * static_cast<double>(i) + f[3] * static_cast<double>(face.nu - i)) * qu;
                return (bi * static_cast<double>(face.nv - j) + ai * static_cast<double>(j)) * qv;
            };
            for (int j = 0; j < face.nv; ++j) {
                for (int i = 0; i < face.nu; ++i) {
                    quad(p(i, j), p(i, j + 1), p(i + 1, j + 1), p(i + 1, j), false);
                }
            }
        }
    }

    // A point of a strip: `run` along the strip's axis, (u, v) in the plane of
    // the two others.
    static Qx3DPoint stripPoint(int group, double run, double u, double v)
    {
        // The axes are taken in cyclic order, so (u, v, run) is right-handed in each group. A step
        // round the arc followed by a step along the axis therefore faces outwards for x, y and z
        // strips alike; swapping u and v would flip a group.
        switch (group) {
        case 0: return {run, u, v};  // along x, (u, v) = (y, z)
        case 1: return {v, run, u};  // along y, (u, v) = (z, x)
        default: return {u, v, run}; // along z, (u, v) = (x, y)
        }
    }

    template <typename Quad> void edgeStrips(Quad quad) const
    {
        const int nr = v_.roundingCount;
        const double a = a_, b = b_, c = c_, r = r_;
        // One group per axis, each with the centres of its four arcs in the order of
        // stripStartAngles: (+, +), (-, +), (-, -), (+, -). low and high end at the inner half
        // size, where the corner patches take over.
        const struct {
            double cu[4], cv[4];
            double low, high;
            int count;
        } groups[3] = {
            {{b, -b, -b, b}, {c, c, -c, -c}, -a, a, v_.countX},
            {{c, -c, -c, c}, {a, a, -a, -a}, -b, b, v_.countY},
            {{a, -a, -a, a}, {b, b, -b, -b}, -c, c, v_.countZ},
        };
        for (int g = 0; g < 3; ++g) {
            const auto& group = groups[g];
            for (int k4 = 0; k4 < 4; ++k4) {
                const double cu = group.cu[k4];
                const double cv = group.cv[k4];
                const double theta0 = stripStartAngles[k4];
                const auto ring = [&](int k, double& u, double& v) {
                    // The first ring is written without sine and cosine, so the strip starts on
                    // the rim of its flat face free of their rounding error. The four entries are
                    // the directions 0, π/2, π and 3π/2, matching k4.
                    if (k == 0) {
                        const double ring0[4][2] = {{cu + r, cv}, {cu, cv + r}, {cu - r, cv}, {cu, cv - r}};
                        u = ring0[k4][0];
                        v = ring0[k4][1];
                        return;
                    }
                    // With nr = 4, k = 2 and k4 = 0, theta is π/4; a centre at 7.5 and radius 2.5
                    // then put u and v at about 9.27.
                    const double theta = (k * halfPi) / nr + theta0;
                    u = cu + r * std::cos(theta);
                    v = cv + r * std::sin(theta);
                };
                for (int k = 1; k <= nr; ++k) {
                    double up = 0, vp = 0, un = 0, vn = 0;
                    ring(k - 1, up, vp);
                    ring(k, un, vn);
                    // Just the two ends of each ring line are transformed; the cells between them
                    // are interpolated from these placed points.
                    const Qx3DPoint lp = placeSolidPoint(m_, stripPoint(g, group.low, up, vp));
                    const Qx3DPoint hp = placeSolidPoint(m_, stripPoint(g, group.high, up, vp));
                    const Qx3DPoint ln = placeSolidPoint(m_, stripPoint(g, group.low, un, vn));
                    const Qx3DPoint hn = placeSolidPoint(m_, stripPoint(g, group.high, un, vn));
                    const int n = group.count;
                    for (int cell = 0; cell < n; ++cell) {
                        const double t = static_cast<double>(cell) / n;
                        const double t1 = static_cast<double>(cell + 1) / n;
                        quad(lp * (1 - t) + hp * t, ln * (1 - t) + hn * t, ln * (1 - t1) + hn * t1,
                             lp * (1 - t1) + hp * t1, true);
                    }
                }
            }
        }
    }

    template <typename Quad, typename Tri> void cornerPatches(Quad quad, Tri tri) const
    {
        const int nr = v_.roundingCount;
        const double a = a_, b = b_, c = c_, r = r_;
        const double cornerXY[4][2] = {{a, b}, {-a, b}, {-a, -b}, {a, -b}};
        // The eight octants are walked as one sphere of 2 · nr bands and 4 · nr columns, pulled
        // apart at the middle band and at each quarter turn. With nr = 4 that is 8 × 16 = 128
        // cells.
        for (int i = 0; i < 2 * nr; ++i) {
            // The lower half of the bands belongs to the bottom corners, the upper half to the top
            // ones.
            const double zc = i < nr ? -c : c;
            const double phi0 = (static_cast<double>(i) / (2 * nr) - 0.5) * solidPi;
            const double phi1 = (static_cast<double>(i + 1) / (2 * nr) - 0.5) * solidPi;
            const double z0 = zc + r * std::sin(phi0), rho0 = r * std::cos(phi0);
            const double z1 = zc + r * std::sin(phi1), rho1 = r * std::cos(phi1);
            for (int j = 0; j < 4 * nr; ++j) {
                // Integer division picks the quarter turn: with nr = 4, columns 4 to 7 use corner
                // 1. Both edges of a column share that centre, so no cell stretches across a
                // strip.
                const int q = j / nr;
                const double xc = cornerXY[q][0];
                const double yc = cornerXY[q][1];
                const double l0 = static_cast<double>(j) / (4 * nr) * solidTwoPi58;
                const double l1 = static_cast<double>(j + 1) / (4 * nr) * solidTwoPi58;
                const auto point = [&](double rho, double z, double l) {
                    return place(xc + rho * std::cos(l), yc + rho * std::sin(l), z);
                };
                // In the first and last bands one radius is practically zero, so the two points
                // there coincide and the cell is passed as a triangle, turning the same way as the
                // quads.
                if (i == 0) {
                    tri(point(rho1, z1, l0), point(rho0, z0, l1), point(rho1, z1, l1));
                } else if (i == 2 * nr - 1) {
                    tri(point(rho0, z0, l0), point(rho0, z0, l1), point(rho1, z1, l0));
                } else {
                    quad(point(rho0, z0, l0), point(rho0, z0, l1), point(rho1, z1, l1), point(rho1, z1, l0),
                         false);
                }
            }
        }
    }

    // Held by reference, so an instance must not outlive its arguments; both generators use a
    // temporary within one statement.
    const QxRoundedBoxValues& v_;
    const Qx3DTMatrix& m_;
    double r_ = 0, bigX_ = 0, bigY_ = 0, bigZ_ = 0, a_ = 0, b_ = 0, c_ = 0;
};

}  // namespace

void limitRoundedBoxRadius(QxRoundedBoxValues& v)
{
    // Halving is done in double; the smallest half size then goes back to float. Sizes 20, 8 and
    // 12 limit the radius to 4.
    const double limit = std::min({v.sizeX * 0.5, v.sizeY * 0.5, v.sizeZ * 0.5});
    if (v.radius > limit) {
        v.radius = static_cast<float>(limit);
    }
}

QxPlacedFaces makeRoundedBoxFaces(const QxRoundedBoxValues& v, const Qx3DTMatrix& m)
{
    QxPlacedFaces faces;
    RoundedBoxCells(v, m).run(
        [&](const Qx3DPoint& p0, const Qx3DPoint& p1, const Qx3DPoint& p2, const Qx3DPoint& p3, bool) {
            faces.addFace({p0, p1, p2, p3});
        },
        [&](const Qx3DPoint& p0, const Qx3DPoint& p1, const Qx3DPoint& p2) { faces.addFace({p0, p1, p2}); });
    return faces;
}

QxTriangleCorners makeRoundedBoxTriangles(const QxRoundedBoxValues& v, const Qx3DTMatrix& m)
{
    // Every cell is split along the diagonal from its second to its fourth
    // corner; strip cells start their second triangle at the second corner.
    QxTriangleCorners out;
    RoundedBoxCells(v, m).run(
        [&](const Qx3DPoint& p0, const Qx3DPoint& p1, const Qx3DPoint& p2, const Qx3DPoint& p3, bool strip) {
            addSolidTriangle(out, p0, p1, p3);
            if (strip) {
                addSolidTriangle(out, p1, p2, p3);
            } else {
                addSolidTriangle(out, p3, p1, p2);
            }
        },
        [&](const Qx3DPoint& p0, const Qx3DPoint& p1, const Qx3DPoint& p2) { addSolidTriangle(out, p0, p1, p2); });
    return out;
}

std::uint64_t roundedBoxFaceCount(const QxRoundedBoxValues& v, QxAddOutputType output)
{
    // Counts of zero or less contribute nothing, just as the generating loops skip them; a plain
    // cast would turn -1 into a huge number.
    const auto count = [](std::int32_t n) { return n > 0 ? static_cast<std::uint64_t>(n) : 0; };
    const std::uint64_t nx = count(v.countX), ny = count(v.countY), nz = count(v.countZ);
    const std::uint64_t nr = count(v.roundingCount);
    // Two flat faces per axis pair, four strips per axis and eight patches of nr × nr. The default
    // counts give 6 + 48 + 128 = 182 cells.
    const std::uint64_t cells = 2 * (nx * ny + ny * nz + nz * nx) + 4 * nr * (nx + ny + nz) + 8 * nr * nr;
    return output == QxAddOutputType::triangleMesh ? 2 * cells : cells;
}
