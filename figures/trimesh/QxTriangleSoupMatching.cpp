#include "figures/trimesh/QxTriangleSoupMatching.h"

#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"
#include "geometry/QxPointGrid.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int kPartitionBits = 8;
constexpr std::size_t kPartitions = std::size_t{1} << kPartitionBits;
// A side's partition is kept in a byte.
static_assert(kPartitionBits <= 8);
// Triangles per block of the counting and scattering passes.
constexpr std::size_t kBlockTriangles = 8192;
// Cells are this many tolerances wide: a tolerance cube then reaches over a
// cell border for about one side in seven hundred.
constexpr double kCellTolerances = 4096.0;
// Cell borders lie off the multiples of the cell size, so that keys on round
// coordinates sit inside a cell.
constexpr double kCellShift = 0.3819660112501051;
constexpr double kLargestCell = 1e18;

struct Cell {
    std::int64_t x = 0, y = 0, z = 0;
    bool operator==(const Cell&) const = default;
};

// One cell a side's tolerance cube touches, packed for sorting: 32 bits of
// the cell's hash (those below the partition's), then the spanning flag, then
// the side. Cells whose hashes agree in these bits form one run and are told
// apart by their keys, which the pairing recomputes from the triangles.
using Record = std::uint64_t;
constexpr std::uint64_t kSpanning = std::uint64_t{1} << 31; // the side's cube touches several cells
constexpr std::uint64_t kSideMask = kSpanning - 1;

// The 32 bits of a cell's hash that its records keep.
std::uint32_t runHashOf(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash >> (32 - kPartitionBits));
}

Record makeRecord(std::uint32_t runHash, std::size_t side, bool spanning) {
    return static_cast<std::uint64_t>(runHash) << 32 | (spanning ? kSpanning : 0) |
           static_cast<std::uint64_t>(side);
}

std::uint32_t recordHash(Record r) {
    return static_cast<std::uint32_t>(r >> 32);
}

std::uint32_t recordSide(Record r) {
    return static_cast<std::uint32_t>(r & kSideMask);
}

bool recordSpans(Record r) {
    return (r & kSpanning) != 0;
}

// One remainder, no second division: the soup's passes take this per side.
std::size_t nextCorner(std::size_t corner) {
    return corner % 3 == 2 ? corner - 2 : corner + 1;
}

// The open-edge key of side `side`, summed as addTriangle sums it.
template <typename Corners> [[gnu::always_inline]] inline Qx3DPoint sideKey(const Corners& corners, std::size_t side) {
    return corners.corner(side) + corners.corner(nextCorner(side));
}

// The same sum for single-precision corners, both read from the one triangle.
template <> [[gnu::always_inline]] inline Qx3DPoint sideKey(const QxFloatTriangleCorners& corners, std::size_t side) {
    const QxFloatTriangle& t = corners.triangles[side / 3];
    const std::size_t i = side % 3;
    const float* a = t.corner[i];
    const float* b = t.corner[i == 2 ? 0 : i + 1];
    return Qx3DPoint(static_cast<double>(a[0]) + static_cast<double>(b[0]),
                     static_cast<double>(a[1]) + static_cast<double>(b[1]),
                     static_cast<double>(a[2]) + static_cast<double>(b[2]));
}

// Corner k of triangle t, for the passes that read a triangle's corners
// together: the single-precision soup indexes its triangle without dividing.
template <typename Corners>
[[gnu::always_inline]] inline Qx3DPoint triangleCorner(const Corners& corners, std::size_t t,
                                                       std::size_t k) {
    return corners.corner(3 * t + k);
}

template <>
[[gnu::always_inline]] inline Qx3DPoint triangleCorner(const QxFloatTriangleCorners& corners,
                                                       std::size_t t, std::size_t k) {
    const float* p = corners.triangles[t].corner[k];
    return Qx3DPoint(p[0], p[1], p[2]);
}

// A triangle's three corners as plain numbers, each read as a point: an
// array of points (figures, with a virtual destructor) is destroyed corner
// by corner through calls.
struct TriangleCorners {
    double at[3][3];
    Qx3DPoint operator[](std::size_t k) const { return Qx3DPoint(at[k][0], at[k][1], at[k][2]); }
    void set(std::size_t k, const Qx3DPoint& p) {
        at[k][0] = p.x;
        at[k][1] = p.y;
        at[k][2] = p.z;
    }
};

template <typename Corners>
[[gnu::always_inline]] inline TriangleCorners triangleCorners(const Corners& corners, std::size_t t) {
    TriangleCorners out;
    for (std::size_t k = 0; k < 3; ++k) {
        out.set(k, triangleCorner(corners, t, k));
    }
    return out;
}

// The index's cube test (QxPointGrid, QxPointIndex), bounds and NaN alike.
bool insideCube(const Qx3DPoint& e, const Qx3DPoint& p, double d) {
    return e.x >= p.x - d && e.x <= p.x + d && e.y >= p.y - d && e.y <= p.y + d &&
           e.z >= p.z - d && e.z <= p.z + d;
}

bool sameBits(const Qx3DPoint& a, const Qx3DPoint& b) {
    return std::bit_cast<std::uint64_t>(a.x) == std::bit_cast<std::uint64_t>(b.x) &&
           std::bit_cast<std::uint64_t>(a.y) == std::bit_cast<std::uint64_t>(b.y) &&
           std::bit_cast<std::uint64_t>(a.z) == std::bit_cast<std::uint64_t>(b.z);
}

