#pragma once
// The bounding volume hierarchy of every render primitive that is not one of
// the triangle hierarchy's triangles (spheres, cylinders, tubes, segments,
// polygons, NURBS patches, metaball cells, height fields, part instances,
// triangle figures): one box per primitive (or per piece of one, each an
// item of the primitive's index: QxRayPrimitive::addRayPieces), filed by the triangle
// hierarchy's own builder and walked with its eight-wide nodes
// (QxTriangleBvh). Each box goes in as a flat "triangle" with the box's
// low and high corners, whose box is the primitive's; such a triangle has no
// area, so the packet filter has nothing to test: the leaves test the boxes
// of a packet's four lanes at once in float (grown so that no box the ray
// touches is dropped), and the walks test each box kept in double (boxes
// rounded outward to float) before handing it out. The scene walks this hierarchy after the triangle
// hierarchy's, with the nearest hit so far as the bound.
//
// Order. Nearest-hit visitors get candidates nearer leaves first and decide
// ties themselves (the scene keeps, of two primitives hit at the same t, the
// one of higher scene index, which the earlier uniform grid's newest-first
// cell lists gave for primitives sharing cells). The ordered walk hands out
// primitives by the parameter at which the ray enters their boxes, then by
// descending scene index (the grid's order within a cell): shadow segments
// count their transparent crossings in that order.
//
// Shapes. A primitive that states the shape its hits lie on (QxRayShape: a
// triangle, a sphere, a segment's capsule) has it copied beside its box, in
// the leaves' order, four lanes to a packet as the boxes are: a leaf tests
// the shapes of the lanes its box test kept (triangles by the triangle
// hierarchy's packet filter, spheres by the line's distance from the
// centre, segments by the line's distance from the segment
// (QxSegmentLanes.h), in float with margins far above their rounding) and
// hands out only those the ray may meet. A packet whose lanes all state
// one kind of shape (triangles, spheres or segments) skips the box tests in
// the nearest and occlusion walks: its lane filter alone decides which lanes
// go out, spheres and segments with a range check in their stead (the ray's
// parameters of the sphere, the centre's projection less and plus the
// reach over the direction's length, and of the capsule's ends along the
// ray, must meet [0, bound]; the ordered walk still tests the boxes, whose
// entries order it). A hierarchy whose packets all skip the box tests does
// not load its leaves' boxes in the nearest walk; in one of segments only,
// a packet's lanes that pass the range check are checked again, each at
// the bound the packet's earlier lanes' hits left, before they go out (a
// polyline's pieces fill packets along its line, where a hit on one may
// hide the rest); one whose packets are
// all of triangles only is walked on its triangle packets alone, its lanes
// handed out without asking each slot's kind.
// The primitive's own test still decides every hit, so the walks find the
// same hits as without the shapes, with fewer primitives asked.
//
// Memory. The primitives live where the scene made them, not in the
// leaves' order, and a kept lane's first exact test would wait on a cache
// miss for the primitive (and another for the figure data it reads). Each
// packet's shapes keep beside them the addresses of its lanes' primitives
// and of the data their tests read first (QxRayShape::firstRead): the
// walks start loading both as soon as the shape test keeps a lane, and hand
// the nearest walk's visitor the primitive's address with its index. A
// packet's kinds, centres and reaches fill its first aligned cache line
// (the reaches rounded up to float's upper half), its payloads and its
// segments' directions the second, the addresses the third, so that a
// packet of spheres is decided on one line; its triangles take four more
// lines of their own (only in a hierarchy holding triangles: the addresses
// again, so that a packet of triangles only is walked on those four); the
// nearest walk starts loading them with the leaf's boxes.
//
// Tight boxes. A hierarchy never walked in order whose items all state
// triangles is built over the triangles' own boxes rather than the items'
// grown ones: its nearest and occlusion walks hand out what the triangle
// filter keeps and test no box, and the build pads each box by more than
// the filter's tolerance moves a hit (as the triangle hierarchy's nodes are
// padded), so the nodes still hold every hit while enclosing less. The
// ordered walk, which goes by the grown boxes' entries, is not asked of it.
//
// Pages. The shape packets are walked in no order of memory: like the
// triangle hierarchy's nodes, they are asked for in huge pages when large.
//
// Boxes that are not finite (or too large for float) are kept aside and
// handed to every walk first. Built on the parallel layer (the boxes by
// pieces, the tree by the triangle hierarchy's build); any number of threads
// may walk at once, and a walk allocates nothing.

