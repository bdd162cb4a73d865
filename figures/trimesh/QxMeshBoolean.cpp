#include "figures/trimesh/QxMeshBoolean.h"

#include "figures/trimesh/QxBooleanMesh.h"
#include "figures/trimesh/QxCoincidentFaces.h"
#include "figures/trimesh/QxMeshPairCut.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelTeam.h"
#include "geometry/QxParallelWork.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

constexpr double tolerance = 5e-5;

using Mesh = QxTriangleMesh32;
using Face = Mesh::Face;
using Edge = Mesh::Edge;
using PieceList = std::vector<std::unique_ptr<QxTriangleMesh32>>;

double edgeLength(const Edge* e) {
    return (*e->vertexA - *e->vertexB).length();
}

bool isCutEdge(const Edge* e) {
    return getCutEdgeLink(*e) != nullptr;
}

QxFaceRegionRecord& regionOf(const Face* f) {
    return *getFaceRegionRecord(*f);
}

// The root of x's set: the smallest face number in it once every union is
// done. Parents only ever move to smaller numbers, so a walk that reads a
// parent another thread is changing still ends at a root.
std::int32_t findRoot(std::vector<std::int32_t>& parent, std::int32_t x) {
    for (;;) {
        const std::int32_t p = std::atomic_ref<std::int32_t>(parent[static_cast<std::size_t>(x)])
                                   .load(std::memory_order_relaxed);
        if (p == x) {
            return x;
        }
        x = p;
    }
}

// Joins the sets of a and b under the smaller of their roots.
void unite(std::vector<std::int32_t>& parent, std::int32_t a, std::int32_t b) {
    for (;;) {
        a = findRoot(parent, a);
        b = findRoot(parent, b);
        if (a == b) {
            return;
        }
        if (a < b) {
            std::swap(a, b);
        }
        std::int32_t expected = a;
        if (std::atomic_ref<std::int32_t>(parent[static_cast<std::size_t>(a)])
                .compare_exchange_weak(expected, b, std::memory_order_relaxed)) {
            return;
        }
    }
}

// Gives every face a region record (held in `records`, one per face in face
// order, named by the face's tag) and numbers the regions of faces connected
// across edges that are at least minLength long and not cut; returns the
// number of regions. Regions are numbered in the order of their first face,
// so the numbers do not depend on the order the joins are found in.
std::int32_t labelRegions(Mesh& mesh, double minLength, std::vector<QxFaceRegionRecord>& records) {
    auto& faces = mesh.getFaces();
    records.assign(faces.size(), QxFaceRegionRecord{});
    std::vector<std::int32_t> parent(faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i) {
        faces[i]->tag = reinterpret_cast<std::intptr_t>(&records[i]);
        parent[i] = static_cast<std::int32_t>(i);
    }
    const QxFaceRegionRecord* first = records.data();
    const auto count = static_cast<std::int64_t>(faces.size());
    QxParallelFor::each(count, count >= QxParallelWork::kRecordItems, [&](std::int64_t i) {
        Face* face = faces[static_cast<std::size_t>(i)].get();
        for (const Edge* e : face->edges) {
            if (e->faceB == nullptr || isCutEdge(e) || edgeLength(e) < minLength) {
                continue;
            }
            const Face* n = Mesh::getOtherFace(e, face);
            if (n != nullptr) {
                unite(parent, static_cast<std::int32_t>(i),
                      static_cast<std::int32_t>(&regionOf(n) - first));
            }
        }
    });
    std::int32_t regionCount = 0;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        // Any face but its set's first one finds that face numbered already.
        const auto root = static_cast<std::size_t>(findRoot(parent, static_cast<std::int32_t>(i)));
        records[i].region = root == i ? regionCount++ : records[root].region;
    }
    return regionCount;
}

// The first corner of f that is no end of the edge (1e-7 per coordinate).
Qx3DPoint thirdCorner(const Face* f, const Edge* e) {
    for (int k = 0; k < 3; ++k) {
        const Qx3DPoint& c = *Mesh::getFaceCorner(f, k);
        if (!(c == *e->vertexA) && !(c == *e->vertexB)) {
            return c;
        }
    }
    return *Mesh::getFaceCorner(f, 0);
}

