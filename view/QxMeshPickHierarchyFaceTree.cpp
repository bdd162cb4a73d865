#include "view/QxMeshPickHierarchyFaceTree.h"

#include "geometry/QxCpuFeatures.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"
#include "view/QxMortonKeySort.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <optional>

// Named around the anonymous one: the folder is built in unity batches.
namespace qx_pick_face_tree {

constexpr double infinity = std::numeric_limits<double>::infinity();

struct Box {
    double lo[3] = {infinity, infinity, infinity};
    double hi[3] = {-infinity, -infinity, -infinity};

    void addCorners(const double* c, int corners) {
        for (int k = 0; k < corners; ++k) {
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], c[3 * k + a]);
                hi[a] = std::max(hi[a], c[3 * k + a]);
            }
        }
    }
    void add(const Box& b) {
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], b.lo[a]);
            hi[a] = std::max(hi[a], b.hi[a]);
        }
    }
};

namespace {

constexpr int width = QxMeshPickFaceTree::width;
// Faces of a leaf at most: a node over at most eight times as many holds them
// all as leaves of two (one of one when their count is odd).
constexpr std::int32_t leafFaceLimit = 2;
// Subtrees at least this large are built as tasks of their own.
constexpr std::int32_t taskItems = 1 << 13;
// Fixed pieces of a pass that sums or bounds over many items.
constexpr int reductionPieces = 64;
// Bits per axis of the Morton codes, and per pass of their radix sort.
constexpr int codeBits = 10;
constexpr int radixBits = 10;
// The code of a face left out (above every real code, so it sorts last).
constexpr std::uint64_t leftOut = std::uint64_t{1} << (3 * codeBits);
constexpr float floatInfinity = std::numeric_limits<float>::infinity();
// A refit may raise the summed areas (relative to the root's) by this factor
// before the tree is built anew.
constexpr double refitSlack = 1.5;

// Threads for a pass over n items: one per 2^17 items, so that an input of a
// few hundred thousand items keeps the team small (on a busy machine every
// thread of a team may hold up its barrier).
int teamFor(std::int64_t n) {
    const std::int64_t wanted = n >> 17;
    return wanted < 2 ? 1
                      : static_cast<int>(std::min<std::int64_t>(wanted, QxParallelTeam::size()));
}

// Half the surface area of a box.
double areaOf(const Box& b) {
    const double dx = b.hi[0] - b.lo[0];
    const double dy = b.hi[1] - b.lo[1];
    const double dz = b.hi[2] - b.lo[2];
    return dx * dy + dy * dz + dz * dx;
}

void clearChild(QxMeshPickFaceTree::Node& node, int c) {
    for (int a = 0; a < 3; ++a) {
        node.lo[a][c] = floatInfinity;
        node.hi[a][c] = -floatInfinity;
    }
    node.child[c] = 0;
    node.count[c] = -1;
}

// The mask of a node's children whose face count is above (or equal to)
// value: one test of the eight counts rather than a branch per child.
int lanesWhere(const QxMeshPickFaceTree::Node& node, std::int32_t value, bool above) {
    const __m128i v = _mm_set1_epi32(value);
    const auto* counts = reinterpret_cast<const __m128i*>(node.count);
    const auto test = [&](__m128i c) {
        return _mm_movemask_ps(
            _mm_castsi128_ps(above ? _mm_cmpgt_epi32(c, v) : _mm_cmpeq_epi32(c, v)));
    };
    return test(_mm_load_si128(counts)) | (test(_mm_load_si128(counts + 1)) << 4);
}

// Spreads the low ten bits of v to every third bit.
std::uint32_t spreadBits(std::uint32_t v) {
    v &= 0x3FFu;
    v = (v | (v << 16)) & 0x030000FFu;
    v = (v | (v << 8)) & 0x0300F00Fu;
    v = (v | (v << 4)) & 0x030C30C3u;
    v = (v | (v << 2)) & 0x09249249u;
    return v;
}

// The Morton code of twice a face's box centre within the centres' box; one
// scale on every axis (a cube around the centres), so that a thin axis is not
// split as often as the long ones.
struct Coder {
    double origin[3];
    double scale = 0.0;