#include "geometry/Qx3DPoint.h"
#include "render/accel/QxHugePageAllocator.h"
#include "render/accel/QxRayShape.h"
#include "render/accel/QxSegmentLanes.h"
#include "render/accel/QxTriangleBvh.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QxPrimitiveBoxHierarchy {
public:
    // A primitive's box (max x, y, z, then min x, y, z) and its scene index.
    struct Item {
        double box[6];
        std::int32_t index;
        // The primitive's address (handed out by walk, loaded early), or null.
        const void* object = nullptr;
    };

    QxPrimitiveBoxHierarchy() = default;
    // Items in ascending scene index; boxes are grown by `margin` and
    // rounded outward to float. shapes is empty or holds item k's shape at k.
    // A primitive may be filed as several items of its index (pieces of it,
    // each with its own box and shape): walk and search then hand it out
    // once for each of its items the ray meets, and so would walkInOrder.
    // Without walkedInOrder (walkInOrder is never asked), a hierarchy whose
    // items all state triangles is built over the triangles' own boxes.
    QxPrimitiveBoxHierarchy(const std::vector<Item>& items, double margin,
                            const std::vector<QxRayShape>& shapes = {},
                            bool walkedInOrder = true);

    // The least float not below v (v itself when not a number): the
    // rounded value, stepped once upward on its bits when it fell below
    // (std::nextafter is a library call, and every ray's sphere test asks
    // for two).
    static float floatAbove(double v) {
        float f = static_cast<float>(v);
        if (static_cast<double>(f) < v) {
            // f is finite or minus infinity here, and not -0 (v > f).
            std::uint32_t bits = 0;
            std::memcpy(&bits, &f, sizeof bits);
            if (f == 0.0f)
                bits = 1u;
            else if (f > 0.0f)
                ++bits;
            else
                --bits;
            std::memcpy(&f, &bits, sizeof f);
        }
        return f;
    }

    std::size_t getCount() const { return filedCount + unbounded.size(); }
    bool empty() const { return getCount() == 0; }
    const QxTriangleBvh& getBvh() const { return bvh; }

    // Calls visit(index) for each primitive whose box the ray O + t * D
    // meets at some t in [0, bound], nearer leaves first; bound may be
    // lowered by the visitor while the walk runs. A visitor taking
    // (index, object) is also given the item's object (null when none, or
    // when no primitive states a shape or a first read).
    template <class Visit>
    void walk(const Qx3DPoint& origin, const Qx3DPoint& direction, const double& bound,
              Visit&& visit) const {
        constexpr bool withObject = std::is_invocable_v<Visit&, std::int32_t, const void*>;
        for (std::size_t k = 0; k < unbounded.size(); ++k) {
            if constexpr (withObject)
                visit(unbounded[k], lanePackets.empty() ? nullptr : unboundedObjects[k]);
            else
                visit(unbounded[k]);
        }
        if (bvh.empty())
            return;
        if (filedCount == 1) {
            double entry = 0.0;
            if (meetsOnlyBox(origin, direction, bound, entry))
                visitOnly(visit, onlySlot);
            return;
        }
        if (trianglesOnly) {
            bvh.walk(origin, direction, bound,
                     TriangleVisit<Visit, true>{visit, trianglePackets.data()});
            return;
        }
        // Made at the first box tested in double: a hierarchy of box-free
        // packets never tests one.
        LazyReciprocal r(direction);
        const auto each = [&](std::size_t i) {
            double entry = 0.0;
            if (!meets(i, origin, r.get(), bound, entry))
                return;
            if constexpr (withObject)
                visit(~bvh.getPayload(i),
                      lanePackets.empty() ? nullptr : lanePackets[i / 4].object[i % 4]);
            else
                visit(~bvh.getPayload(i));
        };
        if (lanePackets.empty()) {
            bvh.walk(origin, direction, bound, each);
            return;
        }
        if (roundKind != RoundKind::mixed) {
            walkRound(origin, direction, bound, visit);
            return;
        }
        const auto eachShaped = [&](std::size_t i) {
            if (boxFree(i)) {
                const TrianglePacket& t = trianglePackets[i / 4];
                if constexpr (withObject)
                    visit(~t.lanes.payload[i % 4], t.object[i % 4]);
                else
                    visit(~t.lanes.payload[i % 4]);
            } else if (roundBoxFree(i)) {
                const LanePacket& s = lanePackets[i / 4];
                if constexpr (withObject)
                    visit(~s.payload[i % 4], s.object[i % 4]);
                else
                    visit(~s.payload[i % 4]);
            } else {
                each(i);
            }
        };
        bvh.walk(origin, direction, bound,
                 ShapeVisit<decltype(eachShaped), true, true>(eachShaped, *this, origin, direction));
    }

    // Ends as soon as test(index) returns true (and then returns true). A
    // test taking (index, object) is also given the item's object, as
    // walk's visitor is.
    template <class Test>
    bool search(const Qx3DPoint& origin, const Qx3DPoint& direction, const double& bound,
                Test&& test) const {
        constexpr bool withObject = std::is_invocable_v<Test&, std::int32_t, const void*>;
        const auto ask = [&](std::int32_t index, const void* object) {
            if constexpr (withObject)
                return test(index, object);
            else
                return test(index);
        };
        for (std::size_t k = 0; k < unbounded.size(); ++k)
            if (ask(unbounded[k], lanePackets.empty() ? nullptr : unboundedObjects[k]))
                return true;
        if (bvh.empty())
            return false;
        if (filedCount == 1) {
            double entry = 0.0;
            return meetsOnlyBox(origin, direction, bound, entry) &&
                   ask(~bvh.getPayload(onlySlot),
                       lanePackets.empty() ? nullptr : lanePackets[onlySlot / 4].object[onlySlot % 4]);
        }
        if (trianglesOnly)
            return bvh.search(origin, direction, bound,
                              TriangleVisit<decltype(ask), false>{ask, trianglePackets.data()});
        // Made at the first box tested in double, as in walk.
        LazyReciprocal r(direction);
        const auto each = [&](std::size_t i) {
            double entry = 0.0;
            return meets(i, origin, r.get(), bound, entry) &&
                   ask(~bvh.getPayload(i),
                       lanePackets.empty() ? nullptr : lanePackets[i / 4].object[i % 4]);
        };
        if (lanePackets.empty())
            return bvh.search(origin, direction, bound, each);
        const auto eachShaped = [&](std::size_t i) {
            if (boxFree(i)) {
                const TrianglePacket& t = trianglePackets[i / 4];
                return ask(~t.lanes.payload[i % 4], t.object[i % 4]);
            }
            if (roundBoxFree(i)) {
                const LanePacket& s = lanePackets[i / 4];
                return ask(~s.payload[i % 4], s.object[i % 4]);
            }
            return each(i);
        };
        return bvh.search(origin, direction, bound,
                          ShapeVisit<decltype(eachShaped), false, true>(eachShaped, *this, origin,
                                                                         direction));
    }

    // Hands out the primitives whose boxes the ray meets in [0, bound] to
    // take(index) by box entry, then descending index; take returning false
    // ends the walk, and this returns false. pending is the caller's scratch.
    template <class Take>
    bool walkInOrder(const Qx3DPoint& origin, const Qx3DPoint& direction, double bound,
                     std::vector<QxTriangleBvh::OrderedHit>& pending, Take&& take) const {
        assert(!tightBoxes);
        for (const std::int32_t index : unbounded)
            if (!take(index))
                return false;
        if (bvh.empty())
            return true;
        if (filedCount == 1) {
            pending.clear();
            double entry = 0.0;
            return !meetsOnlyBox(origin, direction, bound, entry) ||
                   take(~bvh.getPayload(onlySlot));
        }
        const Reciprocal r(direction);
        const auto hit = [&](std::size_t i, double& t) { return meets(i, origin, r, bound, t); };
        const auto taken = [&](double, std::int32_t payload) { return take(~payload); };
        if (lanePackets.empty())
            return bvh.walkInOrder(origin, direction, bound, pending, hit, taken);
        return bvh.walkInOrder(origin, direction, bound, pending,
                               ShapeVisit<decltype(hit), false>(hit, *this, origin, direction), taken);
    }