struct FaceFrame {
    Qx3DPoint direction; // from the cut edge into the face, in its plane
    Qx3DPoint normal;
};

FaceFrame frameOf(const Face* f, const Edge* faceEdge, const Qx3DSegment& line) {
    const Qx3DPoint third = thirdCorner(f, faceEdge);
    Qx3DPoint foot;
    projectPointOntoSegment(third, foot, line);
    const Qx3DPoint c0 = *Mesh::getFaceCorner(f, 0);
    const Qx3DPoint c1 = *Mesh::getFaceCorner(f, 1);
    const Qx3DPoint c2 = *Mesh::getFaceCorner(f, 2);
    return {(third - foot).normalized(), Qx3DPoint::cross(c1 - c0, c2 - c0).normalized()};
}

// Grows from -1 (x along a) through 1 (x opposite a) to 3 while x turns from a
// towards a's normal side and all the way round.
double pseudoAngle(const FaceFrame& a, const FaceFrame& x) {
    const double c = Qx3DPoint::dot(-a.direction, x.direction);
    return Qx3DPoint::dot(x.direction, a.normal) < 0.0 ? 2.0 - c : c;
}

// +1 when x lies in the wedge swept from a towards a's normal side until b,
// -1 beyond it, 0 when x coincides with a, with its continuation or with b.
int classify(const FaceFrame& x, const FaceFrame& a, const FaceFrame& b) {
    const double reference = pseudoAngle(a, b);
    const double p = pseudoAngle(a, x);
    if (std::fabs(p - 3.0) < tolerance || p < -0.99995 || std::fabs(p - reference) < tolerance) {
        return 0;
    }
    return reference <= p ? -1 : 1;
}

int signOf(int faceClass, int mode) {
    if (mode == 1) {
        return faceClass == 1 ? 1 : -1;
    }
    return faceClass == -1 ? 1 : -1;
}

// Verdicts at the cut edges of workA (and so of their twins in workB).
void classifyAtCutEdges(Mesh& workA, int mode) {
    for (const auto& edge : workA.getEdges()) {
        const Edge* e = edge.get();
        const QxCutEdgeLink* link = getCutEdgeLink(*e);
        if (link == nullptr || e->faceB == nullptr || link->partner == nullptr ||
            link->partner->faceB == nullptr) {
            continue;
        }
        const Edge* f = link->partner;
        const Qx3DSegment line(*e->vertexA, *e->vertexB);
        const Face* faces[4] = {e->faceA, e->faceB, f->faceA, f->faceB};
        FaceFrame frames[4];
        for (int m = 0; m < 4; ++m) {
            frames[m] = frameOf(faces[m], m < 2 ? e : f, line);
        }
        const int classes[4] = {
            classify(frames[0], frames[2], frames[3]), classify(frames[1], frames[2], frames[3]),
            classify(frames[2], frames[0], frames[1]), classify(frames[3], frames[0], frames[1])};
        for (int m = 0; m < 4; ++m) {
            regionOf(faces[m]).sign = signOf(classes[m], mode);
        }
    }
}

Qx3DPoint centroid(const Face* f) {
    Qx3DPoint c = *Mesh::getFaceCorner(f, 0) + *Mesh::getFaceCorner(f, 1);
    c += *Mesh::getFaceCorner(f, 2);
    c *= 1.0 / 3.0;
    return c;
}

double area(const Face* f) {
    const Qx3DPoint& c0 = *Mesh::getFaceCorner(f, 0);
    return 0.5 * Qx3DPoint::cross(*Mesh::getFaceCorner(f, 1) - c0, *Mesh::getFaceCorner(f, 2) - c0)
                     .length();
}

