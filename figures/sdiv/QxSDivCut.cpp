#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxGeometricQueries.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <unordered_map>

namespace {

constexpr float minCut = 1e-5f; // cuts closer to an end than this split nothing
constexpr float maxCut = 0.99999f;
constexpr double facingLimit = -5e-5; // a face looks at the strip below this dot product

// Where the strip crosses one half-edge: the parameter from its origin, or,
// for the halves made by the split, only the flag that their origin is a
// new cut vertex.
struct CutRecord {
    float t = 0.0f;
    bool isNew = false;
};

using FaceNormal = std::array<float, 3>;

bool endsMatch(const Qx3DPoint& p, const Qx3DPoint& q) {
    return std::fabs(p.x - q.x) <= 1e-7 && std::fabs(p.y - q.y) <= 1e-7 &&
           std::fabs(p.z - q.z) <= 1e-7;
}

FaceNormal faceNormal(QxMeshFace* f) {
    std::vector<QxMeshVertex*> corners;
    collectFaceVertices(corners, f);
    const std::size_t m = corners.size();
    Qx3DPoint sum;
    for (std::size_t i = 0; i < m; ++i) {
        const Qx3DPoint& p0 = QxPolygonMesh::positionOf(corners[i]);
        const Qx3DPoint& p1 = QxPolygonMesh::positionOf(corners[(i + 1) % m]);
        const Qx3DPoint& p2 = QxPolygonMesh::positionOf(corners[(i + 2) % m]);
        sum += Qx3DPoint::cross(p1 - p0, p2 - p1);
    }
    const double length = sum.length();
    if (length > 1e-12) {
        sum *= 1.0 / length;
    }
    return {static_cast<float>(sum.x), static_cast<float>(sum.y), static_cast<float>(sum.z)};
}

bool facesStrip(const FaceNormal& n, const Qx3DPoint& d0, const Qx3DPoint& d1) {
    const auto dot = [&n](const Qx3DPoint& d) { return n[0] * d.x + n[1] * d.y + n[2] * d.z; };
    return dot(d0) <= facingLimit && dot(d1) <= facingLimit;
}

// u and v of the corner inserted after corner k, interpolated by t towards
// corner k + 1.
void insertTexCorner(QxSDivFace* f, std::int32_t kinds, std::int32_t k, float t) {
    if (!f->texCoords) {
        return;
    }
    for (std::int32_t kind = 0; kind < kinds; ++kind) {
        auto& set = f->texCoords[static_cast<std::size_t>(kind)];
        if (!set) {
            continue;
        }
        const std::int32_t m = set->getLength();
        auto grown = std::make_unique<QxTexCoords>(m + 1);
        grown->identifier = set->identifier;
        const float* u = set->getU();
        const float* v = set->getV();
        float* gu = grown->getU();
        float* gv = grown->getV();
        for (std::int32_t c = 0, n = 0; c < m; ++c) {
            gu[n] = u[c];
            gv[n] = v[c];
            ++n;
            if (c == k) {
                const std::int32_t c1 = (c + 1) % m;
                gu[n] = u[c] + (u[c1] - u[c]) * t;
                gv[n] = v[c] + (v[c1] - v[c]) * t;
                ++n;
            }
        }
        set = std::move(grown);
    }
}

std::int32_t cornerOf(const QxMeshEdge* e) {
    std::int32_t k = 0;
    for (const QxMeshEdge* h = e->face->edge; h != e; h = h->next) {
        ++k;
    }
    return k;
}

} // namespace