private:
    // The nearest walk of a hierarchy of one round kind (walk's other
    // hierarchies ask one branch for it).
    template <class Visit>
    void walkRound(const Qx3DPoint& origin, const Qx3DPoint& direction, const double& bound,
                   Visit& visit) const {
        if (roundKind == RoundKind::spheres)
            bvh.walk(origin, direction, bound,
                     RoundVisit<Visit, true>(visit, lanePackets.data(), origin, direction, bound));
        else
            bvh.walk(origin, direction, bound,
                     RoundVisit<Visit, false>(visit, lanePackets.data(), origin, direction, bound));
    }
    // Copies the items' shapes, objects and first reads beside the built
    // boxes; slotItems: the item in each slot.
    void fileShapes(const std::vector<Item>& items, const std::vector<QxRayShape>& shapes,
                    const std::vector<std::uint32_t>& slotItems);
    // Starts loading the objects and first reads of the lanes of packet.
    void loadLanes(std::uint32_t packet, int lanes) const {
        loadLanes(lanePackets[packet], lanes);
    }
    template <class Reads>
    static void loadLanes(const Reads& reads, int lanes) {
        for (auto l = static_cast<unsigned>(lanes); l != 0; l &= l - 1) {
            const unsigned lane = static_cast<unsigned>(__builtin_ctz(l));
            if (reads.object[lane] != nullptr)
                QxTriangleBvh::loadSoon(static_cast<const char*>(reads.object[lane]));
            if (reads.firstRead[lane] != nullptr)
                QxTriangleBvh::loadSoon(static_cast<const char*>(reads.firstRead[lane]));
        }
    }
    // The shapes of a packet's four lanes: its spheres' centres and
    // segments' first ends (centre), their radii grown by the margins of
    // their rounding (reach: a float's upper half, rounded up), the lanes of
    // each kind (those without a shape are always kept; the lanes holding a
    // primitive in held, the others a triangle), then the lanes' payloads
    // and its segments' second ends less the first (along), then the lanes'
    // objects and first reads (null where none): three cache lines.
    // Its triangles, if any, are packet k of trianglePackets.
    struct alignas(64) LanePacket {
        float centre[3][4];
        std::uint16_t reach[4];
        std::uint8_t spheres;
        std::uint8_t segments;
        std::uint8_t open;
        std::uint8_t held;
        std::uint8_t unused[4];
        std::int32_t payload[4];
        float along[3][4];
        const void* object[4];
        const void* firstRead[4];
        // The lanes holding triangles.
        int triangleLanes() const { return held & ~(spheres | segments | open); }
        // The lanes walked without the box tests: all of them when every
        // lane states a sphere, or every lane a segment; else none.
        int boxFree() const {
            return held != 0 && (held == spheres || held == segments) ? held : 0;
        }
        // The reaches as floats.
        __m128 reaches() const {
            const __m128i half = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(reach));
            return _mm_castsi128_ps(_mm_unpacklo_epi16(_mm_setzero_si128(), half));
        }
    };
    static_assert(sizeof(LanePacket) == 192 && offsetof(LanePacket, reach) == 48 &&
                  offsetof(LanePacket, payload) == 64 && offsetof(LanePacket, along) == 80 &&
                  offsetof(LanePacket, object) == 128);
    // A packet's triangles as the triangle hierarchy's packet holds them
    // (their payloads too), on cache lines of their own. boxFree: the
    // packet's lanes when every lane states a triangle (else none); the
    // nearest and occlusion walks hand those out by the triangle filter
    // alone, without the box tests (the filter keeps every lane whose
    // triangle the ray may meet, and the primitive's own test decides the
    // hit either way), reading only these four lines: the lanes' objects
    // and first reads are copied here for them.
    struct alignas(64) TrianglePacket {
        QxTriangleBvh::Packet lanes;
        std::uint32_t boxFree;
        std::uint32_t unused[3];
        const void* object[4];
        const void* firstRead[4];
    };
    static_assert(sizeof(TrianglePacket) == 256 && offsetof(TrianglePacket, object) == 192);
    // Slot i is a lane of a packet of triangles that the walks hand out
    // without the box tests.
    bool boxFree(std::size_t i) const {
        return hasTriangles && (trianglePackets[i / 4].boxFree >> (i % 4) & 1u) != 0;
    }
    // Slot i is a lane of a packet of spheres or of segments that the walks
    // hand out without the box tests.
    bool roundBoxFree(std::size_t i) const {
        return hasRoundBoxFree && (lanePackets[i / 4].boxFree() >> (i % 4) & 1) != 0;
    }
    // The ray as the sphere lanes test it: origin and direction rounded to
    // float, the direction's squared length, and the margin the origin's
    // size adds to every reach (far above the rounding of the distance).
    // For the range check: the direction's length and its square, both
    // worked out in double and grown by far more than their rounding;
    // ranged is false for a ray whose length or origin the check cannot
    // bound in float (it then keeps every lane).
    struct SphereRay {
        __m128 origin[3], direction[3], lengthSquared, margin, length;
        float lengthSquaredAbove = 0.0f;
        bool ranged = false;
        // The lane test applies (as the triangle filter's does): the
        // direction's largest component within [1e-18, 1e18] and the
        // rounded origin within 1e18; else every sphere lane is kept.
        bool filtered = false;
        SphereRay() = default;
        SphereRay(const Qx3DPoint& o, const Qx3DPoint& d);
    };
    // The lanes among spheres (sphere lanes of s) the ray may meet: those
    // whose centre the line passes within the reach of, and with range,
    // whose parameters (the centre's projection less and plus the reach
    // over the direction's length) meet [0, bound].
    static int sphereLanes(const LanePacket& s, int spheres, const SphereRay& sphereRay,
                           float bound, bool range);
    // The lanes among lanes of shape packet s that the ray may meet: with
    // range, triangles met only behind the origin or beyond bound are
    // dropped too. The box test's ray has the packet filter's numbers.
    int shapeLanes(std::uint32_t packet, int lanes, const QxTriangleBvh::Ray& ray, float bound,
                   const SphereRay& sphereRay, const qx_segment_lanes::Ray& segmentRay,
                   bool range) const;
    // A walk's visitor over the shapes: forwards each handed-out slot to
    // each, and narrows the box test's lanes by the shapes; with skipBoxes,
    // opens the box-free packets without the box test. (A hierarchy of
    // triangles only takes TriangleVisit instead.)
    template <class Each, bool range, bool skipBoxes = false>
    struct ShapeVisit {
        Each& each;
        const QxPrimitiveBoxHierarchy& hierarchy;
        SphereRay sphereRay;
        qx_segment_lanes::Ray segmentRay;
        ShapeVisit(Each& e, const QxPrimitiveBoxHierarchy& h, const Qx3DPoint& origin,
                   const Qx3DPoint& direction)
            : each(e), hierarchy(h) {
            if (h.hasSpheres)
                sphereRay = SphereRay(origin, direction);
            if (h.hasSegments)
                segmentRay = qx_segment_lanes::Ray(origin, direction);
        }
        template <class... Args>
        decltype(auto) operator()(Args&&... args) const {
            return each(std::forward<Args>(args)...);
        }
        int filterLanes(std::uint32_t packet, int lanes, const QxTriangleBvh::Ray& ray,
                        float bound) const {
            // The addresses' line, for walks that did not touch the leaf.
            QxTriangleBvh::loadSoon(
                reinterpret_cast<const char*>(&hierarchy.lanePackets[packet].object));
            const int kept =
                hierarchy.shapeLanes(packet, lanes, ray, bound, sphereRay, segmentRay, range);
            if (kept != 0)
                hierarchy.loadLanes(packet, kept);
            return kept;
        }
        int openPacket(std::uint32_t packet, const QxTriangleBvh::Ray& ray, float bound) const
            requires skipBoxes
        {
            if (hierarchy.hasTriangles) {
                const TrianglePacket& t = hierarchy.trianglePackets[packet];
                if (t.boxFree != 0)
                    return openTriangles<range>(t, ray, bound);
            }
            if (!hierarchy.hasRoundBoxFree)
                return -1;
            const LanePacket& s = hierarchy.lanePackets[packet];
            const int lanes = s.boxFree();
            if (lanes == 0)
                return -1;
            // In place of the box tests' range: both walks check it.
            int kept = lanes;
            if (s.spheres != 0) {
                if (ray.filter)
                    kept = sphereLanes(s, lanes, sphereRay, bound, true);
            } else {
                kept = lanes & qx_segment_lanes::keptLanes(s.centre, s.along, s.reaches(),
                                                           segmentRay, bound, true);
            }
            if (kept != 0)
                QxPrimitiveBoxHierarchy::loadLanes(s, kept);
            return kept;
        }
        // True when the walk need not load the leaf's boxes: every packet
        // is opened without them.
        bool touchLeaf(std::uint32_t first, std::uint32_t count) const {
            const std::uint32_t packets = (count + 3u) / 4u;
            const bool round = hierarchy.hasSpheres || hierarchy.hasSegments;
            for (std::uint32_t k = first / 4; k < first / 4 + packets; ++k) {
                if (hierarchy.hasTriangles) {
                    const char* const t =
                        reinterpret_cast<const char*>(&hierarchy.trianglePackets[k]);
                    QxTriangleBvh::loadSoon(t);
                    QxTriangleBvh::loadSoon(t + 64);
                    QxTriangleBvh::loadSoon(t + 128);
                    if (skipBoxes)
                        QxTriangleBvh::loadSoon(t + 192);
                }
                const char* const p = reinterpret_cast<const char*>(&hierarchy.lanePackets[k]);
                QxTriangleBvh::loadSoon(p);
                if (round)
                    QxTriangleBvh::loadSoon(p + 64);
                QxTriangleBvh::loadSoon(p + 128);
            }
            return skipBoxes && hierarchy.boxFreeOnly;
        }
    };

    // The lanes of a box-free packet of triangles that the ray may meet
    // (with range, within [0, bound]), their objects and first reads
    // starting to load.
    template <bool range>
    static int openTriangles(const TrianglePacket& t, const QxTriangleBvh::Ray& ray,
                             float bound) {
        const int kept =
            static_cast<int>(t.boxFree) & QxTriangleBvh::candidates<range>(t.lanes, ray, bound);
        if (kept != 0)
            loadLanes(t, kept);
        return kept;
    }

    // The nearest (range) and occlusion walks' visitor over a hierarchy
    // whose packets all hold triangles only: every packet is opened on its
    // four lines of triangles alone, two at once on AVX2, and its lanes go
    // to visit (given the index, or the index and object) straight from
    // them. The walk never tests a leaf's boxes nor loads them.
    template <class Visit, bool range> struct TriangleVisit {
        static constexpr bool withObject = std::is_invocable_v<Visit&, std::int32_t, const void*>;
        Visit& visit;
        const TrianglePacket* packets;
        decltype(auto) operator()(std::size_t i) const {
            const TrianglePacket& t = packets[i / 4];
            if constexpr (withObject)
                return visit(~t.lanes.payload[i % 4], t.object[i % 4]);
            else
                return visit(~t.lanes.payload[i % 4]);
        }
        bool opensEveryPacket() const { return true; }
        int openPacket(std::uint32_t packet, const QxTriangleBvh::Ray& ray, float bound) const {
            return openTriangles<range>(packets[packet], ray, bound);
        }
        // Never asked (openPacket answers for every packet); its presence
        // has the walks prepare the triangle filter's numbers.
        int filterLanes(std::uint32_t packet, int lanes, const QxTriangleBvh::Ray& ray,
                        float bound) const {
            return lanes & openPacket(packet, ray, bound);
        }
        // openPacket on two packets at once (the same lanes: the filter's
        // eight lanes are its four's).
        [[gnu::target("avx2")]] int openPacketPair(std::uint32_t first, std::uint32_t next,
                                                   const QxTriangleBvh::Ray& ray,
                                                   int& second) const
            requires(!range)
        {
            const TrianglePacket& a = packets[first];
            const TrianglePacket& b = packets[next];
            int nextLanes = 0;
            const int kept = static_cast<int>(a.boxFree) &
                             QxTriangleBvh::candidatesOutsideAvx2(a.lanes, b.lanes, ray, nextLanes);
            second = static_cast<int>(b.boxFree) & nextLanes;
            if (kept != 0)
                QxPrimitiveBoxHierarchy::loadLanes(a, kept);
            if (second != 0)
                QxPrimitiveBoxHierarchy::loadLanes(b, second);
            return kept;
        }
        // The same with the range, the next packet's lanes left in second
        // until the bound it is filtered by is known (openSecond).
        [[gnu::target("avx2")]] int openRangedPair(std::uint32_t first, std::uint32_t next,
                                                   const QxTriangleBvh::Ray& ray, float bound,
                                                   QxTriangleBvh::SecondPacket& second) const
            requires range
        {
            const TrianglePacket& a = packets[first];
            const int kept = static_cast<int>(a.boxFree) &
                             QxTriangleBvh::candidatesAvx2(a.lanes, packets[next].lanes, ray,
                                                           bound, second);
            if (kept != 0)
                QxPrimitiveBoxHierarchy::loadLanes(a, kept);
            return kept;
        }
        int openSecond(std::uint32_t next, const QxTriangleBvh::SecondPacket& second,
                       float bound) const
            requires range
        {
            const TrianglePacket& b = packets[next];
            const int kept = static_cast<int>(b.boxFree) & second.candidates(bound);
            if (kept != 0)
                QxPrimitiveBoxHierarchy::loadLanes(b, kept);
            return kept;
        }
        // A leaf's packets' lines are all the walk reads of it (nearly every
        // leaf holds one packet; leaves start at a multiple of four).
        bool touchLeaf(std::uint32_t first, std::uint32_t count) const {
            const char* t = reinterpret_cast<const char*>(packets + first / 4);
            const char* const end = t + (count - 1u) / 4u * sizeof(TrianglePacket);
            for (;; t += sizeof(TrianglePacket)) {
                QxTriangleBvh::loadSoonAt<0>(t);
                QxTriangleBvh::loadSoonAt<64>(t);
                QxTriangleBvh::loadSoonAt<128>(t);
                QxTriangleBvh::loadSoonAt<192>(t);
                if (t == end)
                    return true;
            }
        }
    };

    // The nearest walk's visitor over a hierarchy whose packets all hold
    // spheres only (with spheres) or all segments only: each packet is
    // decided by its lane filter alone (with the range check), read from
    // its own three lines, and its lanes go to visit straight from it. It
    // narrows no box test's lanes, so the walk never prepares the triangle
    // filter's numbers.
    template <class Visit, bool spheres> struct RoundVisit {
        static constexpr bool withObject = std::is_invocable_v<Visit&, std::int32_t, const void*>;
        using ShapeRay = std::conditional_t<spheres, SphereRay, qx_segment_lanes::Ray>;
        Visit& visit;
        const LanePacket* packets;
        ShapeRay shapeRay;
        // The walk's bound, which visit lowers.
        const double& walkBound;
        // Segments: the lanes of the packet last opened that pass its range
        // check, when more than one does, with their near ends along the
        // ray: a lane handed out after another's hit lowered the bound is
        // checked again at the new bound (as a later packet would be), so
        // that a capsule wholly beyond the hit is not asked.
        mutable int recheck = 0;
        mutable float nearEnds[4];
        RoundVisit(Visit& v, const LanePacket* p, const Qx3DPoint& origin,
                   const Qx3DPoint& direction, const double& b)
            : visit(v), packets(p), shapeRay(origin, direction), walkBound(b) {}
        void operator()(std::size_t i) const {
            if constexpr (!spheres) {
                if (recheck != 0 &&
                    !qx_segment_lanes::stillWithin(nearEnds[i % 4], shapeRay,
                                                   QxPrimitiveBoxHierarchy::floatAbove(walkBound)))
                    return;
            }
            const LanePacket& s = packets[i / 4];
            if constexpr (withObject)
                visit(~s.payload[i % 4], s.object[i % 4]);
            else
                visit(~s.payload[i % 4]);
        }
        bool opensEveryPacket() const { return true; }
        int openPacket(std::uint32_t packet, const QxTriangleBvh::Ray&, float bound) const {
            const LanePacket& s = packets[packet];
            const int lanes = s.held;
            int kept = lanes;
            if constexpr (spheres) {
                if (shapeRay.filtered)
                    kept = sphereLanes(s, lanes, shapeRay, bound, true);
            } else {
                kept = lanes & qx_segment_lanes::keptLanes(s.centre, s.along, s.reaches(), shapeRay,
                                                           bound, true, nearEnds);
                // (A ray the lanes cannot bound keeps every lane unasked.)
                recheck = shapeRay.usable ? kept & (kept - 1) : 0;
            }
            if (kept != 0)
                QxPrimitiveBoxHierarchy::loadLanes(s, kept);
            return kept;
        }
        // The packets' lines are all the walk reads of a leaf.
        bool touchLeaf(std::uint32_t first, std::uint32_t count) const {
            const char* p = reinterpret_cast<const char*>(packets + first / 4);
            // Nearly every leaf holds one packet.
            const char* const end = p + (count - 1u) / 4u * sizeof(LanePacket);
            for (;; p += sizeof(LanePacket)) {
                QxTriangleBvh::loadSoonAt<0>(p);
                QxTriangleBvh::loadSoonAt<64>(p);
                QxTriangleBvh::loadSoonAt<128>(p);
                if (p == end)
                    return true;
            }
        }
    };

    struct Reciprocal {
        explicit Reciprocal(const Qx3DPoint& d)
            : value{1.0 / d.x, 1.0 / d.y, 1.0 / d.z}, along{d.x, d.y, d.z} {}
        double value[3];
        double along[3];
    };
    // A Reciprocal made when first asked for.
    struct LazyReciprocal {
        explicit LazyReciprocal(const Qx3DPoint& d) : direction(d) {}
        const Reciprocal& get() {
            if (!made)
                made.emplace(direction);
            return *made;
        }
        const Qx3DPoint& direction;
        std::optional<Reciprocal> made;
    };
    // The ray meets the box at some t in [0, bound]; entry the first such
    // t. Compared with a relative slack far above the double rounding of
    // the slab parameters, so that no box a primitive's own hit lies in is
    // refused.
    bool meets(std::size_t i, const Qx3DPoint& origin, const Reciprocal& r, double bound,
               double& entry) const {
        const double o[3] = {origin.x, origin.y, origin.z};
        double near = 0.0, far = bound;
        for (int k = 0; k < 3; ++k) {
            const double low = bvh.getCorner(i, 0, k), high = bvh.getCorner(i, 1, k);
            if (r.along[k] == 0.0) {
                if (o[k] < low || o[k] > high)
                    return false;
                continue;
            }
            double t0 = (low - o[k]) * r.value[k];
            double t1 = (high - o[k]) * r.value[k];
            if (t0 > t1)
                std::swap(t0, t1);
            near = std::max(near, t0);
            far = std::min(far, t1);
        }
        const double slack = 1e-12 * (std::fabs(near) + std::fabs(far)) + 1e-300;
        if (!(near <= far + slack))
            return false;
        entry = near;
        return true;
    }

    // A hierarchy of one filed box (a scene with one such primitive): the
    // walks hand it out exactly when its double test passes, for the float
    // tests before that test keep every box it keeps (their margins are far
    // above its slack, and they refuse only rays out of their range), so
    // the node and leaf tests are skipped. Its shape, if it states one, is
    // not asked: the primitive's own test decides the hit either way.
    bool meetsOnlyBox(const Qx3DPoint& origin, const Qx3DPoint& direction, double bound,
                      double& entry) const {
        const double limit = 1e37, most = std::numeric_limits<double>::max();
        if (!(std::fabs(origin.x) <= limit && std::fabs(origin.y) <= limit &&
              std::fabs(origin.z) <= limit && std::fabs(direction.x) <= most &&
              std::fabs(direction.y) <= most && std::fabs(direction.z) <= most))
            return false;
        return meets(onlySlot, origin, Reciprocal(direction), bound, entry);
    }

    // The one box's visit: a call of its own, so that the caller's walk
    // keeps a single inlined copy of the visitor.
    template <class Visit>
    [[gnu::noinline]] void visitOnly(Visit& visit, std::size_t slot) const {
        const std::int32_t index = ~bvh.getPayload(slot);
        if constexpr (std::is_invocable_v<Visit&, std::int32_t, const void*>)
            visit(index, lanePackets.empty() ? nullptr : lanePackets[slot / 4].object[slot % 4]);
        else
            visit(index);
    }

    // Payloads are the scene indices bitwise inverted (so that the ordered
    // walk's ties, by ascending payload, go by descending index); a leaf's
    // "triangle" k holds the box's low corner as corner 0, its high as 1.
    QxTriangleBvh bvh;
    // Packet k's shapes and addresses beside the box packet k of bvh;
    // empty when no primitive states a shape or a first read.
    std::vector<LanePacket, QxHugePageAllocator<LanePacket>> lanePackets;
    // Packet k's triangles; empty when no primitive states a triangle.
    std::vector<TrianglePacket, QxHugePageAllocator<TrianglePacket>> trianglePackets;
    bool hasSpheres = false;
    bool hasSegments = false;
    bool hasTriangles = false;
    // Every packet's lanes are box-free triangles.
    bool trianglesOnly = false;
    // Built over the triangles' own boxes, not the grown ones (trianglesOnly
    // holds then, so no walk but walkInOrder tests a box).
    bool tightBoxes = false;
    // Some packet's lanes are box-free spheres or segments.
    bool hasRoundBoxFree = false;
    // Every packet's lanes are box-free (of whichever kind).
    bool boxFreeOnly = false;
    // Every packet holds spheres only, or every packet segments only (the
    // nearest walk then takes RoundVisit).
    enum class RoundKind : std::uint8_t { mixed, spheres, segments };
    RoundKind roundKind = RoundKind::mixed;
    std::size_t filedCount = 0;
    // The slot of the box when filedCount is 1.
    std::size_t onlySlot = 0;
    std::vector<std::int32_t> unbounded;
    std::vector<const void*> unboundedObjects;
};