// Per region: -1 keep, +1 discard (modes 1 and 2).
//
// A region that lies (by most of its area) on the other mesh's surface is
// coincident: where both solids face the same way the surface stays once
// (workA's copy), where they face each other it goes. The cutting outlines
// such overlaps with cut edges, so they form regions of their own.
//
// Any other region is decided by the verdicts at its cut edges, counting only
// its faces off the other surface; a region without such a verdict lies wholly
// inside or outside the other mesh and a ray from its largest face decides.
std::vector<int> decideRegions(const Mesh& work, std::int32_t regionCount,
                               const QxBooleanMesh& other, bool isWorkA, int mode) {
    const std::vector<std::int8_t> coincident = findCoincidentFaces(work, other, tolerance);
    const auto regions = static_cast<std::size_t>(regionCount);
    std::vector<double> sameArea(regions, 0.0), oppositeArea(regions, 0.0), offArea(regions, 0.0);
    std::vector<std::int64_t> sum(regions, 0);
    std::vector<bool> signedOff(regions, false);
    std::vector<const Face*> sample(regions, nullptr);
    std::vector<double> sampleArea(regions, -1.0);
    const auto& faces = work.getFaces();
    std::vector<double> areas(faces.size());
    const auto count = static_cast<std::int64_t>(faces.size());
    QxParallelFor::each(count, count >= QxParallelWork::kRecordItems, [&](std::int64_t i) {
        areas[static_cast<std::size_t>(i)] = area(faces[static_cast<std::size_t>(i)].get());
    });
    // The sums in face order.
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const Face* f = faces[i].get();
        const QxFaceRegionRecord& record = regionOf(f);
        const auto r = static_cast<std::size_t>(record.region);
        const double a = areas[i];
        if (coincident[i] > 0) {
            sameArea[r] += a;
        } else if (coincident[i] < 0) {
            oppositeArea[r] += a;
        } else {
            offArea[r] += a;
            sum[r] += record.sign;
            signedOff[r] = signedOff[r] || record.sign != 0;
            if (a > sampleArea[r]) {
                sampleArea[r] = a;
                sample[r] = f;
            }
        }
    }
    // Ray parity counts a reversed (inside-out) mesh's outside as inside.
    const bool otherInsideOut = other.getVolume() < 0.0;

    std::vector<int> verdict(regions, -1);
    for (std::size_t r = 0; r < regions; ++r) {
        if (sameArea[r] + oppositeArea[r] > offArea[r]) {
            const bool keep = isWorkA && sameArea[r] >= oppositeArea[r];
            verdict[r] = keep ? -1 : 1;
        } else if (signedOff[r]) {
            verdict[r] = sum[r] > 0 ? 1 : -1;
        } else if (sample[r] != nullptr) {
            const bool inside = isPointInsideMesh(other, centroid(sample[r])) != otherInsideOut;
            const bool keep = mode == 1 ? inside : !inside;
            verdict[r] = keep ? -1 : 1;
        }
    }
    return verdict;
}

// The faces of a working mesh grouped by region, each group in face order,
// and the sum of the verdicts at the cut edges per region.
struct RegionFaces {
    std::vector<std::size_t> start; // group r: faces[start[r]] up to faces[start[r + 1]]
    std::vector<const Face*> faces;
    std::vector<std::int64_t> sum;
};

RegionFaces groupRegionFaces(const Mesh& work, std::int32_t regionCount) {
    const auto regions = static_cast<std::size_t>(regionCount);
    RegionFaces grouped;
    grouped.start.assign(regions + 1, 0);
    grouped.sum.assign(regions, 0);
    const auto& faces = work.getFaces();
    for (const auto& face : faces) {
        const QxFaceRegionRecord& record = regionOf(face.get());
        const auto r = static_cast<std::size_t>(record.region);
        grouped.sum[r] += record.sign;
        ++grouped.start[r + 1];
    }
    for (std::size_t r = 0; r < regions; ++r) {
        grouped.start[r + 1] += grouped.start[r];
    }
    grouped.faces.resize(faces.size());
    std::vector<std::size_t> next(grouped.start.begin(), grouped.start.end() - 1);
    for (const auto& face : faces) {
        grouped.faces[next[static_cast<std::size_t>(regionOf(face.get()).region)]++] = face.get();
    }
    return grouped;
}

bool discards(const RegionFaces& grouped, const std::vector<int>& verdict, std::size_t r) {
    return verdict.empty() ? grouped.sum[r] > 0 : verdict[r] > 0;
}

