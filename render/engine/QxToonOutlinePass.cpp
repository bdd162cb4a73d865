#include "render/engine/QxToonOutlinePass.h"

#include "document/QxRenderSettings.h"
#include "geometry/QxImageBuffer.h"
#include "render/engine/QxPixelJob.h"
#include "render/window/QxPixelInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>

namespace {

constexpr double toonFullCoverage = 0.999999;

// The visited storage rows and columns, and the 3 x 3 neighbourhood of a
// pixel with clamping.
struct ToonGrid {
    const QxToonOutlineTarget& target;
    int rowLo, rowHi, colLo, colHi;

    explicit ToonGrid(const QxToonOutlineTarget& t)
        : target(t), rowLo(t.height - t.bottom), rowHi(t.height - t.top - 1), colLo(t.left),
          colHi(t.right - 1) {}

    const QxPixelInfo& at(int c, int r) const {
        c = std::clamp(c, colLo, colHi);
        r = std::clamp(r, rowLo, rowHi);
        return target.records[static_cast<std::size_t>(r) * static_cast<std::size_t>(target.width) +
                              static_cast<std::size_t>(c)];
    }
    // Neighbour k = 3 i + j (row offset i - 1, column offset j - 1).
    const QxPixelInfo& neighbour(int c, int r, int k) const {
        return at(c + k % 3 - 1, r + k / 3 - 1);
    }
};

double toonLength3(const float a[3], const float b[3]) {
    const double dx = static_cast<double>(a[0]) - b[0];
    const double dy = static_cast<double>(a[1]) - b[1];
    const double dz = static_cast<double>(a[2]) - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double toonDot3(const float a[3], const float b[3]) {
    return static_cast<double>(a[0]) * b[0] + static_cast<double>(a[1]) * b[1] +
           static_cast<double>(a[2]) * b[2];
}

bool toonCrossEdgeAlphaZero(const ToonGrid& g, int c, int r) {
    return g.neighbour(c, r, 1).alpha == 0.0f || g.neighbour(c, r, 3).alpha == 0.0f ||
           g.neighbour(c, r, 5).alpha == 0.0f || g.neighbour(c, r, 7).alpha == 0.0f;
}

bool toonAllSameIdentity(const ToonGrid& g, const QxPixelPassSettings& id, int c, int r) {
    const QxMaterial* centre = id.identity(g.neighbour(c, r, 4).material);
    for (int k = 0; k < 9; ++k) {
        if (id.identity(g.neighbour(c, r, k).material) != centre)
            return false;
    }
    return true;
}

void toonNormalPoints(const ToonGrid& g, const QxRenderSettings& s, const QxPixelPassSettings& id,
                      std::vector<QxToonLinePoint>& out) {
    const double a0 = s.normalLineStartAngle * std::numbers::pi / 180.0;
    const double a1 = s.normalLineMaxAngle * std::numbers::pi / 180.0;
    for (int r = g.rowLo; r <= g.rowHi; ++r) {
        for (int c = g.colLo; c <= g.colHi; ++c) {
            if (toonCrossEdgeAlphaZero(g, c, r) || !toonAllSameIdentity(g, id, c, r))
                continue;
            const float* n1 = g.neighbour(c, r, 1).normal;
            const float* n3 = g.neighbour(c, r, 3).normal;
            const float* n4 = g.neighbour(c, r, 4).normal;
            const float* n5 = g.neighbour(c, r, 5).normal;
            const float* n7 = g.neighbour(c, r, 7).normal;
            const double q = std::min(toonDot3(n3, n5), toonDot3(n1, n7));
            if (q > std::cos(a0))
                continue;
            const double theta = std::acos(std::clamp(q, -1.0, 1.0));
            double strength = 1.0;
            if (theta <= a1 && a1 - a0 >= 1e-5)
                strength = (theta - a0) / (a1 - a0);
            const double hx = toonLength3(n5, n4), lx = toonLength3(n4, n3);
            const double hy = toonLength3(n7, n4), ly = toonLength3(n4, n1);
            QxToonLinePoint p;
            p.x = c + (hx + lx > 1e-6 ? hx / (hx + lx) : 0.5);
            p.y = r + (hy + ly > 1e-6 ? hy / (hy + ly) : 0.5);
            p.strength = static_cast<float>(std::clamp(strength, 0.0, 1.0));
            p.kind = QxToonLineKind::normal;
            out.push_back(p);
        }
    }
}

// Sub-pixel position between neighbours lo and hi from the second depths.
double toonDepthOffset(double sLo, double s4, double sHi) {
    if ((sLo < s4 && s4 < sHi) || (sHi < s4 && s4 < sLo))
        return (sHi - s4) / (sHi - sLo);
    return 0.5;
}

void toonDepthPoints(const ToonGrid& g, const QxRenderSettings& s, const QxPixelPassSettings& id,
                     const std::array<Qx3DSegment, 4>& rays, std::vector<QxToonLinePoint>& out) {
    const Qx3DPoint d0 = rays[0].getDirection();
    const Qx3DPoint d1 = rays[1].getDirection();
    const Qx3DPoint d2 = rays[2].getDirection();
    const double start = s.depthLineStartThreshold;
    const double span = static_cast<double>(s.depthLineMaxThreshold) - start;
    for (int r = g.rowLo; r <= g.rowHi; ++r) {
        for (int c = g.colLo; c <= g.colHi; ++c) {
            if (toonCrossEdgeAlphaZero(g, c, r) || !toonAllSameIdentity(g, id, c, r))
                continue;
            const double d4 = g.neighbour(c, r, 4).depth;
            Qx3DPoint points[9];
            for (int k = 0; k < 9; ++k) {
                const double u = static_cast<double>(c + k % 3 - 1) / g.target.width;
                const double v = static_cast<double>(r + k / 3 - 1) / g.target.height;
                const Qx3DPoint direction = (d0 + (d1 - d0) * u + (d2 - d0) * v).normalized();
                const Qx3DPoint origin =
                    (rays[0].getStart() * (1.0 - u) + rays[1].getStart() * u) * (1.0 - v) +
                    (rays[2].getStart() * (1.0 - u) + rays[3].getStart() * u) * v;
                points[k] = origin + direction * d4;
            }
            double ratio[9] = {};
            double deltaMax = -1e300, deltaMin = 1e300;
            for (int k = 0; k < 9; ++k) {
                if (k == 4)
                    continue;
                const double length = (points[k] - points[4]).length();
                const double delta = g.neighbour(c, r, k).depth - d4;
                ratio[k] = length > 0.0 ? delta / length : 0.0;
                deltaMax = std::max(deltaMax, delta);
                deltaMin = std::min(deltaMin, delta);
            }
            const double m = std::max({std::fabs(ratio[0] + ratio[8]), std::fabs(ratio[1] + ratio[7]),
                                       std::fabs(ratio[2] + ratio[6]), std::fabs(ratio[3] + ratio[5])});
            if (!(m >= start) || std::fabs(deltaMax) < std::fabs(deltaMin))
                continue;
            QxToonLinePoint p;
            p.x = c + toonDepthOffset(g.neighbour(c, r, 3).secondDepth,
                                      g.neighbour(c, r, 4).secondDepth,
                                      g.neighbour(c, r, 5).secondDepth);
            p.y = r + toonDepthOffset(g.neighbour(c, r, 1).secondDepth,
                                      g.neighbour(c, r, 4).secondDepth,
                                      g.neighbour(c, r, 7).secondDepth);
            p.strength = span > 0.0 ? static_cast<float>(std::min(1.0, (m - start) / span)) : 1.0f;
            p.kind = QxToonLineKind::depth;
            out.push_back(p);
        }
    }
}

// Position inside a partly covered pixel between neighbours lo and hi.
double toonCoverageOffset(const QxMaterial* centre, const QxMaterial* lo, const QxMaterial* hi,
                          double cvLo, double cv4, double cvHi) {
    double o = 0.0, e = 0.0;
    if (centre == lo && centre != hi) {
        o = cvLo;
        e = 1.0 - cvHi;
    } else if (centre == hi && centre != lo) {
        o = 1.0 - cvLo;
        e = cvHi;
    } else {
        return 0.5;
    }
    if (std::fabs(e - o) >= 1e-6 && cv4 >= std::min(o, e) && cv4 <= std::max(o, e))
        return (e - cv4) / (e - o);
    return 0.5;
}

void toonMaterialPoints(const ToonGrid& g, const QxPixelPassSettings& id,
                        std::vector<QxToonLinePoint>& out) {
    for (int r = g.rowLo; r <= g.rowHi; ++r) {
        for (int c = g.colLo; c <= g.colHi; ++c) {
            const QxMaterial* m[9];
            bool allSet = true;
            for (int k = 0; k < 9; ++k) {
                m[k] = id.identity(g.neighbour(c, r, k).material);
                allSet = allSet && m[k] != nullptr;
            }
            const double cv4 = g.neighbour(c, r, 4).coverage;
            if (!allSet || cv4 > toonFullCoverage)
                continue;
            if (m[1] == m[4] && m[3] == m[4] && m[5] == m[4] && m[7] == m[4])
                continue;
            QxToonLinePoint p;
            p.x = c + toonCoverageOffset(m[4], m[3], m[5], g.neighbour(c, r, 3).coverage, cv4,
                                         g.neighbour(c, r, 5).coverage);
            p.y = r + toonCoverageOffset(m[4], m[1], m[7], g.neighbour(c, r, 1).coverage, cv4,
                                         g.neighbour(c, r, 7).coverage);
            p.kind = QxToonLineKind::material;
            out.push_back(p);
        }
    }
    const auto fullPairDiffers = [&](int ca, int ra, int cb, int rb) {
        const QxPixelInfo& a = g.at(ca, ra);
        const QxPixelInfo& b = g.at(cb, rb);
        const QxMaterial* ma = id.identity(a.material);
        const QxMaterial* mb = id.identity(b.material);
        return ma != nullptr && mb != nullptr && ma != mb && a.coverage > toonFullCoverage &&
               b.coverage > toonFullCoverage;
    };
    for (int r = g.rowLo; r <= g.rowHi; ++r) {
        for (int c = g.colLo + 1; c <= g.colHi; ++c) {
            if (fullPairDiffers(c - 1, r, c, r))
                out.push_back({static_cast<double>(c), r + 0.5, 1.0f, QxToonLineKind::material});
        }
    }
    for (int r = g.rowLo + 1; r <= g.rowHi; ++r) {
        for (int c = g.colLo; c <= g.colHi; ++c) {
            if (fullPairDiffers(c, r - 1, c, r))
                out.push_back({c + 0.5, static_cast<double>(r), 1.0f, QxToonLineKind::material});
        }
    }
}

double toonSilhouetteOffset(double aLo, double a4, double aHi) {
    if (aLo == 0.0 && aHi != 0.0 && a4 < aHi)
        return (aHi - a4) / (aHi - aLo);
    if (aHi == 0.0 && aLo != 0.0 && a4 < aLo)
        return (aHi - a4) / (aHi - aLo);
    return 0.5;
}

void toonSilhouettePoints(const ToonGrid& g, const QxPixelPassSettings& id,
                          std::vector<QxToonLinePoint>& out) {
    for (int r = g.rowLo; r <= g.rowHi; ++r) {
        for (int c = g.colLo; c <= g.colHi; ++c) {
            const QxMaterial* centre = id.identity(g.neighbour(c, r, 4).material);
            if (centre != nullptr) {
                bool allSet = true, differs = false;
                for (int k = 0; k < 9; ++k) {
                    const QxMaterial* m = id.identity(g.neighbour(c, r, k).material);
                    allSet = allSet && m != nullptr;
                    differs = differs || m != centre;
                }
                if (allSet && differs)
                    continue;
            }
            const double a[9] = {g.neighbour(c, r, 0).alpha, g.neighbour(c, r, 1).alpha,
                                 g.neighbour(c, r, 2).alpha, g.neighbour(c, r, 3).alpha,
                                 g.neighbour(c, r, 4).alpha, g.neighbour(c, r, 5).alpha,
                                 g.neighbour(c, r, 6).alpha, g.neighbour(c, r, 7).alpha,
                                 g.neighbour(c, r, 8).alpha};
            if (a[4] == 0.0)
                continue;
            if (a[1] != 0.0 && a[3] != 0.0 && a[5] != 0.0 && a[7] != 0.0)
                continue;
            QxToonLinePoint p;
            p.x = c + toonSilhouetteOffset(a[3], a[4], a[5]);
            p.y = r + toonSilhouetteOffset(a[1], a[4], a[7]);
            p.kind = QxToonLineKind::silhouette;
            out.push_back(p);
        }
    }
}

std::int64_t toonCellKey(double x, double y) {
    return (static_cast<std::int64_t>(std::floor(y)) << 32) ^
           static_cast<std::int64_t>(static_cast<std::uint32_t>(static_cast<int>(std::floor(x))));
}

void toonUnpack(std::uint32_t packed, double out[3]) {
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<double>((packed >> (8 * k)) & 0xffu);
}

} // namespace

std::array<Qx3DSegment, 4> makeImageAreaRays(const std::array<Qx3DSegment, 4>& rays, double ox,
                                             double oy, double vw, double vh) {
    const double us[2] = {(ox + 0.5) / vw, (vw - ox - 0.5) / vw};
    const double vs[2] = {(oy + 0.5) / vh, (vh - oy - 0.5) / vh};
    std::array<Qx3DSegment, 4> out;
    const auto blend = [&](const Qx3DPoint& p0, const Qx3DPoint& p1, const Qx3DPoint& p2,
                           const Qx3DPoint& p3, double u, double v) {
        return ((p0 * (1.0 - u) + p1 * u) * (1.0 - v)) + ((p2 * (1.0 - u) + p3 * u) * v);
    };
    for (int k = 0; k < 4; ++k) {
        const double u = us[k % 2];
        const double v = vs[k / 2];
        out[static_cast<std::size_t>(k)] = Qx3DSegment(
            blend(rays[0].getStart(), rays[1].getStart(), rays[2].getStart(), rays[3].getStart(), u,
                  v),
            blend(rays[0].getEnd(), rays[1].getEnd(), rays[2].getEnd(), rays[3].getEnd(), u, v));
    }
    return out;
}

std::vector<QxToonLinePoint> findToonLinePoints(const QxToonOutlineTarget& target,
                                                const QxRenderSettings& settings,
                                                const QxPixelPassSettings& identity,
                                                const std::array<Qx3DSegment, 4>& areaRays) {
    std::vector<QxToonLinePoint> merged;
    if (target.right <= target.left || target.bottom <= target.top)
        return merged;
    const ToonGrid grid(target);
    std::vector<QxToonLinePoint> normals, depths;
    if (settings.lineByNormal)
        toonNormalPoints(grid, settings, identity, normals);
    if (settings.lineByDepth)
        toonDepthPoints(grid, settings, identity, areaRays, depths);
    toonMaterialPoints(grid, identity, merged);
    toonSilhouettePoints(grid, identity, merged);
    std::set<std::int64_t> depthCells;
    for (const QxToonLinePoint& p : depths)
        depthCells.insert(toonCellKey(p.x, p.y));
    merged.insert(merged.end(), depths.begin(), depths.end());
    for (const QxToonLinePoint& p : normals) {
        if (!depthCells.contains(toonCellKey(p.x, p.y)))
            merged.push_back(p);
    }
    return merged;
}

std::vector<QxToonLinePoint> dropIsolatedToonPoints(const std::vector<QxToonLinePoint>& points,
                                                    int width, int height) {
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                   0);
    const auto cell = [&](int c, int r) -> std::uint8_t& {
        return mask[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(c)];
    };
    for (const QxToonLinePoint& p : points) {
        const int c = static_cast<int>(std::floor(p.x));
        const int r = static_cast<int>(std::floor(p.y));
        if (c >= 0 && c < width && r >= 0 && r < height)
            cell(c, r) = 1;
    }
    std::vector<QxToonLinePoint> kept;
    for (const QxToonLinePoint& p : points) {
        const int c = static_cast<int>(std::floor(p.x));
        const int r = static_cast<int>(std::floor(p.y));
        int marked = 0;
        for (int rr = std::max(0, r - 1); rr <= std::min(height - 1, r + 2); ++rr) {
            for (int cc = std::max(0, c - 1); cc <= std::min(width - 1, c + 2); ++cc)
                marked += cell(cc, rr);
        }
        if (marked >= 2)
            kept.push_back(p);
    }
    return kept;
}