    explicit Coder(const Box& centres) {
        constexpr double cells = static_cast<double>(1 << codeBits);
        double extent = 0.0;
        for (int a = 0; a < 3; ++a) {
            origin[a] = centres.lo[a];
            extent = std::max(extent, centres.hi[a] - centres.lo[a]);
        }
        scale = extent > 0.0 ? cells / extent : 0.0;
        if (!std::isfinite(scale)) {
            scale = 0.0;
        }
    }
    std::uint64_t code(const double centre[3]) const {
        constexpr double last = static_cast<double>((1 << codeBits) - 1);
        std::uint32_t c = 0;
        for (int a = 0; a < 3; ++a) {
            // NaN and rounding beyond either end go to the end cells.
            const double v = (centre[a] - origin[a]) * scale;
            const auto cell = static_cast<std::uint32_t>(v > 0.0 ? std::min(v, last) : 0.0);
            c |= spreadBits(cell) << a;
        }
        return c;
    }
};

// Emits the tree's shape over the sorted keys of the kept faces: a range is
// split where the highest bit in which its codes differ changes (at its
// middle when every code is equal, or below maxDepth splits); a node's range
// is split into eight children where it can be (see build), a child of one
// or two faces is a leaf, and a node over at most sixteen faces holds them as
// leaves of two. Boxes come later.
class Emitter {
public:
    using Node = QxMeshPickFaceTree::Node;

    // parallel: large subtrees are built as tasks.
    Emitter(const std::uint64_t* keys, Node* nodes, std::int32_t capacity, int maxDepth,
            bool parallel)
        : keys(keys), nodes(nodes), capacity(capacity), maxDepth(maxDepth), parallel(parallel) {}

    std::int32_t nodeCount() const { return std::min(used.load(), capacity); }
    bool overflowed() const { return used.load() > capacity; }

    void build(std::int32_t node, std::int32_t begin, std::int32_t end, int depth) {
        // The children's ranges in order, with the splits above each.
        std::int32_t bounds[width + 1];
        int depths[width];
        std::fill_n(bounds, width + 1, end);
        bounds[0] = begin;
        std::fill_n(depths, width, depth);
        int parts = 1;
        if (end - begin <= width * leafFaceLimit) {
            // Leaves of two faces, the last one of one when the count is odd.
            const int leaves = (end - begin + 1) / 2;
            for (parts = 0; parts < leaves; ++parts) {
                bounds[parts] = begin + 2 * parts;
            }
            bounds[parts] = end;
        } else {
            // Up to eight children. A range of more than eight leaves'
            // faces is split first, the one whose codes differ in the
            // highest bit (the widest cell), of those the larger; then one of
            // three or four faces (two leaves instead of a node). A range of
            // five to sixteen stays a node.
            while (parts < width) {
                int chosen = -1;
                std::int64_t rank = 0;
                for (int c = 0; c < parts; ++c) {
                    const std::int32_t size = bounds[c + 1] - bounds[c];
                    std::int64_t r = size == 3 || size == 4 ? 1 : 0;
                    if (size > width * leafFaceLimit) {
                        const std::uint64_t differ =
                            (keys[bounds[c]] ^ keys[bounds[c + 1] - 1]) >> 32;
                        r = (static_cast<std::int64_t>(std::bit_width(differ)) + 1) << 32 | size;
                    }
                    if (r > rank) {
                        rank = r;
                        chosen = c;
                    }
                }
                if (chosen < 0) {
                    break;
                }
                for (int c = parts; c > chosen; --c) {
                    bounds[c + 1] = bounds[c];
                    depths[c] = depths[c - 1];
                }
                bounds[chosen + 1] = split(bounds[chosen], bounds[chosen + 2], depths[chosen]);
                ++depths[chosen];
                depths[chosen + 1] = depths[chosen];
                ++parts;
            }
        }
        Node& target = nodes[node];
        std::optional<QxParallelFor::TaskGroup> tasks;
        for (int c = 0; c < width; ++c) {
            if (c >= parts) {
                clearChild(target, c);
                continue;
            }
            const std::int32_t b = bounds[c];
            const std::int32_t e = bounds[c + 1];
            if (e - b <= leafFaceLimit) {
                target.child[c] = b;
                target.count[c] = e - b;
                continue;
            }
            const std::int32_t child = used.fetch_add(1);
            target.count[c] = 0;
            if (child >= capacity) {
                // Out of room: the caller builds again with room for all.
                target.child[c] = 0;
                continue;
            }
            target.child[c] = child;
            const int below = depths[c];
            if (parallel && e - b >= taskItems && end - begin - (e - b) >= taskItems) {
                if (!tasks)
                    tasks.emplace();
                tasks->run([this, child, b, e, below] { build(child, b, e, below); });
            } else {
                build(child, b, e, below);
            }
        }
        if (tasks)
            tasks->wait();
    }

private:
    // The first key of the right half. Codes are sorted, so the keys whose
    // code has the highest differing bit set form the right half.
    std::int32_t split(std::int32_t begin, std::int32_t end, int depth) const {
        const std::uint64_t first = keys[begin] >> 32;
        const std::uint64_t last = keys[end - 1] >> 32;
        if (first == last || depth >= maxDepth) {
            return begin + (end - begin) / 2;
        }
        int bit = 31;
        while (((first ^ last) >> bit) == 0) {
            --bit;
        }
        const std::uint64_t prefix = last >> bit;
        return static_cast<std::int32_t>(
            std::lower_bound(keys + begin, keys + end, (prefix << bit) << 32) - keys);
    }

