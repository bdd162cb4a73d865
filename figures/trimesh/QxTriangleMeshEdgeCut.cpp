/*
 * Splits mesh edges where a surface swept by view lines crosses them and swaps the triangles
 * around them for smaller ones. The crossing search returns edge numbers with fractions, which the
 * cut turns into a bit mask and up to three fractions per triangle. The mask picks a row of the
 * pattern table, whose corner ids feed the point and texture interpolation alike, so both split at
 * the same place. New data is computed while the old triangle numbers still hold; then the
 * per-triangle lists are thinned, the mesh is changed and the new entries are appended.
 */
#include "figures/trimesh/QxTriangleMeshEdgeCut.h"

#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/trimesh/QxTriangleMeshFacesUndoRecord.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "geometry/QxRayTriangle.h"
#include "geometry/QxTransforms.h"

#include <cmath>

namespace {

using Mesh = QxTriangleMesh;
using Face = QxTriangleMeshFace;
using Edge = QxTriangleMeshEdge;

// Smallest homogeneous w that counts as in front of the eye; a negative one would mirror the
// screen point, a tiny one blow it up.
constexpr double minimumW = 5e-05;
constexpr double areaTolerance = 5e-05;
// Bounds for t, a fraction of the edge and not a length: a hit at vertexA itself (t = 0) is
// dropped, while t = 1.00001, a rounding step past vertexB, still counts.
constexpr double startTolerance = 5e-05;
constexpr double endTolerance = 1.00005;

// Corner ids per code; rows beyond the count are unused.
constexpr std::uint8_t P0 = 3, P1 = 4, P2 = 5;
// The index is a bit mask in which bit k means that edge k is split, so code 5 uses P0 and P2. The
// rows keep the winding of c0, c1, c2 and together cover the whole triangle: for code 1 the two
// pieces share the new line from c2 to P0.
const QxEdgeSplitPattern patterns[8] = {
    {},
    {{{2, 0, P0}, {1, 2, P0}}},
    {{{0, 1, P1}, {2, 0, P1}}},
    {{{1, P1, P0}, {0, P0, P1}, {2, 0, P1}}},
    {{{1, 2, P2}, {0, 1, P2}}},
    {{{0, P0, P2}, {2, P2, P0}, {1, 2, P0}}},
    {{{2, P2, P1}, {1, P1, P2}, {0, 1, P2}}},
    {{{0, P0, P2}, {1, P1, P0}, {2, P2, P1}, {P0, P1, P2}}},
};
constexpr int patternCounts[8] = {0, 2, 2, 3, 2, 3, 3, 4};

struct ScreenPoint {
    double x = 0.0;
    double y = 0.0;
};

// False when the point lies behind (or at) the eye.
bool project(const Qx3DTMatrix& m, const Qx3DPoint& p, ScreenPoint& out) {
    const double v[4] = {p.x, p.y, p.z, 1.0};
    const std::array<double, 4> h = transformHomogeneousPoint(m, v);
    // Written as a negated >= so that a NaN w is rejected as well.
    if (!(h[3] >= minimumW)) {
        return false;
    }
    out.x = h[0] / h[3];
    out.y = h[1] / h[3];
    return true;
}

// Edge k of a face runs from corner k to corner k + 1, so the corner not on it is k + 2, taken
// modulo 3: for edge 2, corner 1. Null when the face does not hold the edge.
const Qx3DPoint* farCorner(const Face* face, const Edge* edge) {
    for (int k = 0; k < 3; ++k) {
        if (face->edges[static_cast<std::size_t>(k)] == edge) {
            return Mesh::getFaceCorner(face, (k + 2) % 3);
        }
    }
    return nullptr;
}

// 0: skip the edge (behind the eye); 1: front side seen; -1: turned away.
int facesViewer(const Qx3DTMatrix& m, const Edge* edge, const ScreenPoint& a,
                const ScreenPoint& b) {
    bool front = false;
    const Face* sides[2] = {edge->faceA, edge->faceB};
    for (int i = 0; i < 2; ++i) {
        if (sides[i] == nullptr) {
            continue;
        }
        const Qx3DPoint* corner = farCorner(sides[i], edge);
        ScreenPoint f;
        if (corner == nullptr || !project(m, *corner, f)) {
            // One far corner behind the eye settles it, even if the other side was already found
            // to face the viewer.
            return 0;
        }
        // Twice the signed area of edge and far corner. The edge runs along faceA but against
        // faceB, hence the opposite sign for the second side. With a = (0, 0), b = (1, 0) and f =
        // (0, -1), above the edge on screen, faceA gives -1: front.
        const double area = i == 0 ? (f.x - a.x) * (f.y - b.y) - (f.x - b.x) * (f.y - a.y)
                                   : (f.x - b.x) * (f.y - a.y) - (f.x - a.x) * (f.y - b.y);
        if (area <= -areaTolerance) {
            front = true;
        }
    }
    return front ? 1 : -1;
}

bool samePoint(const Qx3DPoint& a, const Qx3DPoint& b) {
    constexpr double mergeTolerance = 5e-05;
    return std::fabs(a.x - b.x) < mergeTolerance && std::fabs(a.y - b.y) < mergeTolerance &&
           std::fabs(a.z - b.z) < mergeTolerance;
}

bool isCollapsed(const Qx3DTriangle& t) {
    return samePoint(t.getVertex0(), t.getVertex1()) || samePoint(t.getVertex1(), t.getVertex2()) ||
           samePoint(t.getVertex2(), t.getVertex0());
}

} // namespace