bool QxSDivSurfaceMesh::cutAlongSegments(const std::vector<Qx3DSegment>& segments, bool frontOnly,
                                         bool splitCrossedFaces) {
    if (segments.size() < 2) {
        return false;
    }
    std::unordered_map<const QxMeshFace*, FaceNormal> normals;
    if (frontOnly) {
        for (QxMeshFace* f = firstFace; f; f = f->next) {
            normals.emplace(f, faceNormal(f));
        }
    }
    const auto frontFacing = [&normals](const QxMeshEdge* e, const Qx3DPoint& d0,
                                        const Qx3DPoint& d1) {
        if (facesStrip(normals.at(e->face), d0, d1)) {
            return true;
        }
        return e->twin && facesStrip(normals.at(e->twin->face), d0, d1);
    };

    // Cut records, one per crossed half-edge; the second half of a pair
    // takes the first half's crossing.
    std::unordered_map<const QxMeshEdge*, CutRecord> records;
    for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
        if (e->twin) {
            const auto tw = records.find(e->twin);
            if (tw != records.end()) {
                if (tw->second.t >= minCut) {
                    records[e] = {1.0f - tw->second.t, false};
                }
                continue;
            }
        }
        const Qx3DPoint& a = positionOf(e->origin);
        const Qx3DPoint& b = positionOf(e->next->origin);
        const Qx3DSegment edge(a, b);
        const double length = (b - a).length();
        bool found = false;
        for (std::size_t k = 1; k < segments.size() && !found; ++k) {
            const Qx3DSegment& s0 = segments[k - 1];
            const Qx3DSegment& s1 = segments[k];
            if (frontOnly && !frontFacing(e, s0.getDirection(), s1.getDirection())) {
                continue;
            }
            const std::array<Qx3DTriangle, 2> strip = {
                Qx3DTriangle(s0.getStart(), s1.getStart(), s0.getEnd()),
                Qx3DTriangle(s1.getStart(), s1.getEnd(), s0.getEnd())};
            for (const Qx3DTriangle& triangle : strip) {
                Qx3DPoint x;
                if (!segmentTrianglePlaneIntersection(edge, x, triangle) ||
                    !isPointInTriangle(x, triangle)) {
                    continue;
                }
                if (endsMatch(x, b)) {
                    break; // the end vertex belongs to the next edge
                }
                const double t = length < 5e-5 ? 0.5 : (x - a).length() / length;
                records[e] = {static_cast<float>(t), false};
                found = true;
                break;
            }
        }
    }
    if (records.empty()) {
        return false;
    }

    // Split every edge crossed well inside at a new vertex; both halves of a
    // pair split together.
    std::vector<QxMeshEdge*> created;
    for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
        const auto found = records.find(e);
        if (found == records.end() || found->second.isNew) {
            continue;
        }
        const float t = found->second.t;
        if (t < minCut || t > maxCut) {
            continue; // stays: its cut point is one of the edge's ends
        }
        QxMeshEdge* const g = e->twin;
        insertTexCorner(sdivFace(e->face), textureKindCount, cornerOf(e), t);
        ++sdivFace(e->face)->cornerCount;
        if (g) {
            const auto gr = records.find(g);
            const float tg = gr != records.end() ? gr->second.t : 1.0f - t;
            insertTexCorner(sdivFace(g->face), textureKindCount, cornerOf(g), tg);
            ++sdivFace(g->face)->cornerCount;
            if (gr != records.end()) {
                records.erase(gr);
            }
        }
        const Qx3DPoint& a = positionOf(e->origin);
        const Qx3DPoint& b = positionOf(e->next->origin);
        QxSDivVertex* v = sdivVertex(newVertex());
        v->position = a + (b - a) * static_cast<double>(t);
        appendVertex(v);

        QxMeshEdge* const e2 = newEdge();
        sdivEdge(e2)->crease = sdivEdge(e)->crease;
        e2->origin = v;
        e2->prev = e;
        e2->next = e->next;
        e->next->prev = e2;
        e->next = e2;
        e2->face = e->face;
        e2->twin = g;
        v->edge = e2;
        records[e2] = {0.0f, true};
        created.push_back(e2);
        if (g) {
            QxMeshEdge* const g2 = newEdge();
            sdivEdge(g2)->crease = sdivEdge(g)->crease;
            g2->origin = v;
            g2->prev = g;
            g2->next = g->next;
            g->next->prev = g2;
            g->next = g2;
            g2->face = g->face;
            g2->twin = e;
            e->twin = g2;
            g->twin = e2;
            records[g2] = {0.0f, true};
            created.push_back(g2);
        }
        records.erase(e);
    }
    for (QxMeshEdge* e : created) {
        appendEdge(e);
    }

    if (splitCrossedFaces) {
        // A face is divided between its two cut corners: the origin of a new
        // half, or the end of an old edge that the strip crossed at (or within
        // 1e-5 of) one of its ends.
        struct Division {
            QxSDivFace* face;
            std::int32_t first;
            std::int32_t second;
        };
        std::vector<Division> divisions;
        std::vector<QxMeshEdge*> cycle;
        std::vector<std::int32_t> cut;
        for (QxMeshFace* f = firstFace; f; f = f->next) {
            cycle.clear();
            collectFaceEdges(f, cycle);
            const auto m = static_cast<std::int32_t>(cycle.size());
            std::vector<bool> isCut(cycle.size(), false);
            for (std::int32_t k = 0; k < m; ++k) {
                const auto r = records.find(cycle[static_cast<std::size_t>(k)]);
                if (r == records.end()) {
                    continue;
                }
                // A crossing just before the end belongs to the end vertex.
                const bool atEnd = !r->second.isNew && r->second.t > maxCut;
                isCut[static_cast<std::size_t>(atEnd ? (k + 1) % m : k)] = true;
            }
            cut.clear();
            for (std::int32_t k = 0; k < m; ++k) {
                if (isCut[static_cast<std::size_t>(k)]) {
                    cut.push_back(k);
                }
            }
            if (cut.size() == 2) {
                divisions.push_back({sdivFace(f), cut[0], cut[1]});
            }
        }
        // A pair of neighbouring corners (the strip running along an edge) has
        // nothing to divide: divideFace refuses it.
        for (const Division& d : divisions) {
            divideFace(d.face, d.first, d.second);
        }
    }
    rebuildArrays();
    return true;
}