std::uint64_t mix64(std::uint64_t h) {
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

// The coordinates' products are turned apart before they are joined and
// mixed: a plain sum or exclusive or of products would let mirrored cells
// (coordinates that differ in the sign bit only, as the exact keys of a
// symmetric shape do, which a product keeps in its top bit) cancel out and
// collide.
std::uint64_t cellHash(const Cell& c) {
    const std::uint64_t x = static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
    const std::uint64_t y = std::rotl(static_cast<std::uint64_t>(c.y) * 0xC2B2AE3D27D4EB4Full, 21);
    const std::uint64_t z = std::rotl(static_cast<std::uint64_t>(c.z) * 0x165667B19E3779F9ull, 42);
    return mix64(x ^ y ^ z);
}

std::size_t partitionOf(std::uint64_t hash) {
    return static_cast<std::size_t>(hash >> (64 - kPartitionBits));
}

// Keys to cells. With tolerance 0 a cell is one exact key (its bits, -0
// read as +0); otherwise a cube of kCellTolerances tolerances. Monotone per
// axis, so every key in a side's tolerance cube lies in a cell between the
// cells of the cube's corners.
class CellQuantiser {
public:
    explicit CellQuantiser(double tolerance)
        : tolerance_(tolerance), exact_(tolerance == 0.0),
          inverse_(exact_ ? 0.0 : 1.0 / (tolerance * kCellTolerances)), reach_(tolerance * inverse_),
          nearSlack_(reach_ + (2.0 * kNearCellLimit + kCellShift + 4.0) * kInnerCellRounding) {}

    // False for a key that no cell holds (not finite, too far out).
    bool cell(const Qx3DPoint& k, Cell& out) const {
        if (exact_) {
            if (!std::isfinite(k.x) || !std::isfinite(k.y) || !std::isfinite(k.z)) {
                return false;
            }
            out = {std::bit_cast<std::int64_t>(k.x + 0.0), std::bit_cast<std::int64_t>(k.y + 0.0),
                   std::bit_cast<std::int64_t>(k.z + 0.0)};
            return true;
        }
        const double c[3] = {std::floor(k.x * inverse_ + kCellShift),
                             std::floor(k.y * inverse_ + kCellShift),
                             std::floor(k.z * inverse_ + kCellShift)};
        for (double v : c) {
            if (!(std::fabs(v) < kLargestCell)) {
                return false;
            }
        }
        out = {static_cast<std::int64_t>(c[0]), static_cast<std::int64_t>(c[1]),
               static_cast<std::int64_t>(c[2])};
        return true;
    }

    // The cells the tolerance cube around k touches (at most two per axis);
    // false when some are out of reach.
    bool span(const Qx3DPoint& k, Cell& lo, Cell& hi) const {
        if (exact_) {
            if (!cell(k, lo)) {
                return false;
            }
            hi = lo;
            return true;
        }
        const double d = tolerance_;
        if (!cell(Qx3DPoint(k.x - d, k.y - d, k.z - d), lo) ||
            !cell(Qx3DPoint(k.x + d, k.y + d, k.z + d), hi)) {
            return false;
        }
        return hi.x - lo.x <= 1 && hi.y - lo.y <= 1 && hi.z - lo.z <= 1;
    }

    // What span tells of the cube around k, in the form the counting pass
    // wants: 1 with its one cell in `out`, 2 when it touches several, 0 when
    // some are out of reach. The cells are those of span, with the floors
    // taken through integers (exact below kLargestCell). `Key` is a point or
    // plain numbers with the same x, y and z.
    template <typename Key> [[gnu::always_inline]] int cubeCell(const Key& k, Cell& out) const {
        if (exact_) {
            return cell(Qx3DPoint(k.x, k.y, k.z), out) ? 1 : 0;
        }
        if (nearInnerCell(k, out)) {
            return 1;
        }
        const double d = tolerance_;
        const double c[3] = {k.x, k.y, k.z};
        std::int64_t lo[3], hi[3];
        for (int a = 0; a < 3; ++a) {
            const double l = (c[a] - d) * inverse_ + kCellShift;
            const double h = (c[a] + d) * inverse_ + kCellShift;
            // A floor's magnitude stays below kLargestCell exactly when its
            // argument's does: doubles that large are whole numbers.
            if (!(std::fabs(l) < kLargestCell) || !(std::fabs(h) < kLargestCell)) {
                return 0;
            }
            lo[a] = floorToInteger(l);
            hi[a] = floorToInteger(h);
        }
        out = {lo[0], lo[1], lo[2]};
        if (lo[0] == hi[0] && lo[1] == hi[1] && lo[2] == hi[2]) {
            return 1;
        }
        return hi[0] - lo[0] <= 1 && hi[1] - lo[1] <= 1 && hi[2] - lo[2] <= 1 ? 2 : 0;
    }

private:
    // innerCell for keys of fewer than 2^36 cells on every axis (the usual
    // ones), with the three axes in vector lanes: a floor is read off the
    // rounding of v - 0.5 to an integer (v plus 1.5 * 2^52 and back), which
    // is the floor unless v lies within 2^-16 of an integer; the fraction
    // v - r is exact (r an integer next to v), so a fraction inside the
    // slack proves r the floor, and any other r gives a fraction outside
    // [0, 1), refused as innerCell refuses it. Keys farther out take
    // innerCell itself.
    template <typename Key> [[gnu::always_inline]] bool nearInnerCell(const Key& k, Cell& out) const {
#if defined(__SSE2__)
        const __m128d inverse = _mm_set1_pd(inverse_);
        const __m128d shift = _mm_set1_pd(kCellShift);
        const __m128d vxy = _mm_add_pd(_mm_mul_pd(_mm_set_pd(k.y, k.x), inverse), shift);
        const __m128d vz = _mm_add_pd(_mm_mul_pd(_mm_set1_pd(k.z), inverse), shift);
        const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
        const __m128d limit = _mm_set1_pd(kNearCellLimit);
        // Also false for NaN.
        const int near = _mm_movemask_pd(_mm_cmplt_pd(_mm_and_pd(vxy, absMask), limit)) &
                         _mm_movemask_pd(_mm_cmplt_pd(_mm_and_pd(vz, absMask), limit));
        if (near != 3) {
            return innerCell(Qx3DPoint(k.x, k.y, k.z), out);
        }
        const __m128d half = _mm_set1_pd(0.5);
        const __m128d magic = _mm_set1_pd(kRoundingMagic);
        const __m128d txy = _mm_add_pd(_mm_sub_pd(vxy, half), magic);
        const __m128d tz = _mm_add_pd(_mm_sub_pd(vz, half), magic);
        const __m128d fxy = _mm_sub_pd(vxy, _mm_sub_pd(txy, magic));
        const __m128d fz = _mm_sub_pd(vz, _mm_sub_pd(tz, magic));
        const __m128d low = _mm_set1_pd(nearSlack_);
        const __m128d high = _mm_set1_pd(1.0 - nearSlack_);
        const int inside = _mm_movemask_pd(_mm_and_pd(_mm_cmpgt_pd(fxy, low), _mm_cmplt_pd(fxy, high))) &
                           _mm_movemask_pd(_mm_and_pd(_mm_cmpgt_pd(fz, low), _mm_cmplt_pd(fz, high)));
        if (inside != 3) {
            return false;
        }
        const __m128i magicBits = _mm_castpd_si128(magic);
        const __m128i axy = _mm_sub_epi64(_mm_castpd_si128(txy), magicBits);
        const __m128i az = _mm_sub_epi64(_mm_castpd_si128(tz), magicBits);
        out = {_mm_cvtsi128_si64(axy), _mm_cvtsi128_si64(_mm_unpackhi_epi64(axy, axy)),
               _mm_cvtsi128_si64(az)};
        return true;
#else
        return innerCell(Qx3DPoint(k.x, k.y, k.z), out);
#endif
    }

    // The common case of cubeCell, from one floor per axis instead of two:
    // true, with the cell, when the key lies so far inside its cell that
    // both floors cubeCell takes ((c - d) * inverse + shift and (c + d) *
    // inverse + shift) surely fall on the floor of c * inverse + shift. Each
    // of those values is off its exact value by a few roundings of at most
    // 2^-53 times the magnitudes involved, far less than the slack allowed
    // here; a key nearer a border, or out of reach, is left to the full test.
    // Near the origin (the common case) the slack is one bound for all keys.
    bool innerCell(const Qx3DPoint& k, Cell& out) const {
        const double c[3] = {k.x, k.y, k.z};
        std::int64_t at[3];
        for (int a = 0; a < 3; ++a) {
            const double scaled = c[a] * inverse_;
            const double v = scaled + kCellShift;
            const double magnitude = std::fabs(v);
            // Also false for NaN; below 2^52 the fraction is exact.
            if (!(magnitude < kInnerCellLimit)) {
                return false;
            }
            at[a] = floorToInteger(v);
            const double fraction = v - static_cast<double>(at[a]);
            const double slack = magnitude < kNearCellLimit
                                     ? nearSlack_
                                     : reach_ + (std::fabs(scaled) + magnitude + 4.0) * kInnerCellRounding;
            if (!(fraction > slack && fraction < 1.0 - slack)) {
                return false;
            }
        }
        out = {at[0], at[1], at[2]};
        return true;
    }

    static constexpr double kInnerCellLimit = 1e15;
    // 1.5 * 2^52: a double below 2^51 in magnitude plus this is rounded to
    // an integer, which the low bits of the sum hold.
    static constexpr double kRoundingMagic = 6755399441055744.0;
    // 2^-48: 32 roundings of the magnitudes at hand.
    static constexpr double kInnerCellRounding = 1.0 / 281474976710656.0;
    // Values below this (2^36 cells) take nearSlack_, the largest slack any
    // of them would be given (|scaled| is below it plus the shift).
    static constexpr double kNearCellLimit = 68719476736.0;

    static std::int64_t floorToInteger(double v) {
        const auto i = static_cast<std::int64_t>(v);
        return static_cast<double>(i) > v ? i - 1 : i;
    }

    double tolerance_;
    bool exact_;
    double inverse_;
    // The tolerance in cells.
    double reach_;
    // innerCell's slack for values below kNearCellLimit.
    double nearSlack_;
};

template <typename Visit> void forEachCell(const Cell& lo, const Cell& hi, Visit visit) {
    for (std::int64_t x = lo.x; x <= hi.x; ++x) {
        for (std::int64_t y = lo.y; y <= hi.y; ++y) {
            for (std::int64_t z = lo.z; z <= hi.z; ++z) {
                visit(Cell{x, y, z});
            }
        }
    }
}

// The mark of a side whose tolerance cube touches several cells in the
// pairing's `ordered` list (any nonzero value there means ordered).
constexpr std::uint8_t kSpanningSide = 2;

// The records of one hash within a partition, in side order: the first
// two sides, how many records (counted up to 3) and whether any side's cube
// touches several cells.
struct Run {
    std::uint32_t hash;
    std::uint32_t side0;
    std::uint32_t side1;
    std::uint8_t size;
    bool spanning;
};

// Partitions of up to this many records, or twice the average, whichever is
// more, are grouped side by side; larger ones, which only crowded keys make,
// are grouped afterwards one at a time.
constexpr std::size_t kGroupedRecords = std::size_t{1} << 16;

// A table and runs for grouping one partition at a time. The table is
// zeroed once: a grouping takes entries above `used` as its own and then
// adds its runs to `used`, so that what earlier groupings left reads as empty.
struct GroupScratch {
    QxUninitialisedVector<std::uint32_t> tables;
    QxUninitialisedVector<Run> runs;
    std::uint32_t used = 0;
};

// The scratch sets of a grouping pass: a task leases a free one and gives it
// back when done, so that there are about as many sets as threads at work
// whichever threads take the partitions. A set is made when none is free.
class GroupScratchPool {
public:
    GroupScratchPool(std::size_t tableSlots, std::size_t runs) : tableSlots_(tableSlots), runs_(runs) {}

    class Lease {
    public:
        explicit Lease(GroupScratchPool& pool) : pool_(pool), set_(pool.take()) {}
        ~Lease() { pool_.giveBack(std::move(set_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        GroupScratch* operator->() const { return set_.get(); }

    private:
        GroupScratchPool& pool_;
        std::unique_ptr<GroupScratch> set_;
    };

private:
    std::unique_ptr<GroupScratch> take() {
        {
            const std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                std::unique_ptr<GroupScratch> set = std::move(free_.back());
                free_.pop_back();
                return set;
            }
            // Room for every set made, so that giving one back cannot fail.
            free_.reserve(++made_);
        }
        auto set = std::make_unique<GroupScratch>(
            GroupScratch{QxUninitialisedVector<std::uint32_t>(tableSlots_), QxUninitialisedVector<Run>(runs_)});
        std::fill(set->tables.begin(), set->tables.end(), 0u);
        return set;
    }

    void giveBack(std::unique_ptr<GroupScratch> set) noexcept {
        const std::lock_guard lock(mutex_);
        if (set)
            free_.push_back(std::move(set));
    }

    std::size_t tableSlots_;
    std::size_t runs_;
    std::size_t made_ = 0;
    std::mutex mutex_;
    std::vector<std::unique_ptr<GroupScratch>> free_;
};

// The runs of a partition's records (in side order), in the order of their
// first record: one pass through an open-addressing table of run numbers
// (`table`, at least twice the records' count in slots, a power of two)
// instead of a sort. Entries up to `used` are empty; run r is entered as
// used + r + 1. used plus the count returned must not pass UINT32_MAX.
std::size_t groupRuns(const Record* records, std::size_t size, std::uint32_t* table,
                      std::size_t tableSize, std::uint32_t used, Run* runs) {
    const std::size_t mask = tableSize - 1;
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const Record r = records[i];
        const std::uint32_t hash = recordHash(r);
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t at = table[slot];
            if (at <= used) {
                runs[count] = {hash, recordSide(r), 0, 1, recordSpans(r)};
                table[slot] = used + ++count;
                break;
            }
            Run& run = runs[at - used - 1];
            if (run.hash == hash) {
                if (run.size == 1) {
                    run.side1 = recordSide(r);
                }
                run.size = static_cast<std::uint8_t>(std::min(run.size + 1, 3));
                run.spanning = run.spanning || recordSpans(r);
                break;
            }
        }
    }
    return count;
}

template <typename Corners>
bool refusedByAddTriangle(const Corners& corners, std::size_t t, double tolerance) {
    const Qx3DPoint v0 = triangleCorner(corners, t, 0);
    const Qx3DPoint v1 = triangleCorner(corners, t, 1);
    const Qx3DPoint v2 = triangleCorner(corners, t, 2);
    return v0.equals(v1, tolerance) || v2.equals(v0, tolerance) || v2.equals(v1, tolerance);
}

// A side's key as three numbers: a point carries a table pointer.
struct PlainKey {
    double x, y, z;
};

// What scatterInOneSweep tells.
enum class SweepScatter { done, outgrown, outOfReach };

// The counting pass and the scatter in one sweep, for one thread: each side's
// records go straight to its partition's share of `records`, a share sized
// for an even spread of the sides with an eighth more and a few records to
// spare, so that the sides' hashes need no list of their own. Partition p
// then holds records [begin[p], end[p]), in side order. `outgrown` when some
// partition would take more than its share (crowded keys, or a poor spread:
// the counting pass then sizes them), `outOfReach` when a key lies out of the
// cells' reach. Sides whose cubes touch several cells are marked as there.
template <typename Corners>
SweepScatter scatterInOneSweep(const Corners& soup, const CellQuantiser& cubes,
                               const std::vector<std::uint8_t>& accepted, std::vector<std::uint8_t>& ordered,
                               QxUninitialisedVector<Record>& records, std::vector<std::size_t>& begin,
                               std::vector<std::size_t>& end) {
    const std::size_t n = soup.triangleCount();
    const std::size_t share = 3 * n / kPartitions + 3 * n / (8 * kPartitions) + 64;
    records.resize(share * kPartitions);
    Record* const at = records.data();
    const std::uint8_t* const isAccepted = accepted.data();
    std::uint8_t* const marks = ordered.data();
    std::size_t fill[kPartitions] = {};
    for (std::size_t t = 0; t < n; ++t) {
        if (isAccepted[t] == 0) {
            continue;
        }
        const TriangleCorners corner = triangleCorners(soup, t);
#pragma GCC unroll 3
        for (std::size_t i = 0; i < 3; ++i) {
            const std::size_t s = 3 * t + i;
            const double* const a = corner.at[i];
            const double* const b = corner.at[i == 2 ? 0 : i + 1];
            // The sum of the two corners as points, in plain numbers.
            const PlainKey key{a[0] + b[0], a[1] + b[1], a[2] + b[2]};
            Cell one;
            const int cells = cubes.cubeCell(key, one);
            if (cells == 1) {
                const std::uint64_t hash = cellHash(one);
                const std::size_t partition = partitionOf(hash);
                if (fill[partition] == share) [[unlikely]] {
                    return SweepScatter::outgrown;
                }
                at[partition * share + fill[partition]++] = makeRecord(runHashOf(hash), s, false);
                continue;
            }
            Cell lo, hi;
            if (cells == 0 || !cubes.span(Qx3DPoint(key.x, key.y, key.z), lo, hi)) {
                return SweepScatter::outOfReach;
            }
            marks[s] = kSpanningSide;
            bool full = false;
            forEachCell(lo, hi, [&](const Cell& c) {
                const std::uint64_t hash = cellHash(c);
                const std::size_t partition = partitionOf(hash);
                if (fill[partition] == share) {
                    full = true;
                    return;
                }
                at[partition * share + fill[partition]++] = makeRecord(runHashOf(hash), s, true);
            });
            if (full) {
                return SweepScatter::outgrown;
            }
        }
    }
    for (std::size_t p = 0; p < kPartitions; ++p) {
        begin[p] = p * share;
        end[p] = p * share + fill[p];
    }
    return SweepScatter::done;
}

// Decides, in parallel, which sides are matched as pairs and which must be
// looked up in order. `candidate[s]` becomes the earlier side whose edge s
// would find first (-1 for none), `ordered[s]` 0 for a side settled here
// (nonzero otherwise).
// A side stays ordered when any key it could find, or any side that could
// find its key, is not settled as one of a pair: within a cell, a lookup
// only ever sees that cell's keys. False (nothing settled) when a key lies
// out of the cells' reach.
template <typename Corners>
bool pairSides(const Corners& triangles, double tolerance,
               const std::vector<std::uint8_t>& accepted, QxTriangleSoupMatch::List& candidate,
               std::vector<std::uint8_t>& ordered, bool oneThread) {
    const std::size_t n = triangles.triangleCount();
    const std::size_t blocks = (n + kBlockTriangles - 1) / kBlockTriangles;
    const auto blockCount = static_cast<std::ptrdiff_t>(blocks);
    const CellQuantiser quantiser(tolerance);
    // Partition p's records are [partitionStart[p], partitionEnd[p]).
    std::vector<std::size_t> partitionStart(kPartitions, 0);
    std::vector<std::size_t> partitionEnd(kPartitions, 0);
    QxUninitialisedVector<Record> records;
    const SweepScatter swept =
        oneThread ? scatterInOneSweep(triangles, quantiser, accepted, ordered, records, partitionStart, partitionEnd)
                  : SweepScatter::outgrown;
    if (swept == SweepScatter::outOfReach) {
        return false;
    }
    if (swept == SweepScatter::outgrown) {
        records = {};
        // Every buffer is sized here: nothing is allocated in the parallel loops.
        std::vector<std::uint32_t> offsets(blocks * kPartitions, 0);
        std::vector<std::uint8_t> blockFailed(blocks, 0);
        // The counting pass keeps the part of each side's cell hash that the
        // scatter wants (its partition, and the bits its record keeps), which
        // the scatter then reads instead of computing the key and its cell once
        // more: five bytes a side rather than the whole hash's eight. A side
        // whose cube touches several cells is marked kSpanningSide in `ordered`
        // (still ordered) and its cells are visited again.
        QxUninitialisedVector<std::uint32_t> sideRunHash(3 * n);
        QxUninitialisedVector<std::uint8_t> sidePartition(3 * n);

        QxParallelFor::each(blockCount, true, [&](std::ptrdiff_t b) {
            std::uint32_t* counts = offsets.data() + static_cast<std::size_t>(b) * kPartitions;
            const std::size_t end = std::min(n, (static_cast<std::size_t>(b) + 1) * kBlockTriangles);
            // Held here, not read through the captures: the byte stores below
            // could otherwise alias them, and every side would read them again.
            const CellQuantiser cubes = quantiser;
            const Corners soup = triangles;
            const std::uint8_t* const isAccepted = accepted.data();
            std::uint32_t* const runHashes = sideRunHash.data();
            std::uint8_t* const partitions = sidePartition.data();
            for (std::size_t t = static_cast<std::size_t>(b) * kBlockTriangles; t < end; ++t) {
                if (isAccepted[t] == 0) {
                    continue;
                }
                const TriangleCorners corner = triangleCorners(soup, t);
                for (std::size_t i = 0; i < 3; ++i) {
                    const std::size_t s = 3 * t + i;
                    // sideKey's sum, of the corners read once per triangle.
                    const Qx3DPoint key = corner[i] + corner[(i + 1) % 3];
                    Cell one;
                    const int cells = cubes.cubeCell(key, one);
                    if (cells == 1) {
                        const std::uint64_t hash = cellHash(one);
                        const std::size_t partition = partitionOf(hash);
                        runHashes[s] = runHashOf(hash);
                        partitions[s] = static_cast<std::uint8_t>(partition);
                        ++counts[partition];
                        continue;
                    }
                    Cell lo, hi;
                    if (cells == 0 || !cubes.span(key, lo, hi)) {
                        blockFailed[static_cast<std::size_t>(b)] = 1;
                        continue;
                    }
                    ordered[s] = kSpanningSide;
                    forEachCell(lo, hi, [&](const Cell& c) { ++counts[partitionOf(cellHash(c))]; });
                }
            }
        });
        if (std::find(blockFailed.begin(), blockFailed.end(), 1) != blockFailed.end()) {
            return false;
        }

        // Partition p holds the records of block 0, then block 1, ...
        std::size_t total = 0;
        for (std::size_t p = 0; p < kPartitions; ++p) {
            partitionStart[p] = total;
            for (std::size_t b = 0; b < blocks; ++b) {
                const std::uint32_t count = offsets[b * kPartitions + p];
                offsets[b * kPartitions + p] = static_cast<std::uint32_t>(total);
                total += count;
            }
            partitionEnd[p] = total;
        }
        if (total > std::numeric_limits<std::uint32_t>::max()) {
            return false;
        }
        // Left unset: the scatter writes every record, in parallel.
        records.resize(total);

        QxParallelFor::each(blockCount, true, [&](std::ptrdiff_t b) {
            std::uint32_t* cursor = offsets.data() + static_cast<std::size_t>(b) * kPartitions;
            const std::size_t end = std::min(n, (static_cast<std::size_t>(b) + 1) * kBlockTriangles);
            for (std::size_t t = static_cast<std::size_t>(b) * kBlockTriangles; t < end; ++t) {
                if (accepted[t] == 0) {
                    continue;
                }
                for (std::size_t s = 3 * t; s < 3 * t + 3; ++s) {
                    if (ordered[s] != kSpanningSide) {
                        records[cursor[sidePartition[s]]++] = makeRecord(sideRunHash[s], s, false);
                        continue;
                    }
                    Cell lo, hi;
                    quantiser.span(sideKey(triangles, s), lo, hi);
                    forEachCell(lo, hi, [&](const Cell& c) {
                        const std::uint64_t hash = cellHash(c);
                        records[cursor[partitionOf(hash)]++] = makeRecord(runHashOf(hash), s, true);
                    });
                }
            }
        });
    }

    // Runs of one or two sides whose cubes stay in their cell are settled; in
    // a run of two, the later side finds the earlier one's edge when its cube
    // holds the key (nothing else lies in it). The pair is checked below, in
    // side order.
    // The run and the lists' starts are taken by value: the byte stores
    // could alias them through references.
    std::uint8_t* const marks = ordered.data();
    std::int32_t* const candidates = candidate.data();
    auto settle = [marks, candidates](const Run run) {
        if (run.spanning || run.size > 2) {
            return;
        }
        if (run.size == 1) {
            marks[run.side0] = 0;
        } else if (run.side0 / 3 != run.side1 / 3) {
            marks[run.side0] = 0;
            marks[run.side1] = 0;
            candidates[run.side1] = static_cast<std::int32_t>(run.side0);
        }
    };
    std::size_t largest = 0;
    std::size_t total = 0;
    for (std::size_t p = 0; p < kPartitions; ++p) {
        largest = std::max(largest, partitionEnd[p] - partitionStart[p]);
        total += partitionEnd[p] - partitionStart[p];
    }
    auto tableSlots = [](std::size_t records) {
        return std::bit_ceil(std::max<std::size_t>(2 * records, 16));
    };
    // Partitions of up to `grouped` records, each with a scratch set of the
    // pool (about one a thread at work).
    const std::size_t grouped = std::min(largest, std::max(kGroupedRecords, 2 * total / kPartitions));
    auto groupPartition = [&](std::size_t p, std::uint32_t* table, std::uint32_t& used, Run* partitionRuns) {
        const std::size_t begin = partitionStart[p];
        const std::size_t size = partitionEnd[p] - begin;
        // Every table's groupings together hold no more runs than records.
        const std::size_t count =
            groupRuns(records.data() + begin, size, table, tableSlots(size), used, partitionRuns);
        used += static_cast<std::uint32_t>(count);
        // The runs' sides lie scattered over the soup: the marks a few runs
        // ahead are fetched while these are set.
        constexpr std::size_t ahead = 16;
        for (std::size_t r = 0; r < count; ++r) {
            if (r + ahead < count) {
                const Run& next = partitionRuns[r + ahead];
                __builtin_prefetch(marks + next.side0, 1);
                __builtin_prefetch(marks + next.side1, 1);
                __builtin_prefetch(candidates + next.side1, 1);
            }
            settle(partitionRuns[r]);
        }
    };
    {
        GroupScratchPool pool(tableSlots(grouped), grouped);
        QxParallelFor::each(static_cast<std::ptrdiff_t>(kPartitions), true, [&](std::ptrdiff_t p) {
            const auto i = static_cast<std::size_t>(p);
            if (partitionEnd[i] - partitionStart[i] <= grouped) {
                const GroupScratchPool::Lease scratch(pool);
                groupPartition(i, scratch->tables.data(), scratch->used, scratch->runs.data());
            }
        });
    }
    if (largest > grouped) {
        QxUninitialisedVector<std::uint32_t> tables(tableSlots(largest));
        std::fill(tables.begin(), tables.end(), 0u);
        std::uint32_t used = 0;
        QxUninitialisedVector<Run> runs(largest);
        for (std::size_t p = 0; p < kPartitions; ++p) {
            if (partitionEnd[p] - partitionStart[p] > grouped) {
                groupPartition(p, tables.data(), used, runs.data());
            }
        }
    }

    // The pairs' keys, read in side order: the two sides of a pair mostly lie
    // near each other in the soup, while the runs above visit it at random.
    // Each side is the later one of at most one pair, and the earlier one of
    // a pair is never a later one.
    // By blocks of triangles, so that the loop over a block's sides is plain
    // code and a later side's key is read from its triangle without dividing.
    QxParallelFor::each(blockCount, true, [&](std::ptrdiff_t b) {
        const std::size_t end = std::min(n, (static_cast<std::size_t>(b) + 1) * kBlockTriangles);
        for (std::size_t t = static_cast<std::size_t>(b) * kBlockTriangles; t < end; ++t) {
            for (std::size_t i = 0; i < 3; ++i) {
                const std::size_t s = 3 * t + i;
                const std::int32_t earlierSide = candidate[s];
                if (earlierSide < 0) {
                    continue;
                }
                const Qx3DPoint earlier = sideKey(triangles, static_cast<std::size_t>(earlierSide));
                const Qx3DPoint later = triangleCorner(triangles, t, i) +
                                        triangleCorner(triangles, t, i == 2 ? 0 : i + 1);
                // The later side's cube lies in its one cell: a key inside it lies
                // in that cell too, so only a miss needs the cells compared.
                if (insideCube(earlier, later, tolerance)) {
                    continue;
                }
                Cell a, c;
                quantiser.cell(earlier, a);
                quantiser.cell(later, c);
                if (!(a == c)) {
                    // Equal hash bits of different cells: left to the ordered lookup.
                    ordered[s] = 1;
                    ordered[static_cast<std::size_t>(earlierSide)] = 1;
                }
                candidate[s] = -1;
            }
        }
    });
    return true;
}

[[gnu::always_inline]] inline void widenBox(QxEdgeKeyBox& box, const Qx3DPoint& p) {
    const double c[3] = {p.x, p.y, p.z};
    for (int a = 0; a < 3; ++a) {
        box.max[a] = std::max(box.max[a], c[a]);
        box.min[a] = std::min(box.min[a], c[a]);
    }
}

// `list` becomes `size` copies of -1, written on all threads.
void fillUnset(QxTriangleSoupMatch::List& list, std::size_t size) {
    list.resize(size);
    std::int32_t* const at = list.data();
    const auto count = static_cast<std::ptrdiff_t>(size);
    QxParallelFor::each(count, count >= QxParallelWork::kCheapItems, [&](std::ptrdiff_t i) {
        at[i] = -1;
    });
}

// `fillSides`: the triangle, side and corner lists become -1 throughout;
// else they are only sized, for a pass that writes every entry.
void resetMatch(std::size_t n, const QxEdgeKeyBox& start, QxTriangleSoupMatch& out, bool fillSides = true) {
    const std::size_t sides = 3 * n;
    if (fillSides) {
        fillUnset(out.triangleFace, n);
        fillUnset(out.sideEdge, sides);
        fillUnset(out.cornerVertex, sides);
    } else {
        out.triangleFace.resize(n);
        out.sideEdge.resize(sides);
        out.cornerVertex.resize(sides);
    }
    out.edgeSide.clear();
    out.vertexCorner.clear();
    out.faceCount = 0;
    out.keyBox = start;
    out.orderedSides = 0;
    out.fansKnown = false;
    out.mixedFanRecords.clear();
    // A closed surface has one and a half edges and half a vertex per
    // triangle, an open one more (about half an edge and half a vertex per
    // border side): room for one border side in eight triangles, so that
    // such a surface never grows the lists (a copy and a fresh block); loose
    // triangles grow them further. Room never written costs no page.
    out.edgeSide.reserve(n + n / 2 + n / 16);
    out.vertexCorner.reserve(n / 2 + n / 16);
}

// Whether every edge's key, the sum of its records' positions, is bit for
// bit its side's own key (a difference in the sign of a zero also sends the
// soup down the ordered path, which gives the same result).
template <typename Corners>
bool keysAreOwn(const Corners& triangles, const QxTriangleSoupMatch& out) {
    const auto edges = static_cast<std::ptrdiff_t>(out.edgeSide.size());
    auto position = [&](std::size_t corner) {
        const auto vertex = static_cast<std::size_t>(out.cornerVertex[corner]);
        return triangles.corner(static_cast<std::size_t>(out.vertexCorner[vertex]));
    };
    std::atomic<bool> differs = false;
    QxParallelFor::each(edges, static_cast<std::size_t>(edges) >= kTriangleSoupParallelMinimum, [&](std::ptrdiff_t e) {
        const auto side = static_cast<std::size_t>(out.edgeSide[static_cast<std::size_t>(e)]);
        const Qx3DPoint key = position(side) + position(nextCorner(side));
        const Qx3DPoint own = sideKey(triangles, side);
        if (!sameBits(key, own))
            differs.store(true, std::memory_order_relaxed);
    });
    return !differs.load(std::memory_order_relaxed);
}

// addTriangle's steps on numbers instead of records, every side looked up
// in order in a point grid of its own that answers as the open-edge index
// would: it holds the open edges under the sums of their records' positions
// and orders them along the same axis, the one the index's extents (every
// key entered so far) give.
template <typename Corners>
void resolveInOrder(const Corners& triangles, double tolerance,
                    const std::vector<std::uint8_t>& accepted, QxTriangleSoupMatch& out) {
    const std::size_t n = triangles.triangleCount();
    auto position = [&](std::int32_t vertex) {
        return triangles.corner(
            static_cast<std::size_t>(out.vertexCorner[static_cast<std::size_t>(vertex)]));
    };
    QxPointGrid grid;
    for (std::size_t t = 0; t < n; ++t) {
        if (accepted[t] == 0) {
            continue;
        }
        out.triangleFace[t] = out.faceCount++;
        const std::size_t base = 3 * t;
        std::int32_t corner[3] = {-1, -1, -1};
        std::int32_t edge[3] = {-1, -1, -1};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::size_t s = base + i;
            const std::size_t next = base + (i + 1) % 3;
            out.sharedSide[s] = -1;
            ++out.orderedSides;
            grid.widen(out.keyBox.max, out.keyBox.min);
            const QxPointGrid::Id hitId = grid.findFirstWithin(sideKey(triangles, s), tolerance);
            if (hitId == QxPointGrid::none) {
                continue;
            }
            // Only the first hit counts, and only when it runs the other way.
            const auto hitSide = static_cast<std::size_t>(grid.value(hitId));
            const std::int32_t vertexA = out.cornerVertex[hitSide];
            if (!position(vertexA).equals(triangles.corner(next), tolerance)) {
                continue;
            }
            // A later shared side overrides an earlier one's corner.
            corner[(i + 1) % 3] = vertexA;
            corner[i] = out.cornerVertex[nextCorner(hitSide)];
            edge[i] = out.sideEdge[hitSide];
            out.sharedSide[s] = static_cast<std::int32_t>(hitSide);
            grid.erase(hitId);
        }
        for (std::size_t i = 0; i < 3; ++i) {
            if (corner[i] < 0) {
                corner[i] = static_cast<std::int32_t>(out.vertexCorner.size());
                out.vertexCorner.push_back(static_cast<std::int32_t>(base + i));
            }
            out.cornerVertex[base + i] = corner[i];
        }
        for (std::size_t i = 0; i < 3; ++i) {
            const std::size_t s = base + i;
            if (edge[i] < 0) {
                edge[i] = static_cast<std::int32_t>(out.edgeSide.size());
                out.edgeSide.push_back(static_cast<std::int32_t>(s));
                const Qx3DPoint key = position(corner[i]) + position(corner[(i + 1) % 3]);
                widenBox(out.keyBox, key);
                grid.insert(key, static_cast<QxPointIndexValue>(s));
            }
            out.sideEdge[s] = edge[i];
        }
    }
}

