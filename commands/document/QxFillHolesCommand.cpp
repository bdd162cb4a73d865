/*
 * Finds the open borders of triangle meshes, turns each into an ordered loop of points and covers
 * it with triangles that are appended to the mesh. The command passes a mesh's loops through
 * fillHoleLoop, which flattens, triangulates and orients the patch, then lifts it back onto the
 * original points. Subdivision surfaces do their own filling and only hand back a record. For
 * meshes, the undo records are created before the faces grow, and all figures share one edit,
 * committed when at least one was filled and abandoned otherwise.
 */
#include "commands/document/QxFillHolesCommand.h"

#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/trimesh/QxPolygonFilling.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFacesUndoRecord.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "geometry/QxPointList.h"
#include "mesh/QxEdgeFlips.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The plain average of the points, so stretches with many points pull it towards them. An empty
// loop gives the origin instead of a division by zero.
Qx3DPoint holeLoopCentre(const std::vector<Qx3DPoint>& loop) {
    Qx3DPoint c(0.0, 0.0, 0.0);
    for (const Qx3DPoint& p : loop)
        c += p;
    if (!loop.empty())
        c *= 1.0 / static_cast<double>(loop.size());
    return c;
}

// p moved along n onto the plane through c with the unit normal n.
Qx3DPoint holeProjectOntoPlane(const Qx3DPoint& p, const Qx3DPoint& c, const Qx3DPoint& n) {
    // The dot product is the signed distance from the plane only while n has length 1. With c at
    // the origin and n = (0, 0, 1), the point (2, 3, 5) loses 5 along n and becomes (2, 3, 0).
    return p - n * Qx3DPoint::dot(p - c, n);
}

// The loops of border points of the mesh next to the considered faces (all
// faces when `faces` is null), each in the direction of its border edges.
std::vector<std::vector<Qx3DPoint>> holeLoopsOf(const QxTriangleMesh& mesh,
                                                const std::vector<int>* faces) {
    std::vector<std::vector<Qx3DPoint>> loops;
    QxPointList border;
    if (!getBorderPolylines(mesh, border, faces))
        return loops;
    std::vector<std::vector<QxPointList::SegmentRef>> chains;
    border.collectChains(chains);
    for (const auto& chain : chains) {
        // Fewer than three segments enclose no area, so such a chain gives no loop.
        if (chain.size() < 3)
            continue;
        std::vector<Qx3DPoint> loop;
        loop.reserve(chain.size());
        for (std::size_t i = 0; i < chain.size(); ++i) {
            const auto* segment = chain[i].getElement();
            // The modulo pairs the last segment with the first, closing the loop. Segments may be
            // stored in either direction: for A–B, C–B, C–D the first shares its end B with the
            // next and gives A, while the second shares its start C and so gives its end B. Each
            // point is therefore emitted once, in chain order.
            const auto* next = chain[(i + 1) % chain.size()].getElement();
            // The end this segment shares with the next one closes it; its
            // other end is the loop point.
            const bool forward =
                segment->endVertex == next->startVertex || segment->endVertex == next->endVertex;
            const QxPointListVertex* v = forward ? segment->startVertex : segment->endVertex;
            loop.emplace_back(v->x, v->y, v->z);
        }
        loops.push_back(std::move(loop));
    }
    return loops;
}

} // namespace

Qx3DPoint holeLoopNormal(const std::vector<Qx3DPoint>& loop) {
    const Qx3DPoint c = holeLoopCentre(loop);
    Qx3DPoint n(0.0, 0.0, 0.0);
    // Each edge adds the normal of its triangle with the centre. These are not normalised, so
    // larger triangles weigh more and parts that turn the opposite way cancel out.
    for (std::size_t i = 0; i < loop.size(); ++i)
        n += Qx3DTriangle(c, loop[i], loop[(i + 1) % loop.size()]).getNormal();
    // The test is on the sum, before the division by the point count. It catches loops whose
    // contributions cancel or whose points lie on one line, which have no usable plane.
    if (loop.empty() || (std::fabs(n.x) < 1e-7 && std::fabs(n.y) < 1e-7 && std::fabs(n.z) < 1e-7))
        return {0.0, 0.0, 1.0};
    n *= 1.0 / static_cast<double>(loop.size());
    // The sum has passed the 1e-7 test, so the mean can drop below 1e-12 only for loops of more
    // than 100,000 points; it is then returned without being normalised.
    if (n.length() >= 1e-12)
        n = n.normalized();
    return n;
}