    const std::uint64_t* keys;
    Node* nodes;
    std::int32_t capacity;
    int maxDepth;
    bool parallel;
    std::atomic<std::int32_t> used{1};
};

// The cost a refit compares: summed areas over the root's; 0 for a root
// without area, NaN (never refitted) when a box reaches infinity.
double costOf(double summedAreas, const Box& root) {
    const double rootArea = areaOf(root);
    if (!std::isfinite(summedAreas) || !std::isfinite(rootArea)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return rootArea > 0.0 ? summedAreas / rootArea : 0.0;
}

// The corners of a face into c (x, y, z of each); false when one is missing
// or not finite.
bool copyCorners(const QxTriangleMesh::Face* face, double* c) {
    bool finite = true;
    for (int k = 0; k < 3; ++k) {
        const Qx3DPoint* p = QxTriangleMesh::getFaceCorner(face, k);
        if (p == nullptr) {
            c[3 * k] = c[3 * k + 1] = c[3 * k + 2] = std::numeric_limits<double>::quiet_NaN();
            finite = false;
            continue;
        }
        c[3 * k] = p->x;
        c[3 * k + 1] = p->y;
        c[3 * k + 2] = p->z;
        finite = finite && std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z);
    }
    return finite;
}

// Twice the centre of a face's float box (as the tree keeps it); false for a
// face left out. NaN (a box from -infinity to infinity beyond the float
// range) counts as 0.
bool centreOf(const double* corners, float centre[3]) {
    Box b;
    b.addCorners(corners, 3);
    for (int a = 0; a < 3; ++a) {
        if (!std::isfinite(b.lo[a]) || !std::isfinite(b.hi[a])) {
            return false;
        }
        const float v = floatAtOrBelow(b.lo[a]) + floatAtOrAbove(b.hi[a]);
        centre[a] = v == v ? v : 0.0f;
    }
    return true;
}

} // namespace

namespace {

// nextFloatUp and nextFloatDown on four floats.
__m128 nextFloatsUp(__m128 f) {
    const __m128i bits = _mm_castps_si128(_mm_add_ps(f, _mm_setzero_ps()));
    return _mm_castsi128_ps(_mm_sub_epi32(_mm_add_epi32(bits, _mm_set1_epi32(1)),
                                          _mm_slli_epi32(_mm_srli_epi32(bits, 31), 1)));
}

__m128 nextFloatsDown(__m128 f) {
    const __m128 sign = _mm_set1_ps(-0.0f);
    return _mm_xor_ps(nextFloatsUp(_mm_xor_ps(f, sign)), sign);
}

// v[0] and v[1], loaded one by one: the caller has just stored them so, and
// a load of both would wait for the stores (the empty statement keeps the
// compiler from joining the loads).
__m128d pairOf(const double* v) {
    __m128d first = _mm_load_sd(v);
    __asm__("" : "+x"(first));
    return _mm_loadh_pd(first, v + 1);
}

// Two doubles each from a and b as four floats.
__m128 toFloats(__m128d a, __m128d b) {
    return _mm_movelh_ps(_mm_cvtpd_ps(a), _mm_cvtpd_ps(b));
}

} // namespace