// Per block of triangles of the numbering: the faces, records and edges
// before it, and the box of the own keys of its edges.
struct NumberingBlock {
    std::size_t faces = 0;
    std::size_t vertices = 0;
    std::size_t edges = 0;
    QxEdgeKeyBox box;
};

constexpr std::size_t kNumberingTriangles = 8192;

// Turns the blocks' counts (block[b + 1] for block b) into the counts before
// each block and writes every accepted triangle's face, each maker corner's
// record and each unshared side's edge, block by block.
void writeBlockNumbers(const std::vector<std::uint8_t>& accepted,
                       const QxUninitialisedVector<std::int32_t>& maker,
                       std::vector<NumberingBlock>& block, bool parallel, QxTriangleSoupMatch& out) {
    const std::size_t n = accepted.size();
    const std::size_t blocks = block.size() - 1;
    const auto blockCount = static_cast<std::ptrdiff_t>(blocks);
    for (std::size_t b = 0; b < blocks; ++b) {
        block[b + 1].faces += block[b].faces;
        block[b + 1].vertices += block[b].vertices;
        block[b + 1].edges += block[b].edges;
    }
    out.faceCount = static_cast<std::int32_t>(block[blocks].faces);
    out.vertexCorner.resize(block[blocks].vertices);
    out.edgeSide.resize(block[blocks].edges);
    auto isMaker = [&](std::size_t c) { return maker[c] == static_cast<std::int32_t>(c); };
    QxParallelFor::each(blockCount, parallel, [&](std::ptrdiff_t b) {
        const std::size_t first = static_cast<std::size_t>(b) * kNumberingTriangles;
        const std::size_t last = std::min(n, first + kNumberingTriangles);
        std::size_t face = block[static_cast<std::size_t>(b)].faces;
        std::size_t vertex = block[static_cast<std::size_t>(b)].vertices;
        std::size_t edge = block[static_cast<std::size_t>(b)].edges;
        for (std::size_t t = first; t < last; ++t) {
            if (accepted[t] == 0) {
                continue;
            }
            out.triangleFace[t] = static_cast<std::int32_t>(face++);
            for (std::size_t c = 3 * t; c < 3 * t + 3; ++c) {
                if (isMaker(c)) {
                    out.cornerVertex[c] = static_cast<std::int32_t>(vertex);
                    out.vertexCorner[vertex++] = static_cast<std::int32_t>(c);
                }
                if (out.sharedSide[c] < 0) {
                    out.sideEdge[c] = static_cast<std::int32_t>(edge);
                    out.edgeSide[edge++] = static_cast<std::int32_t>(c);
                }
            }
        }
    });
}