// Testing i + 1 < size, not i < size - 1, keeps an empty list from wrapping the unsigned size.
std::vector<Qx3DTriangle> buildEdgeCuttingSurface(const std::vector<Qx3DSegment>& viewLines) {
    std::vector<Qx3DTriangle> surface;
    for (std::size_t i = 0; i + 1 < viewLines.size(); ++i) {
        const Qx3DSegment& a = viewLines[i];
        const Qx3DSegment& b = viewLines[i + 1];
        surface.emplace_back(a.getStart(), b.getStart(), a.getEnd());
        surface.emplace_back(b.getStart(), b.getEnd(), a.getEnd());
    }
    return surface;
}

std::vector<QxEdgeCrossing> findCrossedMeshEdges(const QxTriangleMesh& mesh,
                                                 const std::vector<Qx3DSegment>& viewLines,
                                                 bool frontOnly, const Qx3DTMatrix& worldToScreen) {
    std::vector<QxEdgeCrossing> crossings;
    const std::vector<Qx3DTriangle> surface = buildEdgeCuttingSurface(viewLines);
    if (surface.empty()) {
        return crossings;
    }
    const auto& edges = mesh.getEdges();
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Edge* edge = edges[i].get();
        const Qx3DPoint& v1 = *edge->vertexA;
        const Qx3DPoint& v2 = *edge->vertexB;
        ScreenPoint a;
        ScreenPoint b;
        if (!project(worldToScreen, v1, a) || !project(worldToScreen, v2, b)) {
            continue;
        }
        if (frontOnly && facesViewer(worldToScreen, edge, a, b) != 1) {
            continue;
        }
        const Qx3DPoint direction = v2 - v1;
        for (const Qx3DTriangle& triangle : surface) {
            double t = 0.0;
            double u = 0.0;
            double v = 0.0;
            if (!intersectRayTriangle(triangle.getVertex0(), triangle.getVertex1(),
                                      triangle.getVertex2(), direction, v1, t, u, v)) {
                continue;
            }
            if (u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0 && u + v <= 1.0 &&
                t >= startTolerance && t <= endTolerance) {
                crossings.push_back({static_cast<std::int32_t>(i), t});
                // Stopping at the first hit gives an edge at most one entry, even where it passes
                // through the diagonal shared by two surface triangles.
                break;
            }
        }
    }
    return crossings;
}

int getEdgeSplitPattern(int code, QxEdgeSplitPattern& pattern) {
    // pattern is left untouched in this case, so callers must look at the count first.
    if (code < 1 || code > 7) {
        return 0;
    }
    pattern = patterns[code];
    return patternCounts[code];
}

Qx3DPoint getSplitCornerPoint(const Qx3DPoint (&corners)[3], const double (&s)[3], int id) {
    if (id < 3) {
        return corners[id];
    }
    // Ids 3, 4 and 5 map to edges 0, 1 and 2, and the modulo wraps the last edge back to c0: id 5
    // with s[2] = 0.25 is a quarter of the way from c2 to c0.
    const int k = id - 3;
    const Qx3DPoint& a = corners[k];
    const Qx3DPoint& b = corners[(k + 1) % 3];
    return a + (b - a) * s[k];
}

