#include "render/accel/QxPrimitiveBoxHierarchy.h"

#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double floatReach = 1e37;

float floatBelow(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) > v)
        f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    return f;
}


// The upper half of a float not below v (v >= 0): what a lane's reach
// keeps, one step of its eight bits of fraction above at most.
std::uint16_t upperHalfAbove(double v) {
    const float f = QxPrimitiveBoxHierarchy::floatAbove(v);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    if ((bits & 0xffffu) != 0)
        bits += 0x10000u;
    return static_cast<std::uint16_t>(bits >> 16);
}

// Shapes this large or not finite are left to the primitive (open lanes):
// the lane tests' squares stay within float.
constexpr double shapeReach = 1e18;

bool shapeFits(const Qx3DPoint& p) {
    return std::fabs(p.x) <= shapeReach && std::fabs(p.y) <= shapeReach &&
           std::fabs(p.z) <= shapeReach;
}

} // namespace

QxPrimitiveBoxHierarchy::SphereRay::SphereRay(const Qx3DPoint& o, const Qx3DPoint& d) {
    const float of[3] = {static_cast<float>(o.x), static_cast<float>(o.y),
                         static_cast<float>(o.z)};
    const float df[3] = {static_cast<float>(d.x), static_cast<float>(d.y),
                         static_cast<float>(d.z)};
    for (int k = 0; k < 3; ++k) {
        origin[k] = _mm_set1_ps(of[k]);
        direction[k] = _mm_set1_ps(df[k]);
    }
    lengthSquared = _mm_set1_ps(df[0] * df[0] + df[1] * df[1] + df[2] * df[2]);
    margin = _mm_set1_ps(1e-5f * (std::fabs(of[0]) + std::fabs(of[1]) + std::fabs(of[2])));
    const double largest = std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
    const float reach = std::max({std::fabs(of[0]), std::fabs(of[1]), std::fabs(of[2])});
    filtered = largest >= 1e-18 && largest <= 1e18 && reach <= 1e18f;
    // The range check's numbers: a length within [1e-15, 1e15] and an
    // origin within the shapes' reach keep every product in float's
    // normal range (a larger one saturates to infinity, which keeps).
    const double squared = d.x * d.x + d.y * d.y + d.z * d.z;
    const double size = std::fabs(o.x) + std::fabs(o.y) + std::fabs(o.z);
    ranged = squared >= 1e-30 && squared <= 1e30 && size <= shapeReach;
    if (!ranged)
        return;
    // Grown by 2e-5 before rounding to nearest: still 1e-5 above after it.
    length = _mm_set1_ps(static_cast<float>(std::sqrt(squared) * (1.0 + 2e-5)));
    lengthSquaredAbove = static_cast<float>(squared * (1.0 + 2e-5));
}