// The first hit of an ordered side's key in the grid, which first takes in
// the key box of every edge before the side; -1 for none. `hitId` names it.
std::int32_t firstOrderedHit(QxPointGrid& grid, const QxEdgeKeyBox& box, const Qx3DPoint& key,
                             double tolerance, QxPointGrid::Id& hitId) {
    grid.widen(box.max, box.min);
    hitId = grid.findFirstWithin(key, tolerance);
    return hitId == QxPointGrid::none ? -1 : static_cast<std::int32_t>(grid.value(hitId));
}

// resolveInOrder's result for a soup with settled sides. Settled sides take
// their candidate from out.sharedSide; ordered sides go through a point grid
// that holds exactly the open edges an ordered lookup can reach. The one
// pass that must go in order only decides which sides share an edge and
// whose position each corner's record takes (its maker, the corner that made
// it); faces, records and edges are then numbered on all threads, and the key
// box is widened in order only as far as an ordered lookup needs it.
//
// An edge is entered under the sum of its records' positions, which differs
// from its side's own key when a corner took an earlier record within the
// tolerance: the pairing assumed the side's own key, so the pass then gives
// up (false). The pass goes on under the own keys and checks them all at the
// end, on all threads (keysAreOwn): the records' positions lie scattered over
// the soup, the own key in the triangle at hand.
template <typename Corners>
bool resolveSettled(const Corners& triangles, double tolerance,
                    const std::vector<std::uint8_t>& accepted,
                    const std::vector<std::uint8_t>& ordered, QxTriangleSoupMatch& out) {
    const std::size_t n = triangles.triangleCount();
    const std::size_t sides = 3 * n;
    const bool parallel = n >= kTriangleSoupParallelMinimum;
    QxUninitialisedVector<std::int32_t> maker(sides);
    auto makesEdge = [&](std::size_t s) { return accepted[s / 3] != 0 && out.sharedSide[s] < 0; };
    QxPointGrid grid;
    // Sides before this one have widened out.keyBox.
    std::size_t boxed = 0;
    for (std::size_t t = 0; t < n; ++t) {
        const std::size_t base = 3 * t;
        if (accepted[t] == 0) {
            maker[base] = maker[base + 1] = maker[base + 2] = -1;
            continue;
        }
        std::int32_t link[3] = {-1, -1, -1};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::size_t s = base + i;
            std::int32_t hit = out.sharedSide[s];
            out.sharedSide[s] = -1;
            QxPointGrid::Id hitId = QxPointGrid::none;
            if (ordered[s] != 0) {
                ++out.orderedSides;
                for (; boxed < base; ++boxed) {
                    if (makesEdge(boxed)) {
                        widenBox(out.keyBox, sideKey(triangles, boxed));
                    }
                }
                hit = firstOrderedHit(grid, out.keyBox, sideKey(triangles, s), tolerance, hitId);
            }
            if (hit < 0) {
                continue;
            }
            // Only the first hit counts, and only when it runs the other way.
            const auto hitSide = static_cast<std::size_t>(hit);
            const std::int32_t a = maker[hitSide];
            if (!triangles.corner(static_cast<std::size_t>(a))
                     .equals(triangles.corner(base + (i + 1) % 3), tolerance)) {
                continue;
            }
            // A later shared side overrides an earlier one's corner.
            link[(i + 1) % 3] = a;
            link[i] = maker[nextCorner(hitSide)];
            out.sharedSide[s] = hit;
            if (hitId != QxPointGrid::none) {
                grid.erase(hitId);
            }
        }
        for (std::size_t i = 0; i < 3; ++i) {
            maker[base + i] = link[i] < 0 ? static_cast<std::int32_t>(base + i) : link[i];
        }
        for (std::size_t s = base; s < base + 3; ++s) {
            if (ordered[s] != 0 && out.sharedSide[s] < 0) {
                grid.insert(sideKey(triangles, s), static_cast<QxPointIndexValue>(s));
            }
        }
    }

    // Faces, records (a corner that is its own maker) and edges (a side that
    // shares none) are numbered in order: counted and boxed by blocks, then
    // written; the other corners and sides then take their maker's record
    // and their hit's edge. The blocks' key boxes join in block order, so a
    // zero's sign comes from the side one pass in order would take.
    const std::size_t blocks = (n + kNumberingTriangles - 1) / kNumberingTriangles;
    const auto blockCount = static_cast<std::ptrdiff_t>(blocks);
    std::vector<NumberingBlock> block(blocks + 1);
    auto isMaker = [&](std::size_t c) { return maker[c] == static_cast<std::int32_t>(c); };
    QxParallelFor::each(blockCount, parallel, [&](std::ptrdiff_t b) {
        const std::size_t first = static_cast<std::size_t>(b) * kNumberingTriangles;
        const std::size_t last = std::min(n, first + kNumberingTriangles);
        NumberingBlock& own = block[static_cast<std::size_t>(b) + 1];
        for (std::size_t t = first; t < last; ++t) {
            if (accepted[t] == 0) {
                continue;
            }
            ++own.faces;
            for (std::size_t c = 3 * t; c < 3 * t + 3; ++c) {
                own.vertices += isMaker(c) ? 1 : 0;
                if (out.sharedSide[c] < 0) {
                    ++own.edges;
                    if (c >= boxed) {
                        widenBox(own.box, sideKey(triangles, c));
                    }
                }
            }
        }
    });
    for (std::size_t b = 0; b < blocks; ++b) {
        const NumberingBlock& next = block[b + 1];
        for (int a = 0; a < 3; ++a) {
            out.keyBox.max[a] = std::max(out.keyBox.max[a], next.box.max[a]);
            out.keyBox.min[a] = std::min(out.keyBox.min[a], next.box.min[a]);
        }
    }
    writeBlockNumbers(accepted, maker, block, parallel, out);
    // Whether some corner's record lies elsewhere than the corner, bit for
    // bit: when none does, every edge's key is its side's own.
    std::atomic<bool> moved = false;
    const auto sideCount = static_cast<std::ptrdiff_t>(sides);
    QxParallelFor::each(sideCount, parallel, [&](std::ptrdiff_t c) {
        const auto i = static_cast<std::size_t>(c);
        const std::int32_t shared = out.sharedSide[i];
        if (shared >= 0) {
            out.sideEdge[i] = out.sideEdge[static_cast<std::size_t>(shared)];
        }
        const std::int32_t m = maker[i];
        if (m >= 0 && m != c) {
            out.cornerVertex[i] = out.cornerVertex[static_cast<std::size_t>(m)];
            if (!sameBits(triangles.corner(static_cast<std::size_t>(m)), triangles.corner(i)))
                moved.store(true, std::memory_order_relaxed);
        }
    });
    return !moved.load(std::memory_order_relaxed) || keysAreOwn(triangles, out);
}