// Same weights as for the point, so a value stays attached to its place: values {0, 2, 6} with
// s[1] = 0.25 give 0.75 * 2 + 0.25 * 6 = 3 for id 4.
double getSplitCornerValue(const double (&values)[3], const double (&s)[3], int id) {
    if (id < 3) {
        return values[id];
    }
    const int k = id - 3;
    return (1.0 - s[k]) * values[k] + s[k] * values[(k + 1) % 3];
}

QxTriangleTextureCoords splitTextureCoords(const QxTriangleTextureCoords& source,
                                           const double (&s)[3],
                                           const std::array<std::uint8_t, 3>& corners) {
    const double u[3] = {source.u[0], source.u[1], source.u[2]};
    const double v[3] = {source.v[0], source.v[1], source.v[2]};
    QxTriangleTextureCoords out;
    out.texture = source.texture;
    for (int j = 0; j < 3; ++j) {
        out.u[j] =
            static_cast<float>(getSplitCornerValue(u, s, corners[static_cast<std::size_t>(j)]));
        out.v[j] =
            static_cast<float>(getSplitCornerValue(v, s, corners[static_cast<std::size_t>(j)]));
    }
    return out;
}

std::unique_ptr<QxTriangleMeshEditUndoRecord>
cutMeshEdgesByViewLines(QxTriangleMeshFigure& figure, const std::vector<Qx3DSegment>& viewLines,
                        bool frontOnly, const Qx3DTMatrix& worldToScreen) {
    QxTriangleMesh* mesh = figure.getMesh();
    if (mesh == nullptr) {
        return nullptr;
    }
    const std::vector<QxEdgeCrossing> crossings =
        findCrossedMeshEdges(*mesh, viewLines, frontOnly, worldToScreen);
    if (crossings.empty()) {
        return nullptr;
    }
    std::vector<int> edges;
    std::vector<double> fractions;
    for (const QxEdgeCrossing& c : crossings) {
        edges.push_back(c.edge);
        fractions.push_back(c.t);
    }
    // Parallel arrays: entry n of masks and of the three split lists belongs to triangles[n].
    // split[k][n] is used below as the fraction along edge k from that triangle's own corner k,
    // whereas a crossing's t starts at the edge's vertexA.
    std::vector<int> triangles;
    std::vector<int> masks;
    std::vector<double> split[3];
    collectEdgeSplits(*mesh, edges, fractions, triangles, masks, split[0], split[1], split[2]);

    // The backups are constructed while the figure is still whole; the texture backup too,
    // although it joins the record after the removal and the addition.
    auto record = std::make_unique<QxTriangleMeshEditUndoRecord>(&figure);
    record->addRecord(new QxTriangleMeshAttributeUndoRecord(&figure));
    record->addRecord(new QxMemberEntryBackupRecord(&figure));
    if (figure.getPartialMaterials() != nullptr) {
        record->addRecord(new QxTriangleMeshMaterialUndoRecord(&figure));
    }
    std::unique_ptr<QxTriangleMeshTextureUndoRecord> textureBackup;
    if (figure.hasTextureCoords()) {
        textureBackup = std::make_unique<QxTriangleMeshTextureUndoRecord>(&figure);
    }

    // The new triangles with their entries and materials.
    const int count = mesh->getFaceCount();
    std::vector<Qx3DTriangle> made;
    std::vector<QxTriangleTexCoordsList> madeEntries(kTextureKindCount);
    std::vector<QxMaterial*> madeMaterials;
    const QxTriangleMeshFigure::MaterialList* materials = figure.getPartialMaterials();
    // Indexed by the triangle numbers from before the cut; its size must equal the face count or
    // removeSelectedTriangles refuses it.
    std::vector<bool> removed(static_cast<std::size_t>(count), false);
    for (std::size_t n = 0; n < triangles.size(); ++n) {
        const int index = triangles[n];
        QxEdgeSplitPattern pattern;
        const int pieces = getEdgeSplitPattern(masks[n], pattern);
        if (pieces == 0) {
            continue;
        }
        removed[static_cast<std::size_t>(index)] = true;
        QxTriangleMeshVertex* c[3];
        getMeshTriangleCorners(*mesh, index, c[0], c[1], c[2]);
        // Copied by value, since the removal below may delete these vertices.
        const Qx3DPoint corners[3] = {*c[0], *c[1], *c[2]};
        const double s[3] = {split[0][n], split[1][n], split[2][n]};
        for (int p = 0; p < pieces; ++p) {
            const auto& ids = pattern[static_cast<std::size_t>(p)];
            const Qx3DTriangle piece(getSplitCornerPoint(corners, s, ids[0]),
                                     getSplitCornerPoint(corners, s, ids[1]),
                                     getSplitCornerPoint(corners, s, ids[2]));
            // A split point within the merge tolerance of a corner makes a
            // sliver the mesh would refuse; leaving it out here keeps the
            // per-triangle lists aligned with the triangles actually added.
            if (isCollapsed(piece)) {
                continue;
            }
            made.push_back(piece);
            for (int kind = 0; kind < kTextureKindCount; ++kind) {
                // A kind without a list gets no entries, while a triangle without an entry in an
                // existing list gets a null one, so positions still match.
                if (figure.getTextureCoordsOfKind(kind) == nullptr) {
                    continue;
                }
                const QxTriangleTexCoords* source = figure.getTriangleTextureCoords(kind, index);
                madeEntries[static_cast<std::size_t>(kind)].push_back(
                    source
                        ? std::make_unique<QxTriangleTexCoords>(splitTextureCoords(*source, s, ids))
                        : nullptr);
            }
            if (materials != nullptr) {
                madeMaterials.push_back(figure.getTrianglePartialMaterial(index));
            }
        }
    }

    // The split triangles' entries go; the others keep their order.
    for (int kind = 0; kind < kTextureKindCount; ++kind) {
        QxTriangleTexCoordsList* list = figure.getTextureCoordsOfKind(kind);
        if (list == nullptr) {
            continue;
        }
        // Must follow the loop above, which looks entries up by old triangle number; once thinned,
        // the lists no longer fit that numbering.
        QxTriangleTexCoordsList kept;
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (i >= removed.size() || !removed[i]) {
                kept.push_back(std::move((*list)[i]));
            }
        }
        *list = std::move(kept);
    }
    QxTriangleMeshFigure::MaterialList keptMaterials;
    if (materials != nullptr) {
        for (std::size_t i = 0; i < materials->size(); ++i) {
            if (i >= removed.size() || !removed[i]) {
                keptMaterials.push_back((*materials)[i]);
            }
        }
    }

    // valid has to be set here, as apply does nothing without it. Passing false for split leaves
    // the remaining triangles sharing their corner vertices instead of giving separated fans their
    // own copies.
    auto removal = std::make_unique<QxTriangleMeshFacesUndoRecord>(false, &figure);
    removal->valid = true;
    removeSelectedTriangles(removed, *removal, false);
    record->addRecord(removal.release());
    // Comes after the removal so that the new triangles take the last numbers, matching lists to
    // which their entries are appended.
    auto addition = std::make_unique<QxTriangleMeshFacesUndoRecord>(true, &figure);
    addition->valid = true;
    addTrianglesWithRecord(*addition, made);
    record->addRecord(addition.release());
    if (textureBackup) {
        record->addRecord(textureBackup.release());
    }

    // Lists follow the new triangles (appended after the remaining ones).
    for (int kind = 0; kind < kTextureKindCount; ++kind) {
        QxTriangleTexCoordsList* list = figure.getTextureCoordsOfKind(kind);
        if (list == nullptr) {
            continue;
        }
        for (auto& entry : madeEntries[static_cast<std::size_t>(kind)]) {
            list->push_back(std::move(entry));
        }
    }
    if (materials != nullptr) {
        keptMaterials.insert(keptMaterials.end(), madeMaterials.begin(), madeMaterials.end());
        figure.setPartialMaterials(keptMaterials);
    }

    // Ten triangles with one inner edge cut lose two and gain four, which makes twelve. If the
    // mesh took fewer pieces, the lists are resized to the real count.
    if (figure.getTriangleCount() !=
        count - static_cast<int>(triangles.size()) + static_cast<int>(made.size())) {
        figure.resizeTriangleData(figure.getTriangleCount()); // never misaligned
    }
    figure.partSelection.clear();
    figure.refreshAfterGeometryChange();
    if (QxGroupNode* group = figure.getGroup()) {
        group->updateMemberEntry(&figure);
    }
    return record;
}