QxPrimitiveBoxHierarchy::QxPrimitiveBoxHierarchy(const std::vector<Item>& items, double margin,
                                                 const std::vector<QxRayShape>& shapesGiven,
                                                 bool walkedInOrder) {
    const std::size_t n = items.size();
    // Filed by the triangles' own boxes when only the shapes decide the
    // walks' candidates: every item states a triangle the lanes can hold.
    const bool tight =
        !walkedInOrder && n >= 2 && shapesGiven.size() == n &&
        std::all_of(shapesGiven.begin(), shapesGiven.end(), [](const QxRayShape& shape) {
            return shape.kind == QxRayShape::Kind::triangle && shapeFits(shape.points[0]) &&
                   shapeFits(shape.points[1]) && shapeFits(shape.points[2]);
        });
    // Per item: filed (its box usable in float) or kept aside.
    std::vector<unsigned char> bounded(n, 0);
    std::vector<QxTriangleBvh::Triangle> flat(n);
    const bool worthTeam = n >= static_cast<std::size_t>(QxParallelWork::kCheapItems);
    QxParallelFor::blocks(n, worthTeam, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const Item& item = items[i];
            bool usable = true;
            QxTriangleBvh::Triangle& t = flat[i];
            for (int k = 0; k < 3; ++k) {
                const double high = item.box[k] + margin, low = item.box[k + 3] - margin;
                usable = usable && std::fabs(high) <= floatReach &&
                         std::fabs(low) <= floatReach && low <= high;
                t.corners[k] = t.corners[6 + k] = floatBelow(low);
                t.corners[3 + k] = QxPrimitiveBoxHierarchy::floatAbove(high);
            }
            if (tight) {
                // The box of the corners as the lanes round them: the build
                // pads it as the triangle hierarchy pads its triangles'.
                const QxRayShape& shape = shapesGiven[i];
                for (int k = 0; k < 3; ++k) {
                    float low = std::numeric_limits<float>::infinity(), high = -low;
                    for (const Qx3DPoint& p : shape.points) {
                        const auto c = static_cast<float>(k == 0 ? p.x : k == 1 ? p.y : p.z);
                        low = std::min(low, c);
                        high = std::max(high, c);
                    }
                    t.corners[k] = t.corners[6 + k] = low;
                    t.corners[3 + k] = high;
                }
            }
            // The item's position while the tree is built (one primitive
            // may be filed as several items): its slot finds its shape by
            // it, then takes its scene index.
            t.payload = ~static_cast<std::int32_t>(i);
            bounded[i] = usable ? 1 : 0;
        }
    });
    std::size_t filed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (bounded[i] != 0)
            flat[filed++] = flat[i];
        else {
            unbounded.push_back(items[i].index);
            unboundedObjects.push_back(items[i].object);
        }
    }
    flat.resize(filed);
    filedCount = filed;
    if (filed != 0)
        bvh = QxTriangleBvh::ofBoxes(flat);
    if (filed == 1)
        while (!bvh.holds(onlySlot))
            ++onlySlot;
    std::vector<std::uint32_t> slotItems(bvh.getSlotCount());
    for (std::size_t slot = 0; slot < slotItems.size(); ++slot) {
        if (!bvh.holds(slot))
            continue;
        const auto at = static_cast<std::uint32_t>(~bvh.getPayload(slot));
        slotItems[slot] = at;
        bvh.setPayload(slot, ~items[at].index);
    }
    if (filed == 0 || shapesGiven.size() != items.size())
        return;
    const bool anyShape =
        std::any_of(shapesGiven.begin(), shapesGiven.end(),
                    [](const QxRayShape& shape) { return shape.kind != QxRayShape::Kind::none; });
    const bool anyRead =
        std::any_of(shapesGiven.begin(), shapesGiven.end(),
                    [](const QxRayShape& shape) { return shape.firstRead != nullptr; });
    if (anyShape || anyRead)
        fileShapes(items, shapesGiven, slotItems);
    // The tight boxes hold only for walks the triangle lanes decide alone
    // (and for one filed box, whose own test reads it, not at all).
    if (tight && (!trianglesOnly || filed < 2)) {
        *this = QxPrimitiveBoxHierarchy(items, margin, shapesGiven, true);
        return;
    }
    tightBoxes = tight;
}