// resolveSettled's result in one sweep of the soup, for one thread: each
// triangle is decided as there and numbered at once (its face, the records
// its own corners make and the edges its unshared sides make), the other
// corners and sides taking their maker's record and their hit's edge, which
// earlier triangles numbered already. The key box takes in each edge's own
// key as it is made, so an ordered lookup sees every edge before it, as in
// resolveSettled. False as there.
template <typename Corners>
bool resolveSettledInOneSweep(const Corners& triangles, double tolerance,
                              const std::vector<std::uint8_t>& accepted,
                              const std::vector<std::uint8_t>& ordered, QxTriangleSoupMatch& out) {
    const std::size_t n = triangles.triangleCount();
    QxPointGrid grid;
    bool moved = false;
    // The records a corner was given in place of another.
    std::vector<std::int32_t> mixed;
    // out.keyBox, kept here as the sweep widens it (a lookup takes a copy).
    QxEdgeKeyBox keyBox = out.keyBox;
    // The record and edge lists are written by number: sized to what they
    // hold room for, grown when full, cut to their counts at the end.
    std::size_t vertices = 0;
    std::size_t edges = 0;
    out.vertexCorner.resize(out.vertexCorner.capacity());
    out.edgeSide.resize(out.edgeSide.capacity());
    // A record's position: its maker corner's.
    auto position = [&](std::int32_t record) {
        return triangles.corner(static_cast<std::size_t>(out.vertexCorner[static_cast<std::size_t>(record)]));
    };
    auto append = [](QxTriangleSoupMatch::List& list, std::size_t& count, std::int32_t value) {
        if (count == list.size()) [[unlikely]] {
            list.resize(std::max<std::size_t>(16, 2 * list.size()));
        }
        list[count++] = value;
    };
    for (std::size_t t = 0; t < n; ++t) {
        const std::size_t base = 3 * t;
        if (accepted[t] == 0) {
            out.triangleFace[t] = -1;
            for (std::size_t c = base; c < base + 3; ++c) {
                out.cornerVertex[c] = -1;
                out.sideEdge[c] = -1;
            }
            continue;
        }
        const TriangleCorners own = triangleCorners(triangles, t);
        // While no corner has taken a record lying elsewhere, bit for bit,
        // every record lies at each corner that names it: a hit's two
        // positions are read off the hit side's own triangle, not through
        // its records' makers.
        const bool recordsAtCorners = !moved;
        std::int32_t link[3] = {-1, -1, -1};
        // The linked records' positions, while recordsAtCorners.
        TriangleCorners linked{};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::size_t s = base + i;
            std::int32_t hit = out.sharedSide[s];
            out.sharedSide[s] = -1;
            QxPointGrid::Id hitId = QxPointGrid::none;
            if (ordered[s] != 0) {
                ++out.orderedSides;
                const QxEdgeKeyBox seen = keyBox;
                hit = firstOrderedHit(grid, seen, own[i] + own[(i + 1) % 3], tolerance, hitId);
            }
            if (hit < 0) {
                continue;
            }
            // Only the first hit counts, and only when it runs the other way.
            const auto hitSide = static_cast<std::size_t>(hit);
            const std::size_t hitNext = nextCorner(hitSide);
            const std::int32_t a = out.cornerVertex[hitSide];
            Qx3DPoint atA, atB;
            if (recordsAtCorners) {
                const std::size_t hitTriangle = hitSide / 3;
                atA = triangleCorner(triangles, hitTriangle, hitSide - 3 * hitTriangle);
                atB = triangleCorner(triangles, hitTriangle, hitNext - 3 * hitTriangle);
            } else {
                atA = position(a);
            }
            if (!atA.equals(own[(i + 1) % 3], tolerance)) {
                continue;
            }
            // A later shared side overrides an earlier one's corner.
            const std::int32_t b = out.cornerVertex[hitNext];
            for (const auto& [corner, record] : {std::pair{(i + 1) % 3, a}, std::pair{i, b}}) {
                if (link[corner] >= 0 && link[corner] != record) {
                    mixed.push_back(link[corner]);
                    mixed.push_back(record);
                }
                link[corner] = record;
            }
            linked.set((i + 1) % 3, atA);
            linked.set(i, atB);
            out.sharedSide[s] = hit;
            if (hitId != QxPointGrid::none) {
                grid.erase(hitId);
            }
        }
        out.triangleFace[t] = out.faceCount++;
        for (std::size_t i = 0; i < 3; ++i) {
            const std::size_t c = base + i;
            if (link[i] < 0) {
                out.cornerVertex[c] = static_cast<std::int32_t>(vertices);
                append(out.vertexCorner, vertices, static_cast<std::int32_t>(c));
            } else {
                out.cornerVertex[c] = link[i];
                moved = moved || !sameBits(linked[i], own[i]);
            }
        }
        for (std::size_t i = 0; i < 3; ++i) {
            const std::size_t s = base + i;
            const std::int32_t shared = out.sharedSide[s];
            if (shared >= 0) {
                out.sideEdge[s] = out.sideEdge[static_cast<std::size_t>(shared)];
                continue;
            }
            out.sideEdge[s] = static_cast<std::int32_t>(edges);
            append(out.edgeSide, edges, static_cast<std::int32_t>(s));
            const Qx3DPoint key = own[i] + own[(i + 1) % 3];
            widenBox(keyBox, key);
            if (ordered[s] != 0) {
                grid.insert(key, static_cast<QxPointIndexValue>(s));
            }
        }
    }
    out.vertexCorner.resize(vertices);
    out.edgeSide.resize(edges);
    out.keyBox = keyBox;
    // Elsewhere both faces of a shared edge give its corners the edge's
    // ends' records: a fan of several records has such a corner wherever
    // two of them meet.
    out.mixedFanRecords = std::move(mixed);
    std::sort(out.mixedFanRecords.begin(), out.mixedFanRecords.end());
    out.mixedFanRecords.erase(std::unique(out.mixedFanRecords.begin(), out.mixedFanRecords.end()),
                              out.mixedFanRecords.end());
    out.fansKnown = true;
    return !moved || keysAreOwn(triangles, out);
}