std::vector<Qx3DTriangle> fillHoleLoop(const std::vector<Qx3DPoint>& loop) {
    std::vector<Qx3DTriangle> out;
    if (loop.size() < 3)
        return out;
    const Qx3DPoint c = holeLoopCentre(loop);
    const Qx3DPoint n = holeLoopNormal(loop);
    std::vector<Qx3DPoint> flat;
    flat.reserve(loop.size() + 1);
    for (const Qx3DPoint& p : loop)
        flat.push_back(holeProjectOntoPlane(p, c, n));
    // The first point is repeated to close the polygon, which is why the reserve above asks for
    // one more than the loop size.
    flat.push_back(flat.front());
    QxPointListShape polygon;
    // The vertex count must equal the loop size, because the triangulation's vertex numbers are
    // used below as indices into both flat and loop. Points that merged in the plane would shift
    // that numbering, so such a loop gives no triangles.
    if (!polygon.setPoints(flat) || polygon.getVertexCount() != static_cast<int>(loop.size()))
        return out;
    std::vector<std::int32_t> c0, c1, c2;
    if (!fillPolygonsWithTriangles(polygon, c0, c1, c2) || c0.empty())
        return out;
    // Against the loop's turn, as the faces that close the hole run.
    for (std::size_t t = 0; t < c0.size(); ++t) {
        // Orientation is judged on the flattened points, where every triangle lies in the plane
        // and its normal is parallel to n. Swapping two corners reverses a triangle without
        // changing its shape.
        const Qx3DTriangle triangle(flat[static_cast<std::size_t>(c0[t])],
                                    flat[static_cast<std::size_t>(c1[t])],
                                    flat[static_cast<std::size_t>(c2[t])]);
        if (Qx3DPoint::dot(triangle.getNormal(), n) > 0.0)
            std::swap(c1[t], c2[t]);
    }
    // Back on the loop's own points, then the patch of least area.
    QxTriangleMesh patch;
    std::vector<bool> accepted;
    // The indices found in the plane are applied to the loop's own points, so the patch meets the
    // surrounding faces exactly even when the hole is not flat.
    if (!patch.build(accepted, loop, c0, c1, c2) || patch.getFaceCount() == 0)
        return out;
    flipEdgesToMinimizeArea(patch);
    out.reserve(static_cast<std::size_t>(patch.getFaceCount()));
    for (int i = 0; i < patch.getFaceCount(); ++i) {
        Qx3DTriangle triangle;
        patch.getTriangle(i, triangle);
        out.push_back(triangle);
    }
    return out;
}

void onFillHoles(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request =
        figuresOrPartsRequest({kFigureTriangleMesh, kFigureSDivSurface}, u"穴をふさぐ");
    std::vector<int> targets;
    if (!takeCommandTargets(document, request, 33082, targets))
        return;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    // Figures in bone groups are dropped before the edit is opened, so a selection made up only of
    // them ends with the message and no edit.
    std::erase_if(targets, [&](int index) {
        return isBoneGroup(list[static_cast<std::size_t>(index)]->getGroup());
    });
    if (targets.empty()) {
        showCommandMessage(
            document,
            u"この操作は、穴のあいた三角形メッシュまたは細分割曲面を部分選択してから行って下さい。");
        return;
    }

    QxCommandEdit edit(document);
    bool filled = false;
    for (const int index : targets) {
        QxModelFigure* figure = list[static_cast<std::size_t>(index)];
        if (figure->getType() == kFigureSDivSurface) {
            if (QxFigureBackupRecord* record =
                    static_cast<QxSDivSurfaceFigure*>(figure)->fillHoles()) {
                edit.addRecord(record);
                filled = true;
            }
            continue;
        }
        if (figure->getType() != kFigureTriangleMesh)
            continue;
        auto* mesh = static_cast<QxTriangleMeshFigure*>(figure);
        QxTriangleMesh* shape = mesh->getMesh();
        if (shape == nullptr)
            continue;
        std::vector<int> considered;
        // For a wholly selected mesh this list stays empty and unused, since a null pointer is
        // passed below to mean all faces. Otherwise it holds the selected face indices.
        if (!mesh->isSelected())
            for (int i = 0; i < shape->getFaceCount(); ++i)
                if (mesh->isPartSelected(i))
                    considered.push_back(i);
        const std::vector<std::vector<Qx3DPoint>> loops =
            holeLoopsOf(*shape, mesh->isSelected() ? nullptr : &considered);
        if (loops.empty())
            continue;

        // Attributes and selection, the per-triangle lists (they grow), then
        // the faces; the edit record refreshes the normals after undo.
        auto record = std::make_unique<QxTriangleMeshEditUndoRecord>(mesh);
        record->addRecord(new QxTriangleMeshAttributeUndoRecord(mesh));
        if (mesh->hasTextureCoords())
            record->addRecord(new QxTriangleMeshTextureUndoRecord(mesh));
        if (mesh->getPartialMaterials() != nullptr)
            record->addRecord(new QxTriangleMeshMaterialUndoRecord(mesh));
        auto faces = std::make_unique<QxTriangleMeshFacesUndoRecord>(true, mesh);
        faces->valid = true;

        // The patches of all loops are gathered first and added in one call, so a single faces
        // record covers every hole of the mesh.
        std::vector<Qx3DTriangle> added;
        for (const std::vector<Qx3DPoint>& loop : loops) {
            const std::vector<Qx3DTriangle> patch = fillHoleLoop(loop);
            added.insert(added.end(), patch.begin(), patch.end());
        }
        addTrianglesWithRecord(*faces, added);
        // The per-triangle data has to match the new face count before normals are updated and the
        // figure is refreshed.
        mesh->resizeTriangleData(shape->getFaceCount());
        if (mesh->smoothShading)
            mesh->updateNormals();
        mesh->refreshAfterGeometryChange();
        mesh->partSelection.clear();
        // The old selection is replaced by the faces listed in the record. The record must still
        // be held here, as release() below empties the pointer.
        for (const std::int32_t face : faces->faces)
            mesh->selectTriangle(face, true);
        record->addRecord(faces.release());
        edit.addRecord(record.release());
        filled = true;
    }
    if (!filled) {
        edit.showAfterRelease(u"穴のあいている図形がありませんでした。");
        edit.abandon();
        return;
    }
    edit.commit(u"穴をふさぐ");
}