FloatBoxTest::FloatBoxTest(const double origin[3], const double direction[3], double grow,
                           double tMin, double tMax)
    : tMaxSeen(tMax) {
    // Beyond these the float parameters could overflow, underflow or lose
    // the relative precision the margins allow for. The axes go side by side
    // (x, y in one pair, z and a tame filler in the other).
    constexpr double limit = 1e30;
    const __m128d o[2] = {pairOf(origin), _mm_set_pd(0.0, origin[2])};
    const __m128d dir[2] = {pairOf(direction), _mm_set_pd(1.0, direction[2])};
    const __m128d zero = _mm_setzero_pd();
    const __m128d magnitude = _mm_set1_pd(-0.0);
    const __m128d big = _mm_set1_pd(limit);
    __m128d inv[2];
    int tameAxes = 0;
    for (int h = 0; h < 2; ++h) {
        // 1 / direction, 0 for a zero direction; a zero, infinite or NaN
        // reciprocal is parallel, its inverse +infinity.
        const __m128d d = _mm_and_pd(_mm_div_pd(_mm_set1_pd(1.0), dir[h]),
                                     _mm_cmpneq_pd(dir[h], zero));
        const __m128d parallel =
            _mm_or_pd(_mm_cmpeq_pd(d, zero), _mm_cmpneq_pd(_mm_sub_pd(d, d), zero));
        inv[h] = _mm_or_pd(_mm_and_pd(parallel, _mm_set1_pd(infinity)),
                           _mm_andnot_pd(parallel, d));
        const __m128d size = _mm_andnot_pd(magnitude, inv[h]);
        const __m128d ok = _mm_and_pd(
            _mm_cmple_pd(_mm_andnot_pd(magnitude, o[h]), big),
            _mm_or_pd(parallel, _mm_and_pd(_mm_cmple_pd(size, big),
                                           _mm_cmpge_pd(size, _mm_set1_pd(1.0 / limit)))));
        tameAxes |= _mm_movemask_pd(ok) << (2 * h);
    }
    tame_ = tMax <= limit && tMin >= -limit && grow <= limit && tameAxes == 15;
    if (!tame_) {
        return;
    }
    tMinFloat = floatAtOrBelow(tMin);
    tMaxFloat = floatAtOrAbove(tMax);
    // A low plane moved down by the slack is measured from the origin moved
    // up by it and rounded up, a high plane moved up from the origin moved
    // down and rounded down: the low plane's parameter comes out lower and
    // the high one's higher whichever way the ray runs. One float step beyond
    // the nearest float covers the rounding of the double sum as well.
    const __m128d g = _mm_set1_pd(grow);
    const __m128 up = nextFloatsUp(toFloats(_mm_add_pd(o[0], g), _mm_add_pd(o[1], g)));
    const __m128 down = nextFloatsDown(toFloats(_mm_sub_pd(o[0], g), _mm_sub_pd(o[1], g)));
    const __m128 inverses = toFloats(inv[0], inv[1]);
    // A tame inverse is +infinity or at least 1e-30 in size: its float has
    // the double's sign.
    const __m128 negative = _mm_cmplt_ps(inverses, _mm_setzero_ps());
    _mm_storeu_ps(inverse, inverses);
    _mm_storeu_ps(nearOrigin, _mm_or_ps(_mm_and_ps(negative, down), _mm_andnot_ps(negative, up)));
    _mm_storeu_ps(farOrigin, _mm_or_ps(_mm_and_ps(negative, up), _mm_andnot_ps(negative, down)));
    // Axis k's low planes lie k rows into lo, its high ones as far into hi.
    constexpr int row = static_cast<int>(width * sizeof(float));
    constexpr int toHigh = static_cast<int>(offsetof(Node, hi) - offsetof(Node, lo));
    const __m128i low = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(offsetof(Node, lo))),
                                      _mm_set_epi32(3 * row, 2 * row, row, 0));
    const __m128i swap = _mm_and_si128(_mm_castps_si128(negative), _mm_set1_epi32(toHigh));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(nearOffset), _mm_add_epi32(low, swap));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(farOffset),
                     _mm_add_epi32(low, _mm_sub_epi32(_mm_set1_epi32(toHigh), swap)));
}