inline int QxPrimitiveBoxHierarchy::shapeLanes(std::uint32_t packet, int lanes,
                                               const QxTriangleBvh::Ray& ray, float bound,
                                               const SphereRay& sphereRay,
                                               const qx_segment_lanes::Ray& segmentRay,
                                               bool range) const {
    const LanePacket& s = lanePackets[packet];
    int kept = lanes & static_cast<int>(s.open);
    const int segments = lanes & static_cast<int>(s.segments);
    if (segments != 0)
        kept |= segments & qx_segment_lanes::keptLanes(s.centre, s.along, s.reaches(), segmentRay,
                                                       bound, range);
    if ((lanes & s.triangleLanes()) != 0)
        kept |= lanes & (range ? QxTriangleBvh::candidates<true>(trianglePackets[packet].lanes,
                                                                 ray, bound)
                               : QxTriangleBvh::candidates<false>(trianglePackets[packet].lanes,
                                                                  ray, bound));
    const int spheres = lanes & static_cast<int>(s.spheres);
    if (spheres != 0) {
        if (!ray.filter)
            return kept | spheres;
        kept |= sphereLanes(s, spheres, sphereRay, bound, false);
    }
    return kept;
}

inline int QxPrimitiveBoxHierarchy::sphereLanes(const LanePacket& s, int spheres,
                                                const SphereRay& sphereRay, float bound,
                                                bool range) {
    // The squared distance of the centre from the ray's line, times the
    // direction's squared length: |(C - O) x D|^2 against reach^2 |D|^2.
    // Every rounding (of the origin, the centres, the products) moves the
    // distance by far less than the margins; a square too large for float
    // keeps its lane (infinity is not above infinity).
    __m128 p[3];
    for (int k = 0; k < 3; ++k)
        p[k] = _mm_sub_ps(_mm_load_ps(s.centre[k]), sphereRay.origin[k]);
    const __m128* d = sphereRay.direction;
    const __m128 cx = _mm_sub_ps(_mm_mul_ps(p[1], d[2]), _mm_mul_ps(p[2], d[1]));
    const __m128 cy = _mm_sub_ps(_mm_mul_ps(p[2], d[0]), _mm_mul_ps(p[0], d[2]));
    const __m128 cz = _mm_sub_ps(_mm_mul_ps(p[0], d[1]), _mm_mul_ps(p[1], d[0]));
    const __m128 cross =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(cx, cx), _mm_mul_ps(cy, cy)), _mm_mul_ps(cz, cz));
    const __m128 reach = _mm_add_ps(s.reaches(), sphereRay.margin);
    const __m128 limit = _mm_mul_ps(_mm_mul_ps(reach, reach), sphereRay.lengthSquared);
    int dropped = _mm_movemask_ps(_mm_cmpgt_ps(cross, limit));
    if (range && sphereRay.ranged && (spheres & ~dropped) != 0) {
        // The sphere's parameters times |D|^2 lie within (C - O) . D plus and
        // minus reach |D|: dropped when that span ends below 0 or starts
        // beyond bound |D|^2. The projection's rounding (of the origin, the
        // centre, the direction, the products) stays far below the reach's
        // margins times |D|, the length and its square are grown above
        // theirs, and the floors of 1e-30 cover float's underflow. Not a
        // number keeps its lane.
        const __m128 projection = _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(p[0], d[0]), _mm_mul_ps(p[1], d[1])), _mm_mul_ps(p[2], d[2]));
        const __m128 span = _mm_mul_ps(reach, sphereRay.length);
        const __m128 floor = _mm_set1_ps(1e-30f);
        const __m128 far = _mm_set1_ps(bound * sphereRay.lengthSquaredAbove + 1e-30f);
        dropped |= _mm_movemask_ps(
            _mm_cmplt_ps(_mm_add_ps(projection, span), _mm_sub_ps(_mm_setzero_ps(), floor)));
        dropped |= _mm_movemask_ps(_mm_cmpgt_ps(_mm_sub_ps(projection, span), far));
    }
    return spheres & ~dropped;
}