// Region r as a finished mesh of its own, its triangles added in face order.
std::unique_ptr<QxTriangleMesh32> makeRegionMesh(const RegionFaces& grouped, std::size_t r) {
    auto piece = std::make_unique<QxTriangleMesh32>();
    piece->reserve(static_cast<int>(grouped.start[r + 1] - grouped.start[r]));
    for (std::size_t i = grouped.start[r]; i < grouped.start[r + 1]; ++i) {
        const Face* f = grouped.faces[i];
        piece->addTriangle(Qx3DTriangle(*Mesh::getFaceCorner(f, 0), *Mesh::getFaceCorner(f, 1),
                                        *Mesh::getFaceCorner(f, 2)),
                           tolerance);
    }
    piece->buildTopology();
    return piece;
}

// The meshes of the regions of both working meshes that `wanted(m, r)` names
// (m: 0 for workA, 1 for workB), made at once on a team when `onTeam`.
template <class Wanted>
void makeRegionMeshes(const RegionFaces (&grouped)[2], bool onTeam, Wanted&& wanted,
                      PieceList (&regions)[2]) {
    std::vector<std::pair<int, std::size_t>> jobs;
    for (int m = 0; m < 2; ++m) {
        regions[m].resize(grouped[m].sum.size());
        for (std::size_t r = 0; r < grouped[m].sum.size(); ++r) {
            if (wanted(m, r)) {
                jobs.emplace_back(m, r);
            }
        }
    }
    const auto count = static_cast<std::int64_t>(jobs.size());
    QxParallelFor::each(count, onTeam, [&](std::int64_t j) {
        const auto [m, r] = jobs[static_cast<std::size_t>(j)];
        regions[m][r] = makeRegionMesh(grouped[m], r);
    });
}

// Möller-Trumbore with a margin: 1 hit, 0 miss, -1 too close to call.
int rayHitsTriangle(const Qx3DPoint& origin, const Qx3DPoint& d, const Qx3DPoint& a,
                    const Qx3DPoint& b, const Qx3DPoint& c) {
    constexpr double margin = 1e-9;
    const Qx3DPoint e1 = b - a;
    const Qx3DPoint e2 = c - a;
    const Qx3DPoint pv = Qx3DPoint::cross(d, e2);
    const double det = Qx3DPoint::dot(e1, pv);
    const double scale = e1.length() * e2.length();
    if (scale < 1e-300) {
        return 0;
    }
    if (std::fabs(det) <= margin * scale) {
        // Ray parallel to the plane: only a ray lying in it is in doubt.
        const Qx3DPoint n = Qx3DPoint::cross(e1, e2);
        return std::fabs(Qx3DPoint::dot(n, origin - a)) <= margin * scale * 100.0 ? -1 : 0;
    }
    const double inv = 1.0 / det;
    const Qx3DPoint s = origin - a;
    const double u = Qx3DPoint::dot(s, pv) * inv;
    if (u < -margin || u > 1.0 + margin) {
        return 0;
    }
    const Qx3DPoint q = Qx3DPoint::cross(s, e1);
    const double v = Qx3DPoint::dot(d, q) * inv;
    if (v < -margin || u + v > 1.0 + margin) {
        return 0;
    }
    const double t = Qx3DPoint::dot(e2, q) * inv;
    if (t < -1e-9) {
        return 0;
    }
    if (t <= 1e-9 || u <= margin || v <= margin || u + v >= 1.0 - margin) {
        return -1;
    }
    return 1;
}

} // namespace

bool isPointInsideMesh(const QxTriangleMesh32& mesh, const Qx3DPoint& p) {
    static const std::array<Qx3DPoint, 6> directions = {
        Qx3DPoint(0.5773, 0.5774, 0.5775),  Qx3DPoint(-0.3141, 0.8172, -0.4832),
        Qx3DPoint(0.7071, -0.3019, 0.6393), Qx3DPoint(-0.6007, -0.5519, 0.5785),
        Qx3DPoint(0.1234, 0.2143, -0.9689), Qx3DPoint(-0.8845, 0.3366, 0.3231)};
    bool inside = false;
    for (const Qx3DPoint& direction : directions) {
        const Qx3DPoint d = direction.normalized();
        int crossings = 0;
        bool doubtful = false;
        for (const auto& face : mesh.getFaces()) {
            const int hit = rayHitsTriangle(p, d, *Mesh::getFaceCorner(face.get(), 0),
                                            *Mesh::getFaceCorner(face.get(), 1),
                                            *Mesh::getFaceCorner(face.get(), 2));
            if (hit < 0) {
                doubtful = true;
                break;
            }
            crossings += hit;
        }
        inside = crossings % 2 == 1;
        if (!doubtful) {
            break;
        }
    }
    return inside;
}

