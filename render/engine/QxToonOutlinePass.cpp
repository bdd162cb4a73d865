#include "render/engine/QxToonOutlinePass.h"

#include "document/QxRenderSettings.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelTeam.h"
#include "render/engine/QxPixelJob.h"
#include "render/engine/QxToonLineScan.h"
#include "render/engine/QxPixelInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

std::int64_t toonCellKey(double x, double y) {
    return (static_cast<std::int64_t>(std::floor(y)) << 32) ^
           static_cast<std::int64_t>(static_cast<std::uint32_t>(static_cast<int>(std::floor(x))));
}

// Rows per band of the parallel line scan: bands are the unit of work, so
// the points found do not depend on the thread count.
constexpr int toonBandRows = 16;

int toonThreadCount(int requested) {
    return requested > 0 ? requested : QxParallelTeam::size();
}

// `body(begin, end)` for consecutive runs of the bands [0, bandCount) on
// `threads` threads, each run with scratch of its own: a few runs a thread,
// so that a thread another program holds up leaves its later runs to the
// others.
template <class Body>
void forToonBandRuns(int threads, int bandCount, Body&& body) {
    const int runs = threads > 1 ? std::min(bandCount, 4 * threads) : 1;
    QxParallelFor::eachOnTeam(threads, runs, [&](int run) {
        int begin = 0;
        int end = 0;
        QxParallelFor::staticShare(bandCount, runs, run, begin, end);
        if (begin < end)
            body(begin, end);
    });
}

// The cells holding a depth point: a mask over the scanned rectangle (a
// point lies in its pixel's cell or the next one) and, for points outside
// it (non-finite positions), their sorted keys.
class ToonDepthCells {
public:
    ToonDepthCells(int column0, int row0, int columns, int rows)
        : column0_(column0), row0_(row0), columns_(columns), rows_(rows),
          mask_(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0) {}

    void insert(const QxToonLinePoint& p) {
        if (std::uint8_t* cell = find(p))
            *cell = 1;
        else
            outside_.push_back(toonCellKey(p.x, p.y));
    }
    void seal() { std::sort(outside_.begin(), outside_.end()); }
    bool contains(const QxToonLinePoint& p) {
        if (const std::uint8_t* cell = find(p))
            return *cell != 0;
        return std::binary_search(outside_.begin(), outside_.end(), toonCellKey(p.x, p.y));
    }

private:
    std::uint8_t* find(const QxToonLinePoint& p) {
        const double c = std::floor(p.x) - column0_;
        const double r = std::floor(p.y) - row0_;
        if (!(c >= 0.0 && c < columns_ && r >= 0.0 && r < rows_))
            return nullptr;
        return &mask_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) +
                      static_cast<std::size_t>(c)];
    }

    int column0_, row0_, columns_, rows_;
    std::vector<std::uint8_t> mask_;
    std::vector<std::int64_t> outside_;
};

// The disc a point is drawn as: its radius split into a solid core and an
// anti-aliased edge, and the pixels it may touch, clipped to the image.
struct ToonDisc {
    double edge, core;
    int c0, c1, r0, r1;
};

ToonDisc toonDiscOf(const QxToonLinePoint& p, const QxRenderSettings& s, int width, int height) {
    double w = s.outlineWidth;
    if (p.kind == QxToonLineKind::depth && s.depthLineIndicate)
        w = s.depthLineWidth;
    else if (p.kind == QxToonLineKind::normal && s.normalLineIndicate)
        w = s.normalLineWidth;
    const double rho = w / 2.0;
    ToonDisc d;
    d.edge = std::min(1.5, 2.0 * rho);
    d.core = std::max(0.0, rho - d.edge);
    d.c0 = std::max(0, static_cast<int>(std::floor(p.x - rho - 0.01)) - 1);
    d.c1 = std::min(width - 1, static_cast<int>(std::floor(p.x + rho + 0.01)) + 1);
    d.r0 = std::max(0, static_cast<int>(std::floor(p.y - rho - 0.01)) - 1);
    d.r1 = std::min(height - 1, static_cast<int>(std::floor(p.y + rho + 0.01)) + 1);
    return d;
}