DoubleBoxTest::DoubleBoxTest(const double o[3], const double direction[3], double g, double low)
    : grow(_mm_set1_pd(g)), tMin(low) {
    for (int k = 0; k < 3; ++k) {
        const double d = direction[k] != 0.0 ? 1.0 / direction[k] : 0.0;
        const bool parallel = d == 0.0 || !(d - d == 0.0);
        const double inv = parallel ? infinity : d;
        origin[k] = _mm_set1_pd(o[k]);
        inverse[k] = _mm_set1_pd(inv);
        negative[k] = inv < 0.0;
    }
}

} // namespace qx_pick_face_tree

using namespace qx_pick_face_tree;

std::atomic<bool> QxMeshPickFaceTree::avx2Walks{qx_cpu::hasAvx2()};

bool QxMeshPickFaceTree::avx2Supported() {
    return qx_cpu::hasAvx2();
}

void QxMeshPickFaceTree::build(const QxTriangleMesh& mesh, bool refit) {
    const std::int64_t dropped = gatherCorners(mesh);
    if (refit && refitTree(dropped)) {
        return;
    }
    buildTree(dropped);
}

std::int64_t QxMeshPickFaceTree::gatherCorners(const QxTriangleMesh& mesh) {
    const auto& faces = mesh.getFaces();
    const auto n = static_cast<std::int64_t>(faces.size());
    cornerData.resize(9 * faces.size());
    double* const out = cornerData.data();
    // In face order: the mesh's records are read in the order they were
    // made, which is far quicker than in leaf order.
    const auto copyFace = [&faces, out](std::int64_t f) {
        return copyCorners(faces[static_cast<std::size_t>(f)].get(), out + 9 * f) ? 0 : 1;
    };
    return QxParallelFor::countOnTeam(n >= QxParallelWork::kCheapItems ? teamFor(n) : 1, n, copyFace);
}