// Numbers faces, records and edges as resolveSettled does, from the corners'
// links (`maker`: the corner itself for a record's maker, else an earlier
// corner of the same record; -1 for a refused triangle), which become the
// makers. Sides below -1 share nothing and end as -1.
void numberRecords(const std::vector<std::uint8_t>& accepted,
                   QxUninitialisedVector<std::int32_t>& maker, QxTriangleSoupMatch& out) {
    const std::size_t n = accepted.size();
    const std::size_t sides = 3 * n;
    const std::size_t blocks = (n + kNumberingTriangles - 1) / kNumberingTriangles;
    const auto blockCount = static_cast<std::ptrdiff_t>(blocks);
    std::vector<NumberingBlock> block(blocks + 1);
    // A link within its block is followed there (the earlier corner already
    // names its maker, or a corner of an earlier block); the links into
    // earlier blocks follow.
    QxParallelFor::each(blockCount, true, [&](std::ptrdiff_t b) {
        const std::size_t first = static_cast<std::size_t>(b) * kNumberingTriangles;
        const std::size_t last = std::min(n, first + kNumberingTriangles);
        const auto firstCorner = static_cast<std::int32_t>(3 * first);
        NumberingBlock& own = block[static_cast<std::size_t>(b) + 1];
        for (std::size_t t = first; t < last; ++t) {
            if (accepted[t] == 0) {
                continue;
            }
            ++own.faces;
            for (std::size_t c = 3 * t; c < 3 * t + 3; ++c) {
                const std::int32_t link = maker[c];
                if (link == static_cast<std::int32_t>(c)) {
                    ++own.vertices;
                } else if (link >= firstCorner) {
                    maker[c] = maker[static_cast<std::size_t>(link)];
                }
                own.edges += out.sharedSide[c] < 0 ? 1 : 0;
            }
        }
    });
    // A link into an earlier block is followed to its record's maker, the
    // corner that links to itself, on all threads: every link names an
    // earlier corner, and a corner's entry holds either its link or that
    // maker, so a chain read while other threads shorten it ends there too.
    QxParallelFor::each(blockCount - 1, true, [&](std::ptrdiff_t before) {
        const std::ptrdiff_t b = before + 1;
        const auto firstCorner = static_cast<std::int32_t>(3 * static_cast<std::size_t>(b) * kNumberingTriangles);
        const std::size_t end = std::min(sides, 3 * (static_cast<std::size_t>(b) + 1) * kNumberingTriangles);
        auto entry = [&](std::size_t c) { return std::atomic_ref<std::int32_t>(maker[c]); };
        for (std::size_t c = static_cast<std::size_t>(firstCorner); c < end; ++c) {
            const std::int32_t link = entry(c).load(std::memory_order_relaxed);
            if (link < 0 || link >= firstCorner) {
                continue;
            }
            std::int32_t root = link;
            for (std::int32_t next; (next = entry(static_cast<std::size_t>(root)).load(std::memory_order_relaxed)) != root;) {
                root = next;
            }
            entry(c).store(root, std::memory_order_relaxed);
        }
    });
    writeBlockNumbers(accepted, maker, block, true, out);
    const auto sideCount = static_cast<std::ptrdiff_t>(sides);
    QxParallelFor::each(sideCount, true, [&](std::ptrdiff_t c) {
        const auto i = static_cast<std::size_t>(c);
        const std::int32_t shared = out.sharedSide[i];
        if (shared >= 0) {
            out.sideEdge[i] = out.sideEdge[static_cast<std::size_t>(shared)];
        } else if (shared < -1) {
            out.sharedSide[i] = -1;
        }
        const std::int32_t m = maker[i];
        if (m >= 0 && m != c) {
            out.cornerVertex[i] = out.cornerVertex[static_cast<std::size_t>(m)];
        }
    });
}