// From the cut on, the working meshes' edge tags own the cut edges' links and
// the face tags name region records. A boolean that ends by an exception frees
// the links and clears the tags here; one that finishes has done so already.
struct WorkTagsRelease {
    Mesh* work[2];
    ~WorkTagsRelease() {
        for (Mesh* mesh : work) {
            for (auto& face : mesh->getFaces()) {
                face->tag = 0;
            }
            releaseCutEdgeLinks(*mesh);
        }
    }
};

bool meshBoolean(const QxTriangleMesh32& meshB, const QxTriangleMesh32& meshA, PieceList& piecesOfA,
                 PieceList& piecesOfB, int mode) {
    QxBooleanMesh workA;
    QxBooleanMesh workB;
    std::vector<QxFaceRegionRecord> regionRecords[2];
    cutMeshPair(workA, meshA, workB, meshB);
    const WorkTagsRelease release{{&workA, &workB}};

    double diagonal = 0.0;
    {
        double maxA[3], minA[3], maxB[3], minB[3];
        meshA.getBoundingBox(maxA[0], maxA[1], maxA[2], minA[0], minA[1], minA[2]);
        meshB.getBoundingBox(maxB[0], maxB[1], maxB[2], minB[0], minB[1], minB[2]);
        for (int axis = 0; axis < 3; ++axis) {
            const double d = std::max(maxA[axis], maxB[axis]) - std::min(minA[axis], minB[axis]);
            diagonal += d * d;
        }
    }
    const double minLength = 1e-6 * std::sqrt(diagonal);

    Mesh* work[2] = {&workA, &workB};
    std::int32_t regionCount[2] = {0, 0};
    // One thread per mesh, and only when both are large enough to pay for it.
    const bool large = std::min(workA.getFaceCount(), workB.getFaceCount()) >= 20000;
    QxParallelFor::invoke(
        large, [&] { regionCount[0] = labelRegions(*work[0], minLength, regionRecords[0]); },
        [&] { regionCount[1] = labelRegions(*work[1], minLength, regionRecords[1]); });

    const bool decides = mode == 1 || mode == 2;
    if (decides) {
        classifyAtCutEdges(workA, mode);
    }
    RegionFaces grouped[2];
    QxParallelFor::invoke(
        large, [&] { grouped[0] = groupRegionFaces(workA, regionCount[0]); },
        [&] { grouped[1] = groupRegionFaces(workB, regionCount[1]); });

    // The verdicts read both meshes' faces and corners and write their own
    // lists only. Large meshes on a team make every region's mesh meanwhile,
    // the ones to be dropped too, rather than wait for the verdicts; else the
    // kept ones are made after.
    std::vector<int> verdict[2];
    PieceList regions[2];
    auto decide = [&](int m) {
        if (decides) {
            const QxBooleanMesh& other = m == 0 ? workB : workA;
            verdict[m] = decideRegions(*work[m], regionCount[m], other, m == 0, mode);
        }
    };
    if (large && QxParallelTeam::size() > 1) {
        QxParallelFor::invoke(
            true, [&] { decide(0); }, [&] { decide(1); },
            [&] { makeRegionMeshes(grouped, true, [](int, std::size_t) { return true; }, regions); });
    } else {
        decide(0);
        decide(1);
        makeRegionMeshes(
            grouped, false,
            [&](int m, std::size_t r) { return !discards(grouped[m], verdict[m], r); }, regions);
    }
    PieceList* out[2] = {&piecesOfA, &piecesOfB};
    for (int m = 0; m < 2; ++m) {
        for (std::size_t r = 0; r < regions[m].size(); ++r) {
            if (!discards(grouped[m], verdict[m], r)) {
                out[m]->push_back(std::move(regions[m][r]));
            }
        }
    }
    for (Mesh* mesh : work) {
        for (auto& face : mesh->getFaces()) {
            face->tag = 0;
        }
        releaseCutEdgeLinks(*mesh);
    }
    return true;
}