// A squared distance from a point beyond which its disc's value is below
// zero for certain: (core + edge)^2 with a margin far above the rounding of
// the squares, the square root and the value's own arithmetic. Infinite
// (nothing rejected) where the value is not surely negative there: a
// strength that is not positive, an edge that is not positive or values
// that are not finite.
double toonFarSquared(const ToonDisc& d, const QxToonLinePoint& p) {
    const double reach = d.core + d.edge;
    if (!(p.strength > 0.0f) || !(d.edge > 0.0) || !(d.core >= 0.0) ||
        !(reach > 1e-100 && reach < 1e100))
        return HUGE_VAL;
    return reach * reach * (1.0 + 1e-5);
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
                                                const std::array<Qx3DSegment, 4>& areaRays,
                                                int threadCount) {
    std::vector<QxToonLinePoint> merged;
    if (target.right <= target.left || target.bottom <= target.top)
        return merged;
    const int rowLo = target.height - target.bottom;
    const int rowHi = target.height - target.top - 1;
    const int bandCount = (rowHi - rowLo + toonBandRows) / toonBandRows;
    std::vector<QxToonLineBand> bands(static_cast<std::size_t>(bandCount));
    forToonBandRuns(toonThreadCount(threadCount), bandCount, [&](int first, int last) {
        // Each run scans its bands with one set of row buffers and hands
        // the points found to the band.
        QxToonLineBand work;
        for (int b = first; b < last; ++b) {
            QxToonLineBand& found = bands[static_cast<std::size_t>(b)];
            using Points = std::vector<QxToonLinePoint> QxToonLineBand::*;
            const Points parts[] = {&QxToonLineBand::materialCells,
                                    &QxToonLineBand::materialColumns,
                                    &QxToonLineBand::materialRows,
                                    &QxToonLineBand::silhouettes,
                                    &QxToonLineBand::depths,
                                    &QxToonLineBand::normals};
            for (const Points part : parts)
                (work.*part).clear();
            const int begin = rowLo + b * toonBandRows;
            scanToonLineBand(target, settings, identity, areaRays, begin,
                             std::min(rowHi + 1, begin + toonBandRows), work);
            for (const Points part : parts)
                (found.*part).swap(work.*part);
        }
    });

    // Drawing order: material points (cells, then left-right and bottom-top
    // boundaries), silhouettes, depth points, then the normal points that do
    // not share a cell with a depth point; each kind in row order.
    using Points = std::vector<QxToonLinePoint> QxToonLineBand::*;
    const Points kept[] = {&QxToonLineBand::materialCells, &QxToonLineBand::materialColumns,
                           &QxToonLineBand::materialRows, &QxToonLineBand::silhouettes,
                           &QxToonLineBand::depths};
    std::size_t total = 0;
    for (const QxToonLineBand& band : bands) {
        for (const Points points : kept)
            total += (band.*points).size();
        total += band.normals.size();
    }
    merged.reserve(total);
    for (const Points points : kept) {
        for (const QxToonLineBand& band : bands)
            merged.insert(merged.end(), (band.*points).begin(), (band.*points).end());
    }
    ToonDepthCells depthCells(target.left, rowLo, target.right - target.left + 1,
                              rowHi - rowLo + 2);
    for (const QxToonLineBand& band : bands) {
        for (const QxToonLinePoint& p : band.depths)
            depthCells.insert(p);
    }
    depthCells.seal();
    for (const QxToonLineBand& band : bands) {
        for (const QxToonLinePoint& p : band.normals) {
            if (!depthCells.contains(p))
                merged.push_back(p);
        }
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
    // The points' cells, found once for the marking and the block counts.
    std::vector<int> columns(points.size()), rows(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        const int c = static_cast<int>(std::floor(points[k].x));
        const int r = static_cast<int>(std::floor(points[k].y));
        columns[k] = c;
        rows[k] = r;
        if (c >= 0 && c < width && r >= 0 && r < height)
            cell(c, r) = 1;
    }
    std::vector<QxToonLinePoint> kept;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const int c = columns[k], r = rows[k];
        int marked = 0;
        for (int rr = std::max(0, r - 1); rr <= std::min(height - 1, r + 2); ++rr) {
            for (int cc = std::max(0, c - 1); cc <= std::min(width - 1, c + 2); ++cc)
                marked += cell(cc, rr);
        }
        if (marked >= 2)
            kept.push_back(points[k]);
    }
    return kept;
}