void QxMeshPickFaceTree::buildTree(std::int64_t dropped) {
    const auto n = static_cast<std::int64_t>(cornerData.size() / 9);
    const int team = teamFor(n);
    nodeData.clear();
    leafFaces.clear();
    builtCost = 0.0;
    grow = 1e-300;
    const std::int64_t kept = n - dropped;
    if (kept == 0) {
        return;
    }
    const double* const corners = cornerData.data();
    // The box of the faces' doubled centres, by fixed pieces of the faces
    // (the same box, to the sign of a zero, on any team).
    struct CentreBox {
        float lo[3] = {floatInfinity, floatInfinity, floatInfinity};
        float hi[3] = {-floatInfinity, -floatInfinity, -floatInfinity};
    };
    const int faceTeam = n >= QxParallelWork::kCheapItems ? team : 1;
    const int facePieces = n >= QxParallelWork::kCheapItems ? reductionPieces : 1;
    const CentreBox centres = QxParallelFor::orderedReduce(
        faceTeam, facePieces, n, CentreBox{},
        [corners](std::int64_t begin, std::int64_t end) {
            CentreBox b;
            for (std::int64_t f = begin; f < end; ++f) {
                float centre[3];
                if (centreOf(corners + 9 * f, centre)) {
                    for (int a = 0; a < 3; ++a) {
                        b.lo[a] = std::min(b.lo[a], centre[a]);
                        b.hi[a] = std::max(b.hi[a], centre[a]);
                    }
                }
            }
            return b;
        },
        [](CentreBox total, const CentreBox& part) {
            for (int a = 0; a < 3; ++a) {
                total.lo[a] = std::min(total.lo[a], part.lo[a]);
                total.hi[a] = std::max(total.hi[a], part.hi[a]);
            }
            return total;
        });
    Box centreBox;
    for (int a = 0; a < 3; ++a) {
        centreBox.lo[a] = centres.lo[a];
        centreBox.hi[a] = centres.hi[a];
    }
    const Coder coder(centreBox);
    // Work arrays of this build only, given back when it ends (a vector of
    // large blocks would keep them in the large-block cache).
    QxLargeArray<std::uint64_t> keyBlock = makeLargeArray<std::uint64_t>(static_cast<std::size_t>(n));
    std::uint64_t* const unsorted = keyBlock.get();
    QxParallelFor::eachOnTeam(faceTeam, n, [&](std::int64_t f) {
        float centre[3];
        std::uint64_t code = leftOut;
        if (centreOf(corners + 9 * f, centre)) {
            const double c[3] = {centre[0], centre[1], centre[2]};
            code = coder.code(c);
        }
        unsorted[f] = (code << 32) | static_cast<std::uint64_t>(f);
    });
    if (dropped > 0) {
        // The kept faces' keys to the front, in face order.
        std::int64_t at = 0;
        for (std::int64_t f = 0; f < n; ++f) {
            if ((unsorted[f] >> 32) != leftOut) {
                unsorted[at++] = unsorted[f];
            }
        }
    }
    QxLargeArray<std::uint64_t> scratchBlock =
        makeLargeArray<std::uint64_t>(static_cast<std::size_t>(kept));
    const std::uint64_t* const keys =
        sortMortonKeys<codeBits, radixBits>(unsorted, scratchBlock.get(), static_cast<std::size_t>(kept));
    const auto items = static_cast<std::int32_t>(kept);
    // A node has at least two children, and one over a few faces holds them
    // all: a quarter of the faces is ample for any mesh but a contrived one,
    // which is built again with room for one node per face.
    for (std::int32_t capacity = items / 4 + maxDepth + 1;;
         capacity = std::max(items, 2 * capacity)) {
        nodeData.resize(static_cast<std::size_t>(capacity));
        // Too few items make no task.
        Emitter emitter(keys, nodeData.data(), capacity, maxDepth,
                        team > 1 && items >= 2 * taskItems);
        emitter.build(0, 0, items, 0);
        if (!emitter.overflowed()) {
            nodeData.resize(static_cast<std::size_t>(emitter.nodeCount()));
            break;
        }
    }
    // Typically a sixth of a node per face is used. The rest of the block
    // is kept rather than copied away: its pages were never touched, so they
    // take no memory, and a copy would leave the block in the large-block
    // cache.
    leafFaces.resize(static_cast<std::size_t>(kept));
    const int keptTeam = kept >= QxParallelWork::kCheapItems ? team : 1;
    QxParallelFor::eachOnTeam(keptTeam, kept, [&](std::int64_t i) {
        leafFaces[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(keys[i] & 0xFFFFFFFFu);
    });
    keyBlock.reset();
    scratchBlock.reset();
    builtCost = fitBoxes();
}

bool QxMeshPickFaceTree::refitTree(std::int64_t dropped) {
    // A tree without left-out faces holds every face once.
    if (nodeData.empty() || dropped > 0 || leafFaces.size() != cornerData.size() / 9 ||
        !std::isfinite(builtCost)) {
        return false;
    }
    if (!(fitBoxes() <= refitSlack * builtCost)) {
        nodeData.clear();
        return false;
    }
    return true;
}

double QxMeshPickFaceTree::fitBoxes() {
    const auto leaves = static_cast<std::int64_t>(leafFaces.size());
    const int team = teamFor(leaves);
    Node* const tree = nodeData.data();
    const auto nodes = static_cast<std::int64_t>(nodeData.size());
    const double* const corners = cornerData.data();
    const std::int32_t* const faceAt = leafFaces.data();
    // The leaves in parallel by fixed pieces of the nodes (their areas summed
    // in piece order, the same on any team), then the inner children from
    // the last node back (children are stored after their parent).
    struct LeafFit {
        double lo[3] = {infinity, infinity, infinity};
        double hi[3] = {-infinity, -infinity, -infinity};
        double areas = 0.0;
    };
    const int leafTeam = leaves >= QxParallelWork::kCheapItems ? team : 1;
    const int leafPieces = leaves >= QxParallelWork::kCheapItems ? reductionPieces : 1;
    const auto fitLeaves = [tree, corners, faceAt](std::int64_t i, LeafFit& fit) {
        Node& node = tree[i];
        for (int leaves = lanesWhere(node, 0, true); leaves != 0; leaves &= leaves - 1) {
            const int c = std::countr_zero(static_cast<unsigned>(leaves));
            Box b;
            for (std::int32_t leaf = node.child[c]; leaf < node.child[c] + node.count[c]; ++leaf) {
                b.addCorners(corners + 9 * static_cast<std::size_t>(faceAt[leaf]), 3);
            }
            Box stored;
            for (int a = 0; a < 3; ++a) {
                node.lo[a][c] = floatAtOrBelow(b.lo[a]);
                node.hi[a][c] = floatAtOrAbove(b.hi[a]);
                stored.lo[a] = node.lo[a][c];
                stored.hi[a] = node.hi[a][c];
            }
            for (int a = 0; a < 3; ++a) {
                fit.lo[a] = std::min(fit.lo[a], stored.lo[a]);
                fit.hi[a] = std::max(fit.hi[a], stored.hi[a]);
            }
            fit.areas += areaOf(stored);
        }
    };
    const LeafFit fitted = QxParallelFor::orderedReduce(
        leafTeam, leafPieces, nodes, LeafFit{},
        [&fitLeaves](std::int64_t begin, std::int64_t end) {
            LeafFit fit;
            for (std::int64_t i = begin; i < end; ++i) {
                fitLeaves(i, fit);
            }
            return fit;
        },
        [](LeafFit total, const LeafFit& part) {
            for (int a = 0; a < 3; ++a) {
                total.lo[a] = std::min(total.lo[a], part.lo[a]);
                total.hi[a] = std::max(total.hi[a], part.hi[a]);
            }
            total.areas += part.areas;
            return total;
        });
    double areas = fitted.areas;
    for (std::int64_t i = nodes - 1; i >= 0; --i) {
        Node& node = tree[i];
        // Most nodes have no inner child.
        for (int inner = lanesWhere(node, 0, false); inner != 0; inner &= inner - 1) {
            const int c = std::countr_zero(static_cast<unsigned>(inner));
            const Node& below = tree[node.child[c]];
            // Children's boxes side by side: the union per axis of eight
            // floats (an absent child's box is empty).
            Box b;
            for (int a = 0; a < 3; ++a) {
                const __m128 lo =
                    _mm_min_ps(_mm_load_ps(below.lo[a]), _mm_load_ps(below.lo[a] + 4));
                const __m128 hi =
                    _mm_max_ps(_mm_load_ps(below.hi[a]), _mm_load_ps(below.hi[a] + 4));
                const __m128 lo2 = _mm_min_ps(lo, _mm_movehl_ps(lo, lo));
                const __m128 hi2 = _mm_max_ps(hi, _mm_movehl_ps(hi, hi));
                const float l = _mm_cvtss_f32(_mm_min_ss(lo2, _mm_shuffle_ps(lo2, lo2, 1)));
                const float h = _mm_cvtss_f32(_mm_max_ss(hi2, _mm_shuffle_ps(hi2, hi2, 1)));
                node.lo[a][c] = l;
                node.hi[a][c] = h;
                b.lo[a] = l;
                b.hi[a] = h;
            }
            areas += areaOf(b);
        }
    }
    // The root's box: that of every face in the tree.
    const Box root{{fitted.lo[0], fitted.lo[1], fitted.lo[2]},
                   {fitted.hi[0], fitted.hi[1], fitted.hi[2]}};
    // The face test accepts points a relative 1e-9 outside the triangle: the
    // boxes are met as grown by that much of the largest finite coordinate.
    double extent = 0.0;
    for (int a = 0; a < 3; ++a) {
        for (const double v : {root.lo[a], root.hi[a]}) {
            if (std::isfinite(v)) {
                extent = std::max(extent, std::fabs(v));
            }
        }
    }
    grow = 1e-7 * extent + 1e-300;
    return costOf(areas, root);
}
