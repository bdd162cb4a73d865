#include "render/engine/QxToonLineScan.h"

#include "document/QxRenderSettings.h"
#include "render/engine/QxPixelJob.h"
#include "render/engine/QxPixelInfo.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace {

constexpr double toonScanFullCoverage = 0.999999;

double toonScanLength3(const float a[3], const float b[3]) {
    const double dx = static_cast<double>(a[0]) - b[0];
    const double dy = static_cast<double>(a[1]) - b[1];
    const double dz = static_cast<double>(a[2]) - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double toonScanDot3(const float a[3], const float b[3]) {
    return static_cast<double>(a[0]) * b[0] + static_cast<double>(a[1]) * b[1] +
           static_cast<double>(a[2]) * b[2];
}

// Sub-pixel position between neighbours lo and hi from the second depths.
double toonScanDepthOffset(double sLo, double s4, double sHi) {
    if ((sLo < s4 && s4 < sHi) || (sHi < s4 && s4 < sLo))
        return (sHi - s4) / (sHi - sLo);
    return 0.5;
}

// Position inside a partly covered pixel between neighbours lo and hi.
double toonScanCoverageOffset(const QxMaterial* centre, const QxMaterial* lo, const QxMaterial* hi,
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

double toonScanSilhouetteOffset(double aLo, double a4, double aHi) {
    if (aLo == 0.0 && aHi != 0.0 && a4 < aHi)
        return (aHi - a4) / (aHi - aLo);
    if (aHi == 0.0 && aLo != 0.0 && a4 < aLo)
        return (aHi - a4) / (aHi - aLo);
    return 0.5;
}

// The row loops below are built twice, for AVX2 and for the base
// instruction set, and chosen when the program loads: the same IEEE
// operations in the same order (no fused multiply-add), so the values are
// the same either way.
#define KM_TOON_ROW_CLONES __attribute__((target_clones("avx2", "default")))

// The view lines of one row at parameter v, columns `us`:
//   direction = (d0 + across u + down).normalized(), down = (d2 - d0) v,
//   origin = (s0 (1 - u) + s1 u) (1 - v) + (s2 (1 - u) + s3 u) v,
// in component form operation for operation, so the loop vectorises with
// equal values; degenerate directions are zeroed afterwards, as
// normalized() does.
KM_TOON_ROW_CLONES
void toonScanFillRayRow(const Qx3DPoint d0, const Qx3DPoint across, const Qx3DPoint down,
                        const Qx3DPoint s0, const Qx3DPoint s1, const Qx3DPoint s2,
                        const Qx3DPoint s3, double v, const double* us, int count,
                        QxToonRayRow& out) {
    const double w = 1.0 - v;
    double* const ox = out.originX.data();
    double* const oy = out.originY.data();
    double* const oz = out.originZ.data();
    double* const dx = out.directionX.data();
    double* const dy = out.directionY.data();
    double* const dz = out.directionZ.data();
    double* const lengths = out.lengths.data();
#pragma GCC ivdep
    for (int j = 0; j < count; ++j) {
        const double u = us[j], a = 1.0 - u;
        const double x = (d0.x + across.x * u) + down.x;
        const double y = (d0.y + across.y * u) + down.y;
        const double z = (d0.z + across.z * u) + down.z;
        const double length = std::sqrt(x * x + y * y + z * z);
        const double inverse = 1.0 / length;
        lengths[j] = length;
        dx[j] = x * inverse;
        dy[j] = y * inverse;
        dz[j] = z * inverse;
        ox[j] = (s0.x * a + s1.x * u) * w + (s2.x * a + s3.x * u) * v;
        oy[j] = (s0.y * a + s1.y * u) * w + (s2.y * a + s3.y * u) * v;
        oz[j] = (s0.z * a + s1.z * u) * w + (s2.z * a + s3.z * u) * v;
    }
    for (int j = 0; j < count; ++j) {
        if (lengths[j] < 1e-12)
            dx[j] = dy[j] = dz[j] = 0.0;
    }
}

// The normals of three rows, component by component (normals[i][axis]).
struct ToonScanNormalRows {
    const float* normals[3][3];
};

// Marks the pixels [0, last] of the middle row whose normal test may find a
// crease: those where not both opposite pairs of the cross (left-right,
// below-above; edge columns repeated) have a dot product above `cosine`.
// The products are toonScanDot3's, operation for operation; a pixel left
// open is decided by the full test.
KM_TOON_ROW_CLONES
void toonScanNormalOpen(const ToonScanNormalRows& rows, int last, double cosine,
                        std::uint8_t* open) {
    const float *ax = rows.normals[0][0], *ay = rows.normals[0][1], *az = rows.normals[0][2];
    const float *mx = rows.normals[1][0], *my = rows.normals[1][1], *mz = rows.normals[1][2];
    const float *bx = rows.normals[2][0], *by = rows.normals[2][1], *bz = rows.normals[2][2];
    const auto openAt = [&](int j, int jl, int jr) -> std::uint8_t {
        const double across = static_cast<double>(mx[jl]) * mx[jr] +
                              static_cast<double>(my[jl]) * my[jr] +
                              static_cast<double>(mz[jl]) * mz[jr];
        const double upDown = static_cast<double>(ax[j]) * bx[j] +
                              static_cast<double>(ay[j]) * by[j] +
                              static_cast<double>(az[j]) * bz[j];
        return !((across > cosine) & (upDown > cosine));
    };
    open[0] = openAt(0, 0, std::min(1, last));
    for (int j = 1; j < last; ++j)
        open[j] = openAt(j, j - 1, j + 1);
    if (last > 0)
        open[last] = openAt(last, last - 1, last);
}

// Per column j of [0, last]: whether both horizontal neighbours (edge
// columns repeated) have the column's identity. The edge columns apart, so
// the inner loop vectorises.
KM_TOON_ROW_CLONES
void toonScanSameNeighbours(const QxMaterial* const* identities, int last, std::uint8_t* same) {
    same[0] = identities[std::min(1, last)] == identities[0];
    for (int j = 1; j < last; ++j)
        same[j] = (identities[j - 1] == identities[j]) & (identities[j + 1] == identities[j]);
    if (last > 0)
        same[last] = identities[last - 1] == identities[last];
}

// Identities, same-neighbour and alpha-0 flags of three rows.
struct ToonScanFlagRows {
    const QxMaterial* const* ids[3];
    const std::uint8_t* same[3];
    const std::uint8_t* alphaZero[3];
};

// The crease candidates [0, last] of the middle row in one branch-free
// pass: all nine identities the centre's (each row's three equal, the rows'
// centres equal) and the cross without alpha 0.
KM_TOON_ROW_CLONES
void toonScanCreaseCandidates(const ToonScanFlagRows& rows, int last, std::uint8_t* candidates) {
    const QxMaterial* const* id0 = rows.ids[0];
    const QxMaterial* const* id1 = rows.ids[1];
    const QxMaterial* const* id2 = rows.ids[2];
    const std::uint8_t *s0 = rows.same[0], *s1 = rows.same[1], *s2 = rows.same[2];
    const std::uint8_t *z0 = rows.alphaZero[0], *z1 = rows.alphaZero[1], *z2 = rows.alphaZero[2];
    const auto candidateAt = [&](int j, int jl, int jr) -> std::uint8_t {
        const bool crossAlphaZero = (z0[j] | z1[jl] | z1[jr] | z2[j]) != 0;
        const bool rowsSame = (s0[j] & s1[j] & s2[j]) != 0;
        return !crossAlphaZero & rowsSame & (id0[j] == id1[j]) & (id2[j] == id1[j]);
    };
    candidates[0] = candidateAt(0, 0, std::min(1, last));
    for (int j = 1; j < last; ++j)
        candidates[j] = candidateAt(j, j - 1, j + 1);
    if (last > 0)
        candidates[last] = candidateAt(last, last - 1, last);
}

// What the scan needs beside the records: the visited rectangle, the
// settings turned into the values the detectors compare with, and the view
// rays' corner values.
struct ToonScanFrame {
    const QxToonOutlineTarget& target;
    const QxPixelPassSettings& id;
    int rowLo, rowHi, colLo, colHi;
    bool byNormal, byDepth;
    double normalStart, normalMax, normalStartCosine;
    double depthStart, depthSpan;
    // depthStart squared, shrunk by a margin that covers the rounding of the
    // flat-neighbourhood proof; zero where the proof is not used.
    double depthStartSquaredBelow;
    Qx3DPoint d0, d1, d2;
    Qx3DPoint s0, s1, s2, s3;

    ToonScanFrame(const QxToonOutlineTarget& t, const QxRenderSettings& s,
                  const QxPixelPassSettings& identity, const std::array<Qx3DSegment, 4>& rays)
        : target(t), id(identity), rowLo(t.height - t.bottom), rowHi(t.height - t.top - 1),
          colLo(t.left), colHi(t.right - 1), byNormal(s.lineByNormal), byDepth(s.lineByDepth),
          normalStart(s.normalLineStartAngle * std::numbers::pi / 180.0),
          normalMax(s.normalLineMaxAngle * std::numbers::pi / 180.0),
          normalStartCosine(std::cos(normalStart)), depthStart(s.depthLineStartThreshold),
          depthSpan(static_cast<double>(s.depthLineMaxThreshold) - depthStart),
          depthStartSquaredBelow(depthStart >= 1e-30 && depthStart <= 1e30
                                     ? depthStart * depthStart * (1.0 - 1e-12)
                                     : 0.0),
          d0(rays[0].getDirection()), d1(rays[1].getDirection()), d2(rays[2].getDirection()),
          s0(rays[0].getStart()), s1(rays[1].getStart()), s2(rays[2].getStart()),
          s3(rays[3].getStart()) {}

    int columns() const { return colHi - colLo + 1; }
    int slot(int row, int rowBegin) const { return (row - rowBegin + 1) % 3; }
    const QxPixelInfo* recordRow(int row) const {
        return target.records + static_cast<std::size_t>(std::clamp(row, rowLo, rowHi)) *
                                    static_cast<std::size_t>(target.width);
    }

    // Identities and depths of a storage row (clamped into the rectangle):
    // identities per column, depths for columns colLo - 1 .. colHi + 1 with
    // the edge columns repeated.
    // Beside them, per column, whether both horizontal neighbours share the
    // column's identity and whether its alpha is 0.
    void fillRecords(int row, const QxMaterial** identities, double* depths, std::uint8_t* same,
                     std::uint8_t* alphaZero, std::vector<float> (&normals)[3]) const {
        const QxPixelInfo* records = recordRow(row);
        if (id.toonMaterials == nullptr) {
            // Without a set of toon materials every material is its own
            // identity: a plain copy the loop keeps free of calls.
            for (int c = colLo; c <= colHi; ++c)
                identities[c - colLo] = records[c].material;
        } else {
            for (int c = colLo; c <= colHi; ++c)
                identities[c - colLo] = id.identity(records[c].material);
        }
        for (int c = colLo; c <= colHi; ++c) {
            depths[c - colLo + 1] = records[c].depth;
            alphaZero[c - colLo] = records[c].alpha == 0.0f;
        }
        if (byNormal) {
            float* const nx = normals[0].data();
            float* const ny = normals[1].data();
            float* const nz = normals[2].data();
            for (int c = colLo; c <= colHi; ++c) {
                nx[c - colLo] = records[c].normal[0];
                ny[c - colLo] = records[c].normal[1];
                nz[c - colLo] = records[c].normal[2];
            }
        }
        depths[0] = depths[1];
        depths[colHi - colLo + 2] = depths[colHi - colLo + 1];
        toonScanSameNeighbours(identities, colHi - colLo, same);
    }

    // The view lines through the pixels of storage row `row` and columns
    // colLo - 1 .. colHi + 1 (not clamped: the depth test measures distances
    // to the neighbours' own lines); `us` holds those columns' u.
    void fillRays(int row, const double* us, QxToonRayRow& out) const {
        const double v = static_cast<double>(row) / target.height;
        toonScanFillRayRow(d0, d1 - d0, (d2 - d0) * v, s0, s1, s2, s3, v, us, columns() + 2, out);
    }
};

// The 3 x 3 neighbourhood of one pixel, clamped into the rectangle:
// neighbour k = 3 i + j has row offset i - 1 and column offset j - 1.
struct ToonScanCell {
    int c, r;
    const QxPixelInfo* p[9];
    const QxMaterial* m[9];
};

void toonScanNormal(const ToonScanFrame& f, const ToonScanCell& n, QxToonLineBand& band) {
    const float* n1 = n.p[1]->normal;
    const float* n3 = n.p[3]->normal;
    const float* n4 = n.p[4]->normal;
    const float* n5 = n.p[5]->normal;
    const float* n7 = n.p[7]->normal;
    const double q = std::min(toonScanDot3(n3, n5), toonScanDot3(n1, n7));
    if (q > f.normalStartCosine)
        return;
    const double a0 = f.normalStart, a1 = f.normalMax;
    const double theta = std::acos(std::clamp(q, -1.0, 1.0));
    double strength = 1.0;
    if (theta <= a1 && a1 - a0 >= 1e-5)
        strength = (theta - a0) / (a1 - a0);
    const double hx = toonScanLength3(n5, n4), lx = toonScanLength3(n4, n3);
    const double hy = toonScanLength3(n7, n4), ly = toonScanLength3(n4, n1);
    QxToonLinePoint p;
    p.x = n.c + (hx + lx > 1e-6 ? hx / (hx + lx) : 0.5);
    p.y = n.r + (hy + ly > 1e-6 ? hy / (hy + ly) : 0.5);
    p.strength = static_cast<float>(std::clamp(strength, 0.0, 1.0));
    p.kind = QxToonLineKind::normal;
    band.normals.push_back(p);
}

// The three rows around row r: view lines and depths, indexed from column
// colLo - 1, as plain pointers so the row loops keep them in registers.
struct ToonScanRows {
    const double* depth[3];
    const double* originX[3];
    const double* originY[3];
    const double* originZ[3];
    const double* directionX[3];
    const double* directionY[3];
    const double* directionZ[3];
};

// Squared distances from the centre's point to its neighbours' points, all
// at the centre's depth d4 on their own view lines; j is the centre's index
// from colLo.
inline void toonScanSquaredDistances(const ToonScanRows& rows, int j, double d4,
                                     double squared[9]) {
    const double x4 = rows.originX[1][j + 1] + rows.directionX[1][j + 1] * d4;
    const double y4 = rows.originY[1][j + 1] + rows.directionY[1][j + 1] * d4;
    const double z4 = rows.originZ[1][j + 1] + rows.directionZ[1][j + 1] * d4;
#pragma GCC unroll 9
    for (int k = 0; k < 9; ++k) {
        const int i = k / 3, c = j + k % 3;
        const double x = (rows.originX[i][c] + rows.directionX[i][c] * d4) - x4;
        const double y = (rows.originY[i][c] + rows.directionY[i][c] * d4) - y4;
        const double z = (rows.originZ[i][c] + rows.directionZ[i][c] * d4) - z4;
        squared[k] = x * x + y * y + z * z;
    }
}

// Depth differences to the neighbours, and whether they alone reject the
// centre: a pixel nearer than its neighbours (the far side of a step), or
// one whose neighbours are all at its depth (every slope 0) under a positive
// start threshold (`zeroRejects`).
inline bool toonScanDepthDeltas(const ToonScanRows& rows, int j, bool zeroRejects,
                                double delta[9]) {
    const double d4 = rows.depth[1][j + 1];
    double deltaMax = -1e300, deltaMin = 1e300;
#pragma GCC unroll 9
    for (int k = 0; k < 9; ++k) {
        delta[k] = rows.depth[k / 3][j + k % 3] - d4;
        if (k != 4) {
            deltaMax = std::max(deltaMax, delta[k]);
            deltaMin = std::min(deltaMin, delta[k]);
        }
    }
    return (std::fabs(deltaMax) < std::fabs(deltaMin)) |
           ((deltaMax == 0.0) & (deltaMin == 0.0) & zeroRejects);
}

// True when the squared distances prove that every opposite pair's slope
// sum stays below the start threshold, so that the exact test would reject
// the pixel: the same comparison without a square root or a division. With
// the slopes of a pair on both sides of 0, |a + b| <= max(|a|, |b|);
// otherwise (|a| + |b|)^2 <= 2 (a^2 + b^2). Distances and thresholds are
// kept in ranges where the products cannot overflow or lose precision, and
// the margin in depthStartSquaredBelow exceeds the rounding of both tests.
inline bool toonScanDepthProvedFlat(double limit, const double delta[9], const double squared[9]) {
    bool proved = true;
#pragma GCC unroll 4
    for (int a = 0; a < 4; ++a) {
        const int b = 8 - a;
        const double sa = squared[a], sb = squared[b];
        const double da = delta[a], db = delta[b];
        const bool inRange = (sa >= 1e-100) & (sa <= 1e100) & (sb >= 1e-100) & (sb <= 1e100);
        const bool opposite = ((da >= 0.0) & (db <= 0.0)) | ((da <= 0.0) & (db >= 0.0));
        const bool byMax = (da * da < limit * sa) & (db * db < limit * sb);
        const bool bySum = 2.0 * (da * da * sb + db * db * sa) < limit * sa * sb;
        proved = proved & inRange & ((opposite & byMax) | (!opposite & bySum));
    }
    return proved;
}

// Marks the pixels [jBegin, jEnd) of row r (indexed from colLo) whose depth
// test is settled without a point, by the depths alone or by the
// squared-distance proof: one branch-free pass.
KM_TOON_ROW_CLONES
void toonScanSettleDepths(const ToonScanFrame& f, const ToonScanRows& rows, int jBegin, int jEnd,
                          double* settled) {
    const ToonScanRows local = rows;
    const double limit = f.depthStartSquaredBelow;
    const bool zeroRejects = !(0.0 >= f.depthStart);
    // The row buffers are distinct: no store feeds a later load.
    if (!(limit > 0.0)) {
#pragma GCC ivdep
        for (int j = jBegin; j < jEnd; ++j) {
            double delta[9];
            settled[j] = toonScanDepthDeltas(local, j, zeroRejects, delta) ? 1.0 : 0.0;
        }
        return;
    }
#pragma GCC ivdep
    for (int j = jBegin; j < jEnd; ++j) {
        double delta[9], squared[9];
        const bool byDepths = toonScanDepthDeltas(local, j, zeroRejects, delta);
        toonScanSquaredDistances(local, j, local.depth[1][j + 1], squared);
        settled[j] = (byDepths | toonScanDepthProvedFlat(limit, delta, squared)) ? 1.0 : 0.0;
    }
}

// The exact depth test of a pixel the settling pass left open.
void toonScanDepth(const ToonScanFrame& f, const ToonScanCell& n, const ToonScanRows& rows,
                   QxToonLineBand& band) {
    const int j = n.c - f.colLo;
    const double d4 = rows.depth[1][j + 1];
    double delta[9], squared[9];
    if (toonScanDepthDeltas(rows, j, !(0.0 >= f.depthStart), delta))
        return;
    toonScanSquaredDistances(rows, j, d4, squared);
    double ratio[9] = {};
    for (int k = 0; k < 9; ++k) {
        if (k == 4)
            continue;
        const double length = std::sqrt(squared[k]);
        ratio[k] = length > 0.0 ? delta[k] / length : 0.0;
    }
    const double m = std::max({std::fabs(ratio[0] + ratio[8]), std::fabs(ratio[1] + ratio[7]),
                               std::fabs(ratio[2] + ratio[6]), std::fabs(ratio[3] + ratio[5])});
    if (!(m >= f.depthStart))
        return;
    QxToonLinePoint p;
    p.x = n.c + toonScanDepthOffset(n.p[3]->secondDepth, n.p[4]->secondDepth, n.p[5]->secondDepth);
    p.y = n.r + toonScanDepthOffset(n.p[1]->secondDepth, n.p[4]->secondDepth, n.p[7]->secondDepth);
    p.strength = f.depthSpan > 0.0
                     ? static_cast<float>(std::min(1.0, (m - f.depthStart) / f.depthSpan))
                     : 1.0f;
    p.kind = QxToonLineKind::depth;
    band.depths.push_back(p);
}

void toonScanMaterial(const ToonScanFrame& f, const ToonScanCell& n, QxToonLineBand& band) {
    const QxMaterial* const* m = n.m;
    const double cv4 = n.p[4]->coverage;
    const bool allSet = std::all_of(m, m + 9, [](const QxMaterial* x) { return x != nullptr; });
    if (allSet && cv4 <= toonScanFullCoverage &&
        !(m[1] == m[4] && m[3] == m[4] && m[5] == m[4] && m[7] == m[4])) {
        QxToonLinePoint p;
        p.x =
            n.c + toonScanCoverageOffset(m[4], m[3], m[5], n.p[3]->coverage, cv4, n.p[5]->coverage);
        p.y =
            n.r + toonScanCoverageOffset(m[4], m[1], m[7], n.p[1]->coverage, cv4, n.p[7]->coverage);
        p.kind = QxToonLineKind::material;
        band.materialCells.push_back(p);
    }
    // Pairs of fully covered pixels with different materials: the left and
    // the lower neighbour (present unless on the rectangle's edge).
    const auto fullPairDiffers = [&](int k) {
        return m[k] != nullptr && m[4] != nullptr && m[k] != m[4] &&
               n.p[k]->coverage > toonScanFullCoverage && cv4 > toonScanFullCoverage;
    };
    if (n.c > f.colLo && fullPairDiffers(3))
        band.materialColumns.push_back(
            {static_cast<double>(n.c), n.r + 0.5, 1.0f, QxToonLineKind::material});
    if (n.r > f.rowLo && fullPairDiffers(1))
        band.materialRows.push_back(
            {n.c + 0.5, static_cast<double>(n.r), 1.0f, QxToonLineKind::material});
}

void toonScanSilhouette(const ToonScanCell& n, QxToonLineBand& band) {
    const QxMaterial* centre = n.m[4];
    if (centre != nullptr) {
        bool allSet = true, differs = false;
        for (int k = 0; k < 9; ++k) {
            allSet = allSet && n.m[k] != nullptr;
            differs = differs || n.m[k] != centre;
        }
        if (allSet && differs)
            return;
    }
    double a[9];
    for (int k = 0; k < 9; ++k)
        a[k] = n.p[k]->alpha;
    if (a[4] == 0.0)
        return;
    if (a[1] != 0.0 && a[3] != 0.0 && a[5] != 0.0 && a[7] != 0.0)
        return;
    QxToonLinePoint p;
    p.x = n.c + toonScanSilhouetteOffset(a[3], a[4], a[5]);
    p.y = n.r + toonScanSilhouetteOffset(a[1], a[4], a[7]);
    p.kind = QxToonLineKind::silhouette;
    band.silhouettes.push_back(p);
}

} // namespace

void scanToonLineBand(const QxToonOutlineTarget& target, const QxRenderSettings& settings,
                      const QxPixelPassSettings& identity,
                      const std::array<Qx3DSegment, 4>& areaRays, int rowBegin, int rowEnd,
                      QxToonLineBand& band) {
    const ToonScanFrame f(target, settings, identity, areaRays);
    const std::size_t columns = static_cast<std::size_t>(f.columns());
    const bool wantsRays = f.byDepth;
    for (int s = 0; s < 3; ++s) {
        band.identityRows[s].resize(columns);
        band.sameRows[s].resize(columns);
        band.alphaZeroRows[s].resize(columns);
        if (f.byNormal) {
            for (std::vector<float>& axis : band.normalRows[s])
                axis.resize(columns);
        }
        band.depthRows[s].resize(columns + 2);
        if (wantsRays) {
            QxToonRayRow& rays = band.rayRows[s];
            for (std::vector<double>* part :
                 {&rays.originX, &rays.originY, &rays.originZ, &rays.directionX, &rays.directionY,
                  &rays.directionZ, &rays.lengths})
                part->resize(columns + 2);
        }
    }
    band.creaseCandidates.resize(columns);
    if (f.byNormal)
        band.normalOpen.resize(columns);
    if (wantsRays) {
        band.columnU.resize(columns + 2);
        for (std::size_t j = 0; j < columns + 2; ++j)
            band.columnU[j] =
                static_cast<double>(f.colLo - 1 + static_cast<int>(j)) / f.target.width;
        band.depthSettled.resize(columns);
    }
    const auto fillRow = [&](int row) {
        const int s = f.slot(row, rowBegin);
        f.fillRecords(row, band.identityRows[s].data(), band.depthRows[s].data(),
                      band.sameRows[s].data(), band.alphaZeroRows[s].data(),
                      band.normalRows[s]);
    };
    // View lines are filled when a row's first depth test needs them: rows
    // without a crease candidate (background) never do. The storage row each
    // slot's view lines belong to:
    int rayRowOfSlot[3] = {rowBegin - 2, rowBegin - 2, rowBegin - 2};
    const auto fillRaysAround = [&](int r) {
        for (int row = r - 1; row <= r + 1; ++row) {
            const int s = f.slot(row, rowBegin);
            if (rayRowOfSlot[s] != row) {
                f.fillRays(row, band.columnU.data(), band.rayRows[s]);
                rayRowOfSlot[s] = row;
            }
        }
    };
    const int last = f.columns() - 1;
    fillRow(rowBegin - 1);
    fillRow(rowBegin);
    for (int r = rowBegin; r < rowEnd; ++r) {
        fillRow(r + 1);
        const QxPixelInfo* records[3] = {f.recordRow(r - 1), f.recordRow(r), f.recordRow(r + 1)};
        ToonScanFlagRows flagRows;
        const QxMaterial* const* const* ids = flagRows.ids;
        ToonScanRows rows;
        ToonScanNormalRows normalRows;
        for (int i = 0; i < 3; ++i) {
            const int s = f.slot(r + i - 1, rowBegin);
            for (int axis = 0; axis < 3; ++axis)
                normalRows.normals[i][axis] = band.normalRows[s][axis].data();
            flagRows.ids[i] = band.identityRows[s].data();
            flagRows.same[i] = band.sameRows[s].data();
            flagRows.alphaZero[i] = band.alphaZeroRows[s].data();
            const QxToonRayRow& rays = band.rayRows[s];
            rows.depth[i] = band.depthRows[s].data();
            rows.originX[i] = rays.originX.data();
            rows.originY[i] = rays.originY.data();
            rows.originZ[i] = rays.originZ.data();
            rows.directionX[i] = rays.directionX.data();
            rows.directionY[i] = rays.directionY.data();
            rows.directionZ[i] = rays.directionZ.data();
        }
        std::uint8_t* const candidates = band.creaseCandidates.data();
        toonScanCreaseCandidates(flagRows, last, candidates);
        if (f.byNormal)
            toonScanNormalOpen(normalRows, last, f.normalStartCosine, band.normalOpen.data());
        // Depth tests are settled in runs of pixels from the first crease
        // candidate on, so runs without one (background, boundaries) cost
        // nothing.
        constexpr int settleRun = 16;
        int settledEnd = 0;
        ToonScanCell n;
        n.r = r;
        const auto fillCell = [&](int c) {
            n.c = c;
            const int cols[3] = {std::max(c - 1, f.colLo), c, std::min(c + 1, f.colHi)};
            for (int k = 0; k < 9; ++k) {
                n.p[k] = records[k / 3] + cols[k % 3];
                n.m[k] = ids[k / 3][cols[k % 3] - f.colLo];
            }
        };
        for (int j = 0; j <= last; ++j) {
            const int c = f.colLo + j;
            const bool creaseCandidate = candidates[j] != 0;
            bool filled = false;
            if (creaseCandidate && f.byNormal && band.normalOpen[static_cast<std::size_t>(j)]) {
                fillCell(c);
                filled = true;
                toonScanNormal(f, n, band);
            }
            if (creaseCandidate && f.byDepth) {
                if (settledEnd == 0)
                    fillRaysAround(r);
                if (j >= settledEnd) {
                    settledEnd = std::min(j + settleRun, f.columns());
                    toonScanSettleDepths(f, rows, j, settledEnd, band.depthSettled.data());
                }
                if (band.depthSettled[static_cast<std::size_t>(j)] == 0.0) {
                    if (!filled) {
                        fillCell(c);
                        filled = true;
                    }
                    toonScanDepth(f, n, rows, band);
                }
            }
            // Inside one surface (all nine identities the same material, the
            // cross covered) neither a material boundary nor a silhouette
            // can be found; nor on a pixel without identity and alpha 0
            // (every material test needs the centre's identity, the
            // silhouette test its alpha).
            const QxMaterial* centre = ids[1][j];
            if (centre != nullptr ? creaseCandidate : records[1][c].alpha == 0.0f)
                continue;
            if (!filled)
                fillCell(c);
            toonScanMaterial(f, n, band);
            toonScanSilhouette(n, band);
        }
    }
}