void drawToonLinePoints(const QxToonOutlineTarget& target, const QxRenderSettings& s,
                        const std::vector<QxToonLinePoint>& points, int threadCount) {
    const int width = target.width;
    const int height = target.height;
    if (width <= 0 || height <= 0)
        return;
    // Each band of rows draws the points reaching it in their order into a
    // strength and an owner buffer of its own rows, then composites those
    // rows: a pixel keeps the first of its strongest points whatever the
    // thread count.
    const int bandCount = (height + toonBandRows - 1) / toonBandRows;
    // The discs, found once for the bucketing and the drawing (a parallel
    // loop of its own would add a join, which costs more than it saves when
    // other programs share the processors).
    std::vector<ToonDisc> discs(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        discs[i] = toonDiscOf(points[i], s, width, height);
    std::vector<std::size_t> bandStart(static_cast<std::size_t>(bandCount) + 1, 0);
    const auto forEachBandOf = [&](std::size_t i, auto&& visit) {
        const ToonDisc& d = discs[i];
        if (d.r0 > d.r1 || d.c0 > d.c1)
            return;
        for (int b = d.r0 / toonBandRows; b <= d.r1 / toonBandRows; ++b)
            visit(static_cast<std::size_t>(b));
    };
    for (std::size_t i = 0; i < points.size(); ++i)
        forEachBandOf(i, [&](std::size_t b) { ++bandStart[b + 1]; });
    for (std::size_t b = 0; b < static_cast<std::size_t>(bandCount); ++b)
        bandStart[b + 1] += bandStart[b];
    std::vector<int> bandPoints(bandStart.back());
    {
        std::vector<std::size_t> next(bandStart.begin(), bandStart.end() - 1);
        for (std::size_t i = 0; i < points.size(); ++i)
            forEachBandOf(i, [&](std::size_t b) { bandPoints[next[b]++] = static_cast<int>(i); });
    }

    double outline[3], depthColor[3], normalColor[3];
    toonUnpack(s.outlineColor, outline);
    toonUnpack(s.depthLineColor, depthColor);
    toonUnpack(s.normalLineColor, normalColor);
    const int rowLo = height - target.bottom, rowHi = height - target.top - 1;
    const int colLo = target.left, colHi = target.right - 1;

    const std::size_t rowLength = static_cast<std::size_t>(width);
    const std::size_t bandSize = static_cast<std::size_t>(toonBandRows) * rowLength;
    forToonBandRuns(toonThreadCount(threadCount), bandCount, [&](int first, int last) {
        // The band buffers start cleared and are cleared again after each
        // band over the columns its points reached, per row.
        std::vector<float> strength(bandSize, 0.0f);
        std::vector<int> owner(bandSize, -1);
        std::vector<int> touchedLo(static_cast<std::size_t>(toonBandRows), width);
        std::vector<int> touchedHi(static_cast<std::size_t>(toonBandRows), -1);
        for (int b = first; b < last; ++b) {
            const int bandLo = b * toonBandRows;
            const int bandHi = std::min(height, bandLo + toonBandRows) - 1;
            const std::size_t bs = static_cast<std::size_t>(b);
            // Index of (c, r) in the band's buffers.
            const auto local = [&](int c, int r) {
                return static_cast<std::size_t>(r - bandLo) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(c);
            };
            for (std::size_t n = bandStart[bs]; n < bandStart[bs + 1]; ++n) {
                const int i = bandPoints[n];
                const QxToonLinePoint& p = points[static_cast<std::size_t>(i)];
                const ToonDisc& d = discs[static_cast<std::size_t>(i)];
                const double farSquared = toonFarSquared(d, p);
                for (int r = std::max(d.r0, bandLo); r <= std::min(d.r1, bandHi); ++r) {
                    const std::size_t row = static_cast<std::size_t>(r - bandLo);
                    touchedLo[row] = std::min(touchedLo[row], d.c0);
                    touchedHi[row] = std::max(touchedHi[row], d.c1);
                    for (int c = d.c0; c <= d.c1; ++c) {
                        const double dx = p.x - (c + 0.5), dy = p.y - (r + 0.5);
                        if (dx * dx + dy * dy > farSquared)
                            continue;
                        const double delta = std::hypot(dx, dy);
                        const double value = delta < d.core
                                                 ? p.strength
                                                 : (1.0 - (delta - d.core) / d.edge) * p.strength;
                        if (!(value >= 0.0))
                            continue;
                        const std::size_t k = local(c, r);
                        if (owner[k] < 0 || value > strength[k]) {
                            strength[k] = static_cast<float>(value);
                            owner[k] = i;
                        }
                    }
                }
            }
            for (int r = std::max(rowLo, bandLo); r <= std::min(rowHi, bandHi); ++r) {
                const std::size_t row = static_cast<std::size_t>(r - bandLo);
                const int cEnd = std::min(colHi, touchedHi[row]);
                for (int c = std::max(colLo, touchedLo[row]); c <= cEnd; ++c) {
                    const std::size_t k = local(c, r);
                    const double t = strength[k];
                    if (t == 0.0 || owner[k] < 0)
                        continue;
                    const std::size_t pixel =
                        static_cast<std::size_t>(r) * rowLength + static_cast<std::size_t>(c);
                    QxPixelInfo& record = target.records[pixel];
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
                        rgb[ch] =
                            static_cast<std::uint8_t>(std::clamp(std::trunc(value), 0.0, 255.0));
                    }
                    target.image->setPixel(c, r, rgb[0], rgb[1], rgb[2]);
                }
            }
            for (int r = bandLo; r <= bandHi; ++r) {
                const std::size_t row = static_cast<std::size_t>(r - bandLo);
                if (touchedLo[row] <= touchedHi[row]) {
                    const std::size_t k0 = local(touchedLo[row], r),
                                      k1 = local(touchedHi[row], r) + 1;
                    std::fill(strength.begin() + static_cast<std::ptrdiff_t>(k0),
                              strength.begin() + static_cast<std::ptrdiff_t>(k1), 0.0f);
                    std::fill(owner.begin() + static_cast<std::ptrdiff_t>(k0),
                              owner.begin() + static_cast<std::ptrdiff_t>(k1), -1);
                }
                touchedLo[row] = width;
                touchedHi[row] = -1;
            }
        }
    });
}

void runToonOutlinePass(const QxToonOutlineTarget& target, const QxRenderSettings& settings,
                        const QxPixelPassSettings& identity,
                        const std::array<Qx3DSegment, 4>& areaRays, int threadCount) {
    const std::vector<QxToonLinePoint> points = dropIsolatedToonPoints(
        findToonLinePoints(target, settings, identity, areaRays, threadCount), target.width,
        target.height);
    drawToonLinePoints(target, settings, points, threadCount);
}