void drawToonLinePoints(const QxToonOutlineTarget& target, const QxRenderSettings& s,
                        const std::vector<QxToonLinePoint>& points) {
    const int width = target.width;
    const int height = target.height;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<float> strength(size, 0.0f);
    std::vector<int> owner(size, -1);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QxToonLinePoint& p = points[i];
        double w = s.outlineWidth;
        if (p.kind == QxToonLineKind::depth && s.depthLineIndicate)
            w = s.depthLineWidth;
        else if (p.kind == QxToonLineKind::normal && s.normalLineIndicate)
            w = s.normalLineWidth;
        const double rho = w / 2.0;
        const double edge = std::min(1.5, 2.0 * rho);
        const double core = std::max(0.0, rho - edge);
        const int c0 = std::max(0, static_cast<int>(std::floor(p.x - rho - 0.01)) - 1);
        const int c1 = std::min(width - 1, static_cast<int>(std::floor(p.x + rho + 0.01)) + 1);
        const int r0 = std::max(0, static_cast<int>(std::floor(p.y - rho - 0.01)) - 1);
        const int r1 = std::min(height - 1, static_cast<int>(std::floor(p.y + rho + 0.01)) + 1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const double delta = std::hypot(p.x - (c + 0.5), p.y - (r + 0.5));
                const double value =
                    delta < core ? p.strength : (1.0 - (delta - core) / edge) * p.strength;
                if (!(value >= 0.0))
                    continue;
                const std::size_t k = static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                                      static_cast<std::size_t>(c);
                if (owner[k] < 0 || value > strength[k]) {
                    strength[k] = static_cast<float>(value);
                    owner[k] = static_cast<int>(i);
                }
            }
        }
    }
    double outline[3], depthColor[3], normalColor[3];
    toonUnpack(s.outlineColor, outline);
    toonUnpack(s.depthLineColor, depthColor);
    toonUnpack(s.normalLineColor, normalColor);
    const ToonGrid grid(target);
    for (int r = grid.rowLo; r <= grid.rowHi; ++r) {
        for (int c = grid.colLo; c <= grid.colHi; ++c) {
            const std::size_t k = static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                                  static_cast<std::size_t>(c);
            const double t = strength[k];
            if (t == 0.0 || owner[k] < 0)
                continue;
            QxPixelInfo& record = target.records[k];
            record.alpha = std::max(record.alpha, static_cast<float>(t));
            const QxToonLineKind kind = points[static_cast<std::size_t>(owner[k])].kind;
            const double* line = outline;
            if (kind == QxToonLineKind::depth && s.depthLineIndicate)
                line = depthColor;
            else if (kind == QxToonLineKind::normal && s.normalLineIndicate)
                line = normalColor;
            std::uint8_t rgb[3] = {0, 0, 0};
            target.image->getPixel(c, r, rgb[0], rgb[1], rgb[2]);
            for (int ch = 0; ch < 3; ++ch) {
                const double value = t * line[ch] + (1.0 - t) * rgb[ch];
                rgb[ch] = static_cast<std::uint8_t>(std::clamp(std::trunc(value), 0.0, 255.0));
            }
            target.image->setPixel(c, r, rgb[0], rgb[1], rgb[2]);
        }
    }
}

void runToonOutlinePass(const QxToonOutlineTarget& target, const QxRenderSettings& settings,
                        const QxPixelPassSettings& identity,
                        const std::array<Qx3DSegment, 4>& areaRays) {
    const std::vector<QxToonLinePoint> points =
        dropIsolatedToonPoints(findToonLinePoints(target, settings, identity, areaRays),
                               target.width, target.height);
    drawToonLinePoints(target, settings, points);
}
