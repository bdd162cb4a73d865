/*
 * Finds the toon line points of one band of storage rows with plain arithmetic.
 * referenceScanToonLineBand turns the settings into a ToonScanFrame, keeps the material identities
 * and view rays of three consecutive rows in a ring and moves it through the band. Around each
 * pixel it gathers a 3 x 3 cell and passes it to the detectors, which append to separate lists of
 * the band and do not read each other's results. Points therefore stand in row order, then column
 * order, and the comparison relies on that order.
 */
#pragma once
// The toon line scan as it was written first, straight from the detectors'
// definitions: every distance measured with a square root and a division.
// Tests compare the optimised scan with it point for point, bit for bit.

#include "render/engine/QxToonLineScan.h"

#include "document/QxRenderSettings.h"
#include "render/engine/QxPixelJob.h"
#include "render/engine/QxPixelInfo.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace toon_line_scan_reference {

// Coverage above this counts as full. The cell test in toonScanMaterial uses <= and the pair test
// uses >, so one pixel cannot give points of both sorts.
constexpr double toonScanFullCoverage = 0.999999;

// The values are widened before the subtraction, so the difference is taken in double. Subtracting
// floats first could change the last bits of a position.
inline double toonScanLength3(const float a[3], const float b[3]) {
    const double dx = static_cast<double>(a[0]) - b[0];
    const double dy = static_cast<double>(a[1]) - b[1];
    const double dz = static_cast<double>(a[2]) - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

inline double toonScanDot3(const float a[3], const float b[3]) {
    return static_cast<double>(a[0]) * b[0] + static_cast<double>(a[1]) * b[1] +
           static_cast<double>(a[2]) * b[2];
}

// Sub-pixel position between neighbours lo and hi from the second depths.
inline double toonScanDepthOffset(double sLo, double s4, double sHi) {
    // With 1, 2 and 5 the result is (5 - 2) / (5 - 1) = 0.75. The strict comparisons rule out
    // equal neighbours, and with them a division by zero, and send NaN to the middle.
    if ((sLo < s4 && s4 < sHi) || (sHi < s4 && s4 < sLo))
        return (sHi - s4) / (sHi - sLo);
    return 0.5;
}

// Position inside a partly covered pixel between neighbours lo and hi.
inline double toonScanCoverageOffset(const QxMaterial* centre, const QxMaterial* lo,
                                     const QxMaterial* hi, double cvLo, double cv4, double cvHi) {
    double o = 0.0, e = 0.0;
    // Both ends are expressed as coverage by the centre's material, so the coverage of a neighbour
    // with another material is subtracted from 1. With lo sharing the material, both neighbours
    // full and the centre at 0.3, o is 1 and e is 0, which puts the boundary at 0.3; with hi
    // sharing it, the result is 0.7.
    if (centre == lo && centre != hi) {
        o = cvLo;
        e = 1.0 - cvHi;
    } else if (centre == hi && centre != lo) {
        o = 1.0 - cvLo;
        e = cvHi;
    } else {
        return 0.5;
    }
    // Nearly equal ends would divide by almost nothing, and a centre outside their range would put
    // the point outside the pixel. Both cases take the middle.
    if (std::fabs(e - o) >= 1e-6 && cv4 >= std::min(o, e) && cv4 <= std::max(o, e))
        return (e - cv4) / (e - o);
    return 0.5;
}

// The covered part is taken to lie against the neighbour that is not empty. With alphas 0, 0.4 and
// 1 the edge is at 0.6; with 1, 0.4 and 0 it is at 0.4. Two empty neighbours, or a centre at least
// as opaque as the covered one, give 0.5.
inline double toonScanSilhouetteOffset(double aLo, double a4, double aHi) {
    if (aLo == 0.0 && aHi != 0.0 && a4 < aHi)
        return (aHi - a4) / (aHi - aLo);
    if (aHi == 0.0 && aLo != 0.0 && a4 < aLo)
        return (aHi - a4) / (aHi - aLo);
    return 0.5;
}

// What the scan needs beside the records: the visited rectangle, the
// settings turned into the values the detectors compare with, and the view
// rays' corner values.
struct ToonScanFrame {
    // The frame keeps references to the target and the identity settings, so it must not outlive
    // the arguments it was built from.
    const QxToonOutlineTarget& target;
    const QxPixelPassSettings& id;
    int rowLo, rowHi, colLo, colHi;
    bool byNormal, byDepth;
    // Members are initialised in the order of declaration: normalStart must stay before
    // normalStartCosine, and depthStart before depthSpan, because the later ones are computed from
    // them.
    double normalStart, normalMax, normalStartCosine;
    double depthStart, depthSpan;
    // Three directions are enough because the direction changes linearly from corner 0 along u and
    // v. The starts are blended between all four corners.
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
          d0(rays[0].getDirection()), d1(rays[1].getDirection()), d2(rays[2].getDirection()),
          s0(rays[0].getStart()), s1(rays[1].getStart()), s2(rays[2].getStart()),
          s3(rays[3].getStart()) {}

    int columns() const { return colHi - colLo + 1; }
    // The rows rowBegin - 1, rowBegin and rowBegin + 1 get slots 0, 1 and 2, and rowBegin + 2
    // reuses slot 0. The added 1 keeps the remainder from going negative for the row below the
    // band.
    int slot(int row, int rowBegin) const { return (row - rowBegin + 1) % 3; }
    // A row outside the rectangle repeats the nearest edge row, so pixels beyond the rectangle
    // have no influence even when the picture has them.
    const QxPixelInfo* recordRow(int row) const {
        return target.records + static_cast<std::size_t>(std::clamp(row, rowLo, rowHi)) *
                                    static_cast<std::size_t>(target.width);
    }

    // Identities of a storage row (clamped into the rectangle), per column.
    void fillIdentities(int row, const QxMaterial** out) const {
        const QxPixelInfo* records = recordRow(row);
        for (int c = colLo; c <= colHi; ++c)
            out[c - colLo] = id.identity(records[c].material);
    }

    // The view lines through the pixels of storage row `row` and columns
    // colLo - 1 .. colHi + 1 (not clamped: the depth test measures distances
    // to the neighbours' own lines).
    void fillRays(int row, Qx3DPoint* origins, Qx3DPoint* directions) const {
        // The row is used as given, so the row below storage row 0 has a negative v and the rays
        // are extrapolated. Clamping it would make neighbouring lines coincide and their distance
        // zero.
        const double v = static_cast<double>(row) / target.height;
        for (int c = colLo - 1; c <= colHi + 1; ++c) {
            const double u = static_cast<double>(c) / target.width;
            // Unit length makes a depth a distance along the line, which toonScanDepth relies on
            // when it multiplies the direction by the centre's depth.
            directions[c - colLo + 1] = (d0 + (d1 - d0) * u + (d2 - d0) * v).normalized();
            origins[c - colLo + 1] =
                (s0 * (1.0 - u) + s1 * u) * (1.0 - v) + (s2 * (1.0 - u) + s3 * u) * v;
        }
    }
};

// The 3 x 3 neighbourhood of one pixel, clamped into the rectangle:
// neighbour k = 3 i + j has row offset i - 1 and column offset j - 1.
struct ToonScanCell {
    int c, r;
    // Index 4 is the centre, 3 and 5 are its left and right neighbours, 1 and 7 those in the rows
    // below and above. On the rectangle's edge entries coincide: in the first column p[3] is p[4].
    const QxPixelInfo* p[9];
    const QxMaterial* m[9];
};

inline void toonScanNormal(const ToonScanFrame& f, const ToonScanCell& n, QxToonLineBand& band) {
    const float* n1 = n.p[1]->normal;
    const float* n3 = n.p[3]->normal;
    const float* n4 = n.p[4]->normal;
    const float* n5 = n.p[5]->normal;
    const float* n7 = n.p[7]->normal;
    // The smaller cosine belongs to the larger angle, so the stronger of the two bends decides.
    // Comparing cosines leaves the arc cosine to the pixels that pass.
    const double q = std::min(toonScanDot3(n3, n5), toonScanDot3(n1, n7));
    if (q > f.normalStartCosine)
        return;
    const double a0 = f.normalStart, a1 = f.normalMax;
    // Float normals can give a product slightly beyond 1 in size, for which acos would return NaN.
    const double theta = std::acos(std::clamp(q, -1.0, 1.0));
    double strength = 1.0;
    // With a start of 60 and a maximum of 120 degrees, a bend of 90 gives (90 - 60) / (120 - 60) =
    // 0.5. A bend above the maximum, or a range under 1e-5 radians, keeps full strength.
    if (theta <= a1 && a1 - a0 >= 1e-5)
        strength = (theta - a0) / (a1 - a0);
    const double hx = toonScanLength3(n5, n4), lx = toonScanLength3(n4, n3);
    const double hy = toonScanLength3(n7, n4), ly = toonScanLength3(n4, n1);
    QxToonLinePoint p;
    // The point moves towards the side where the normal changes more. If only the right neighbour
    // differs, lx is 0 and the point lies at n.c + 1, the edge shared with it; equal changes put
    // it in the middle.
    p.x = n.c + (hx + lx > 1e-6 ? hx / (hx + lx) : 0.5);
    p.y = n.r + (hy + ly > 1e-6 ? hy / (hy + ly) : 0.5);
    p.strength = static_cast<float>(std::clamp(strength, 0.0, 1.0));
    p.kind = QxToonLineKind::normal;
    band.normals.push_back(p);
}

// `origins` / `directions`: the rays of rows r - 1, r, r + 1, each indexed
// from column colLo - 1.
inline void toonScanDepth(const ToonScanFrame& f, const ToonScanCell& n,
                          const Qx3DPoint* const origins[3], const Qx3DPoint* const directions[3],
                          QxToonLineBand& band) {
    const double d4 = n.p[4]->depth;
    // A pixel nearer than its neighbours (the far side of a step) and one
    // whose neighbours are all at its depth (every slope 0) are decided by
    // the depths alone: the distances are measured only for the others.
    double delta[9] = {};
    double deltaMax = -1e300, deltaMin = 1e300;
    for (int k = 0; k < 9; ++k) {
        if (k == 4)
            continue;
        delta[k] = n.p[k]->depth - d4;
        // std::max and std::min keep their first argument when the second is NaN, so an undefined
        // neighbour leaves the extremes as they were. Swapping the arguments would change that.
        deltaMax = std::max(deltaMax, delta[k]);
        deltaMin = std::min(deltaMin, delta[k]);
    }
    // A step is drawn from one side only. With the centre at 8 and one neighbour at 5, the rest
    // level, the extremes are 0 and -3 and the scan leaves; with the centre at 5 and a neighbour
    // at 8 they are 3 and 0 and it goes on.
    if (std::fabs(deltaMax) < std::fabs(deltaMin))
        return;
    if (deltaMax == 0.0 && deltaMin == 0.0 && !(0.0 >= f.depthStart))
        return;
    Qx3DPoint points[9];
    const int j0 = n.c - f.colLo;
    for (int k = 0; k < 9; ++k) {
        const int i = k / 3, j = j0 + k % 3;
        // All nine points use the centre's depth, so their distances give the pixel spacing at
        // that depth, free of the depth differences themselves. The buffers begin at column colLo
        // - 1, so j0 is the left neighbour.
        points[k] = origins[i][j] + directions[i][j] * d4;
    }
    double ratio[9] = {};
    for (int k = 0; k < 9; ++k) {
        if (k == 4)
            continue;
        const double length = (points[k] - points[4]).length();
        // Lines that meet at this depth, or an undefined length, count as slope 0 and avoid the
        // division.
        ratio[k] = length > 0.0 ? delta[k] / length : 0.0;
    }
    // Opposite slopes cancel on a plane: at spacing 1, depths 4, 5, 6 give -1 + 1 = 0, while 5, 5,
    // 8 give 0 + 3 = 3. Only bends and steps remain.
    const double m = std::max({std::fabs(ratio[0] + ratio[8]), std::fabs(ratio[1] + ratio[7]),
                               std::fabs(ratio[2] + ratio[6]), std::fabs(ratio[3] + ratio[5])});
    // Written as a negation so that an undefined m leaves here too.
    if (!(m >= f.depthStart))
        return;
    QxToonLinePoint p;
    p.x = n.c + toonScanDepthOffset(n.p[3]->secondDepth, n.p[4]->secondDepth, n.p[5]->secondDepth);
    p.y = n.r + toonScanDepthOffset(n.p[1]->secondDepth, n.p[4]->secondDepth, n.p[7]->secondDepth);
    // With a start of 0.2 and a maximum of 0.6, an m of 0.4 gives half strength.
    p.strength = f.depthSpan > 0.0
                     ? static_cast<float>(std::min(1.0, (m - f.depthStart) / f.depthSpan))
                     : 1.0f;
    p.kind = QxToonLineKind::depth;
    band.depths.push_back(p);
}

inline void toonScanMaterial(const ToonScanFrame& f, const ToonScanCell& n, QxToonLineBand& band) {
    const QxMaterial* const* m = n.m;
    const double cv4 = n.p[4]->coverage;
    const bool allSet = std::all_of(m, m + 9, [](const QxMaterial* x) { return x != nullptr; });
    // Only the four direct neighbours count here; a different material on a diagonal alone gives
    // no point.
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
    // The point lies in the middle of the shared edge: a change between columns 3 and 4 is found
    // at column 4 and gives x = 4 and y = r + 0.5. Looking only left and down reports each edge
    // once.
    if (n.c > f.colLo && fullPairDiffers(3))
        band.materialColumns.push_back(
            {static_cast<double>(n.c), n.r + 0.5, 1.0f, QxToonLineKind::material});
    if (n.r > f.rowLo && fullPairDiffers(1))
        band.materialRows.push_back(
            {n.c + 0.5, static_cast<double>(n.r), 1.0f, QxToonLineKind::material});
}

inline void toonScanSilhouette(const ToonScanCell& n, QxToonLineBand& band) {
    const QxMaterial* centre = n.m[4];
    if (centre != nullptr) {
        bool allSet = true, differs = false;
        for (int k = 0; k < 9; ++k) {
            allSet = allSet && n.m[k] != nullptr;
            differs = differs || n.m[k] != centre;
        }
        // Cells with nine set but differing identities are boundaries between materials and belong
        // to toonScanMaterial.
        if (allSet && differs)
            return;
    }
    double a[9];
    for (int k = 0; k < 9; ++k)
        a[k] = n.p[k]->alpha;
    if (a[4] == 0.0)
        return;
    // An empty direct neighbour is required here, whereas the crease detectors require that there
    // is none, so no pixel gives both a silhouette and a crease.
    if (a[1] != 0.0 && a[3] != 0.0 && a[5] != 0.0 && a[7] != 0.0)
        return;
    QxToonLinePoint p;
    p.x = n.c + toonScanSilhouetteOffset(a[3], a[4], a[5]);
    p.y = n.r + toonScanSilhouetteOffset(a[1], a[4], a[7]);
    p.kind = QxToonLineKind::silhouette;
    band.silhouettes.push_back(p);
}

// Points are appended without clearing the band. The rows from rowBegin up to, not including,
// rowEnd must lie inside the target's rectangle.
inline void referenceScanToonLineBand(const QxToonOutlineTarget& target,
                                      const QxRenderSettings& settings,
                                      const QxPixelPassSettings& identity,
                                      const std::array<Qx3DSegment, 4>& areaRays, int rowBegin,
                                      int rowEnd, QxToonLineBand& band) {
    // The reference keeps its row buffers to itself.
    std::vector<const QxMaterial*> identityRows[3];
    std::vector<Qx3DPoint> rayOrigins[3];
    std::vector<Qx3DPoint> rayDirections[3];
    const ToonScanFrame f(target, settings, identity, areaRays);
    const std::size_t columns = static_cast<std::size_t>(f.columns());
    const bool wantsRays = f.byDepth;
    for (int s = 0; s < 3; ++s) {
        identityRows[s].resize(columns);
        if (wantsRays) {
            // One extra column on each side holds the rays of the outer neighbours.
            rayOrigins[s].resize(columns + 2);
            rayDirections[s].resize(columns + 2);
        }
    }
    const auto fillRow = [&](int row) {
        const int s = f.slot(row, rowBegin);
        f.fillIdentities(row, identityRows[s].data());
        if (wantsRays)
            f.fillRays(row, rayOrigins[s].data(), rayDirections[s].data());
    };
    // Two rows must be ready before the loop, because each step adds only row r + 1, which
    // replaces row r - 2 in the ring.
    fillRow(rowBegin - 1);
    fillRow(rowBegin);
    for (int r = rowBegin; r < rowEnd; ++r) {
        fillRow(r + 1);
        const QxPixelInfo* rows[3] = {f.recordRow(r - 1), f.recordRow(r), f.recordRow(r + 1)};
        const QxMaterial* const* ids[3];
        // These stay null while depth lines are off; toonScanDepth, their only reader, is not
        // called then.
        const Qx3DPoint* origins[3] = {};
        const Qx3DPoint* directions[3] = {};
        for (int i = 0; i < 3; ++i) {
            const int s = f.slot(r + i - 1, rowBegin);
            ids[i] = identityRows[s].data();
            if (wantsRays) {
                origins[i] = rayOrigins[s].data();
                directions[i] = rayDirections[s].data();
            }
        }
        ToonScanCell n;
        n.r = r;
        for (int c = f.colLo; c <= f.colHi; ++c) {
            n.c = c;
            const int cols[3] = {std::max(c - 1, f.colLo), c, std::min(c + 1, f.colHi)};
            for (int k = 0; k < 9; ++k) {
                n.p[k] = rows[k / 3] + cols[k % 3];
                // Identity rows start at colLo, record rows at column 0, hence the subtraction
                // here only.
                n.m[k] = ids[k / 3][cols[k % 3] - f.colLo];
            }
            const bool crossAlphaZero = n.p[1]->alpha == 0.0f || n.p[3]->alpha == 0.0f ||
                                        n.p[5]->alpha == 0.0f || n.p[7]->alpha == 0.0f;
            // Nine null identities also count as one surface, as long as the direct neighbours
            // have some alpha.
            const bool creaseCandidate =
                !crossAlphaZero &&
                std::all_of(n.m, n.m + 9, [&](const QxMaterial* x) { return x == n.m[4]; });
            if (creaseCandidate && f.byNormal)
                toonScanNormal(f, n, band);
            if (creaseCandidate && f.byDepth)
                toonScanDepth(f, n, origins, directions, band);
            toonScanMaterial(f, n, band);
            toonScanSilhouette(n, band);
        }
    }
}

} // namespace toon_line_scan_reference