// The speculative resolve's unit of key boxes: the own keys of the edges
// its triangles make, those looked up in order left out.
constexpr std::size_t kBoxTriangles = 16;

template <typename Corners>
bool ownCornerMatches(const Corners& triangles, std::size_t hit, std::size_t corner, double tolerance) {
    return triangles.corner(hit).equals(triangles.corner(corner), tolerance);
}

// The sides of triangle `base / 3` decided as resolveSettled decides them,
// a hit side's record taken to lie at the hit corner itself: `parent` gets
// each corner's link (the hit's corner, or the corner itself). A rejected
// candidate c is kept as -2 - c, so that the sides can be given back.
// Returns whether a linked corner lies elsewhere than its link, bit for bit.
template <typename Corners>
bool linkTriangle(const Corners& triangles, double tolerance, std::size_t base,
                  const std::int32_t* hits, QxTriangleSoupMatch::List& shared,
                  QxUninitialisedVector<std::int32_t>& parent, QxEdgeKeyBox* box) {
    const std::size_t t = base / 3;
    const TriangleCorners own = triangleCorners(triangles, t);
    std::int32_t link[3] = {-1, -1, -1};
    TriangleCorners linked{};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t s = base + i;
        const std::int32_t hit = hits[i];
        if (hit < 0) {
            continue;
        }
        const auto hitSide = static_cast<std::size_t>(hit);
        const Qx3DPoint at = triangles.corner(hitSide);
        if (!at.equals(own[(i + 1) % 3], tolerance)) {
            shared[s] = -2 - hit;
            continue;
        }
        // A later shared side overrides an earlier one's corner.
        link[(i + 1) % 3] = hit;
        linked.set((i + 1) % 3, at);
        link[i] = static_cast<std::int32_t>(nextCorner(hitSide));
        linked.set(i, triangles.corner(nextCorner(hitSide)));
        shared[s] = hit;
    }
    bool moved = false;
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t c = base + k;
        parent[c] = link[k] < 0 ? static_cast<std::int32_t>(c) : link[k];
        moved = moved || (link[k] >= 0 && !sameBits(linked[k], own[k]));
    }
    if (box != nullptr) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (shared[base + i] < 0) {
                widenBox(*box, own[i] + own[(i + 1) % 3]);
            }
        }
    }
    return moved;
}

template <typename Corners>
void widenByOwnEdges(QxEdgeKeyBox& box, const Corners& triangles, std::size_t base,
                     const QxTriangleSoupMatch::List& shared) {
    for (std::size_t s = base; s < base + 3; ++s) {
        if (shared[s] < 0) {
            widenBox(box, sideKey(triangles, s));
        }
    }
}