void QxPrimitiveBoxHierarchy::fileShapes(const std::vector<Item>& items,
                                         const std::vector<QxRayShape>& given,
                                         const std::vector<std::uint32_t>& slotItems) {
    const std::size_t packetCount = bvh.getSlotCount() / 4;
    lanePackets.resize(packetCount);
    const bool anyTriangle =
        std::any_of(given.begin(), given.end(), [](const QxRayShape& shape) {
            return shape.kind == QxRayShape::Kind::triangle;
        });
    if (anyTriangle)
        trianglePackets.resize(packetCount);
    // Per packet: a bit for each kind it holds (1 spheres, 2 segments, 4
    // triangles) and for how its walks go (8, 16, 32 below).
    std::vector<unsigned char> kindsSeen(packetCount, 0);
    const bool worthTeam = packetCount >= static_cast<std::size_t>(QxParallelWork::kCheapItems);
    QxParallelFor::blocks(packetCount, worthTeam, [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
            LanePacket& s = lanePackets[k];
            s = LanePacket{};
            if (anyTriangle)
                trianglePackets[k] = TrianglePacket{};
            for (int l = 0; l < 4; ++l) {
                const std::size_t slot = 4 * k + static_cast<std::size_t>(l);
                if (!bvh.holds(slot))
                    continue;
                const std::size_t at = slotItems[slot];
                const QxRayShape& shape = given[at];
                s.object[l] = items[at].object;
                s.firstRead[l] = shape.firstRead;
                s.payload[l] = bvh.getPayload(slot);
                const auto bit = static_cast<std::uint8_t>(1u << l);
                s.held |= bit;
                if (shape.kind == QxRayShape::Kind::triangle && shapeFits(shape.points[0]) &&
                    shapeFits(shape.points[1]) && shapeFits(shape.points[2])) {
                    QxTriangleBvh::Triangle t;
                    for (int c = 0; c < 3; ++c) {
                        t.corners[3 * c] = static_cast<float>(shape.points[c].x);
                        t.corners[3 * c + 1] = static_cast<float>(shape.points[c].y);
                        t.corners[3 * c + 2] = static_cast<float>(shape.points[c].z);
                    }
                    t.payload = bvh.getPayload(slot);
                    QxTriangleBvh::fillPacketLane(trianglePackets[k].lanes, l, t);
                    kindsSeen[k] |= 4;
                } else if (shape.kind == QxRayShape::Kind::sphere &&
                           shapeFits(shape.points[0]) && shape.radius >= 0.0 &&
                           shape.radius <= shapeReach) {
                    const Qx3DPoint& c = shape.points[0];
                    s.centre[0][l] = static_cast<float>(c.x);
                    s.centre[1][l] = static_cast<float>(c.y);
                    s.centre[2][l] = static_cast<float>(c.z);
                    // The radius grown by margins far above the rounding of
                    // the centre and of the lane test (and of the
                    // primitive's own test in double).
                    const double reach = shape.radius * (1.0 + 1e-5) +
                                         1e-5 * (std::fabs(c.x) + std::fabs(c.y) + std::fabs(c.z)) +
                                         1e-30;
                    s.reach[l] = upperHalfAbove(reach);
                    s.spheres |= bit;
                    kindsSeen[k] |= 1;
                } else if (shape.kind == QxRayShape::Kind::segment &&
                           qx_segment_lanes::fits(shape.points[0], shape.points[1],
                                                  shape.radius)) {
                    const Qx3DPoint& a = shape.points[0];
                    const Qx3DPoint& b = shape.points[1];
                    const float start[3] = {static_cast<float>(a.x), static_cast<float>(a.y),
                                            static_cast<float>(a.z)};
                    const float end[3] = {static_cast<float>(b.x), static_cast<float>(b.y),
                                          static_cast<float>(b.z)};
                    for (int c = 0; c < 3; ++c) {
                        s.centre[c][l] = start[c];
                        // Rounded again: the lane's segment moves by no more
                        // than its reach's margin allows.
                        s.along[c][l] = end[c] - start[c];
                    }
                    s.reach[l] = upperHalfAbove(qx_segment_lanes::laneReach(a, b, shape.radius));
                    s.segments |= bit;
                    kindsSeen[k] |= 2;
                } else {
                    s.open |= bit;
                }
            }
            if (anyTriangle) {
                TrianglePacket& t = trianglePackets[k];
                if ((s.spheres | s.segments | s.open) == 0 && s.triangleLanes() != 0) {
                    t.boxFree = static_cast<std::uint32_t>(s.triangleLanes());
                    for (int l = 0; l < 4; ++l) {
                        t.object[l] = s.object[l];
                        t.firstRead[l] = s.firstRead[l];
                    }
                } else {
                    kindsSeen[k] |= 8;
                }
            }
            if (s.boxFree() != 0)
                kindsSeen[k] |= 16;
            else if ((kindsSeen[k] & 8) != 0 || !anyTriangle)
                kindsSeen[k] |= 32;
        }
    });
    const auto holds = [&](unsigned char kind) {
        return std::any_of(kindsSeen.begin(), kindsSeen.end(),
                           [kind](unsigned char seen) { return (seen & kind) != 0; });
    };
    hasSpheres = holds(1);
    hasSegments = holds(2);
    hasTriangles = holds(4);
    // 8: a packet (of a hierarchy holding triangles) not of triangles only;
    // 16: one of spheres only or of segments only; 32: a packet the box
    // tests decide.
    trianglesOnly = hasTriangles && !holds(8);
    hasRoundBoxFree = holds(16);
    boxFreeOnly = !holds(32);
    const auto all = [&](auto kind) {
        return std::all_of(lanePackets.begin(), lanePackets.end(), [kind](const LanePacket& s) {
            return s.held != 0 && s.held == s.*kind;
        });
    };
    if (all(&LanePacket::spheres))
        roundKind = RoundKind::spheres;
    else if (all(&LanePacket::segments))
        roundKind = RoundKind::segments;
}