// resolveSettled's result on all threads, for a soup whose corners all take
// records at their own positions, bit for bit (a welded STL file's shared
// corners). Every corner then links to the corner of the side it shares,
// which lies where the record it would take lies, so each side is decided
// from its own triangle; only triangles with an ordered side go in order
// (through the point grid, with the key box every edge before them gives).
// The records are the roots of the links. False, with the soup's sides
// given back as they came, when some linked corner lies elsewhere than its
// link: resolveSettled then decides. One thread takes
// resolveSettledInOneSweep instead, which links and numbers in one pass.
template <typename Corners>
bool resolveOwnCorners(const Corners& triangles, double tolerance,
                       const std::vector<std::uint8_t>& accepted,
                       const std::vector<std::uint8_t>& ordered, QxTriangleSoupMatch& out) {
    const std::size_t n = triangles.triangleCount();
    const std::size_t sides = 3 * n;
    QxTriangleSoupMatch::List& shared = out.sharedSide;
    QxUninitialisedVector<std::int32_t> maker(sides);
    auto hasOrdered = [&](std::size_t t) {
        return (ordered[3 * t] | ordered[3 * t + 1] | ordered[3 * t + 2]) != 0;
    };
    const std::size_t boxes = (n + kBoxTriangles - 1) / kBoxTriangles;
    std::vector<QxEdgeKeyBox> box(boxes);
    const std::size_t blocks = (n + kNumberingTriangles - 1) / kNumberingTriangles;
    const auto blockCount = static_cast<std::ptrdiff_t>(blocks);
    // The triangles without an ordered side, each on its own.
    std::atomic<bool> movedOnTeam = false;
    QxParallelFor::each(blockCount, true, [&](std::ptrdiff_t b) {
        const std::size_t first = static_cast<std::size_t>(b) * kNumberingTriangles;
        const std::size_t last = std::min(n, first + kNumberingTriangles);
        bool movedHere = false;
        for (std::size_t t = first; t < last; ++t) {
            const std::size_t base = 3 * t;
            if (accepted[t] == 0) {
                maker[base] = maker[base + 1] = maker[base + 2] = -1;
                continue;
            }
            if (hasOrdered(t)) {
                continue;
            }
            const std::int32_t hits[3] = {shared[base], shared[base + 1], shared[base + 2]};
            movedHere = linkTriangle(triangles, tolerance, base, hits, shared, maker, &box[t / kBoxTriangles]) || movedHere;
        }
        if (movedHere)
            movedOnTeam.store(true, std::memory_order_relaxed);
    });
    int moved = movedOnTeam.load(std::memory_order_relaxed) ? 1 : 0;

    // The triangles with an ordered side, in order. Before one looks up, the
    // key box has taken in every edge before it, in side order: whole boxes
    // of triangles, the triangles of a box begun, and the ordered triangles
    // as they are decided.
    const std::int64_t orderedBefore = out.orderedSides;
    QxEdgeKeyBox keyBox = out.keyBox;
    std::size_t boxedTriangles = 0;
    auto boxUpTo = [&](std::size_t end) {
        while (boxedTriangles < end) {
            const std::size_t b = boxedTriangles / kBoxTriangles;
            if (boxedTriangles % kBoxTriangles == 0 && (b + 1) * kBoxTriangles <= end) {
                for (int a = 0; a < 3; ++a) {
                    keyBox.max[a] = std::max(keyBox.max[a], box[b].max[a]);
                    keyBox.min[a] = std::min(keyBox.min[a], box[b].min[a]);
                }
                boxedTriangles += kBoxTriangles;
                continue;
            }
            if (accepted[boxedTriangles] != 0) {
                widenByOwnEdges(keyBox, triangles, 3 * boxedTriangles, shared);
            }
            ++boxedTriangles;
        }
    };
    QxPointGrid grid;
    for (std::size_t t = 0; t < n; ++t) {
        if (accepted[t] == 0 || !hasOrdered(t)) {
            continue;
        }
        const std::size_t base = 3 * t;
        std::int32_t hits[3] = {-1, -1, -1};
        QxPointGrid::Id hitIds[3] = {QxPointGrid::none, QxPointGrid::none, QxPointGrid::none};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::size_t s = base + i;
            hits[i] = shared[s];
            shared[s] = -1;
            if (ordered[s] == 0) {
                continue;
            }
            ++out.orderedSides;
            boxUpTo(t);
            grid.widen(keyBox.max, keyBox.min);
            hitIds[i] = grid.findFirstWithin(sideKey(triangles, s), tolerance);
            hits[i] = hitIds[i] == QxPointGrid::none ? -1 : static_cast<std::int32_t>(grid.value(hitIds[i]));
            // A side that shares this hit's edge takes it out of the grid
            // before the next side looks.
            if (hits[i] >= 0 &&
                ownCornerMatches(triangles, static_cast<std::size_t>(hits[i]), base + (i + 1) % 3, tolerance)) {
                grid.erase(hitIds[i]);
            }
        }
        moved |= linkTriangle(triangles, tolerance, base, hits, shared, maker, nullptr) ? 1 : 0;
        for (std::size_t s = base; s < base + 3; ++s) {
            if (ordered[s] != 0 && shared[s] < 0) {
                grid.insert(sideKey(triangles, s), static_cast<QxPointIndexValue>(s));
            }
        }
        boxUpTo(t);
        widenByOwnEdges(keyBox, triangles, base, shared);
        boxedTriangles = t + 1;
    }
    if (moved != 0) {
        const auto sideCount = static_cast<std::ptrdiff_t>(sides);
        QxParallelFor::each(sideCount, true, [&](std::ptrdiff_t s) {
            const std::int32_t v = shared[static_cast<std::size_t>(s)];
            if (v <= -2) {
                shared[static_cast<std::size_t>(s)] = -2 - v;
            }
        });
        out.orderedSides = orderedBefore;
        return false;
    }
    boxUpTo(n);
    out.keyBox = keyBox;
    numberRecords(accepted, maker, out);
    return true;
}

template <typename Corners>
void matchSoupCorners(const Corners& triangles, double tolerance, const QxEdgeKeyBox& start,
                      QxTriangleSoupMatch& out) {
    const std::size_t n = triangles.triangleCount();
    const auto count = static_cast<std::ptrdiff_t>(n);
    // One thread decides and numbers in one sweep, which writes every side
    // and corner; the other passes want them -1 first.
    const bool oneSweep = QxParallelTeam::size() <= 1;
    resetMatch(n, start, out, false);
    fillUnset(out.sharedSide, 3 * n);

    std::vector<std::uint8_t> accepted(n, 0);
    QxParallelFor::each(count, n >= kTriangleSoupParallelMinimum, [&](std::ptrdiff_t t) {
        accepted[static_cast<std::size_t>(t)] =
            refusedByAddTriangle(triangles, static_cast<std::size_t>(t), tolerance) ? 0 : 1;
    });
    // sharedSide holds each settled side's candidate until the ordered pass.
    std::vector<std::uint8_t> ordered;
    bool allOrdered = true;
    if (n >= kTriangleSoupParallelMinimum && tolerance >= 0.0) {
        ordered.assign(3 * n, 1);
        allOrdered = !pairSides(triangles, tolerance, accepted, out.sharedSide, ordered, oneSweep);
    }
    if (allOrdered || !oneSweep) {
        fillUnset(out.triangleFace, n);
        fillUnset(out.sideEdge, 3 * n);
        fillUnset(out.cornerVertex, 3 * n);
    }
    if (allOrdered) {
        resolveInOrder(triangles, tolerance, accepted, out);
    } else if (!(!oneSweep ? resolveOwnCorners(triangles, tolerance, accepted, ordered, out) ||
                                 resolveSettled(triangles, tolerance, accepted, ordered, out)
                           : resolveSettledInOneSweep(triangles, tolerance, accepted, ordered, out))) {
        resetMatch(n, start, out);
        fillUnset(out.sharedSide, 3 * n);
        resolveInOrder(triangles, tolerance, accepted, out);
    }
}

} // namespace

void matchTriangleSoup(std::span<const Qx3DTriangle> triangles, double tolerance,
                       const QxEdgeKeyBox& start, QxTriangleSoupMatch& out) {
    matchSoupCorners(QxTriangleListCorners{triangles}, tolerance, start, out);
}

void matchTriangleSoup(const QxTriangleListCorners& corners, double tolerance,
                       const QxEdgeKeyBox& start, QxTriangleSoupMatch& out) {
    matchSoupCorners(corners, tolerance, start, out);
}

void matchTriangleSoup(const QxFloatTriangleCorners& corners, double tolerance,
                       const QxEdgeKeyBox& start, QxTriangleSoupMatch& out) {
    matchSoupCorners(corners, tolerance, start, out);
}

void matchTriangleSoup(const QxIndexedCorners& corners, double tolerance,
                       const QxEdgeKeyBox& start, QxTriangleSoupMatch& out) {
    matchSoupCorners(corners, tolerance, start, out);
}
