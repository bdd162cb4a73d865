/*
 * Runs three commands on whole triangle meshes, all with the same frame: take the targets, open an
 * edit, loop over the meshes, commit one entry. The first two change each mesh in place, so they
 * gather undo records before the first change and hand them to the edit once the mesh is done. The
 * third only reads its sources and adds new figures built from the fitted triangles. A return
 * before the edit is opened leaves the document untouched.
 */
#include "commands/document/QxMeshCleanupCommands.h"

#include "commands/document/QxCommandFrame.h"
#include "commands/document/QxLoopSurfaceFitHook.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxWaitCursorScope.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "mesh/QxEdgeFlips.h"
#include "mesh/QxSuperfluousEdgeVertices.h"

#include <memory>
#include <new>
#include <vector>

namespace {

QxCommandSelectionRequest cleanupMeshRequest(const char16_t* caption) {
    return wholeFiguresRequest({kFigureTriangleMesh}, caption);
}

// The cast is unchecked, so the index must come from a selection made with cleanupMeshRequest,
// which asks for kFigureTriangleMesh alone.
QxTriangleMeshFigure& cleanupMeshAt(CMy3DViewDoc& document, int index) {
    return static_cast<QxTriangleMeshFigure&>(
        *document.getFigureList()[static_cast<std::size_t>(index)]);
}

} // namespace

void onRemoveRedundantEdgeVertices(CMy3DViewDoc& document) {
    std::vector<int> meshes;
    if (!takeCommandTargets(document, cleanupMeshRequest(u"辺上の余分な頂点削除"), 33568,
                            meshes))
        return;
    if (!dropBoneFigures(document, meshes))
        return;

    QxCommandEdit edit(document);
    {
        const QxWaitCursorScope wait(document.prompts());
        for (int index : meshes) {
            QxTriangleMeshFigure& figure = cleanupMeshAt(document, index);
            QxTriangleMesh* mesh = figure.getMesh();
            if (mesh == nullptr)
                continue;
            // The records have to be complete before the first change to the figure. Until
            // release() below the unique_ptr owns them, so a mesh that is skipped frees its record
            // by itself.
            auto record = std::make_unique<QxTriangleMeshEditUndoRecord>(&figure);
            record->addRecord(new QxTriangleMeshAttributeUndoRecord(&figure));
            record->addRecord(new QxTriangleMeshTextureUndoRecord(&figure));
            // The per-triangle materials go too: keep them for undo.
            if (figure.getPartialMaterials() != nullptr)
                record->addRecord(new QxTriangleMeshMaterialUndoRecord(&figure));
            record->addRecord(new QxShapeBackupRecord(&figure));

            const bool smooth = figure.smoothShading;
            try {
                // Works on a copy from the element arena and writes the mesh
                // only when done: an exhausted arena leaves it as it was.
                removeSuperfluousEdgeVertices(*mesh);
            } catch (const std::bad_alloc&) {
                continue; // nothing changed; the records go unused
            }
            // Removing vertices changes the set of triangles, so whatever was stored per triangle
            // or corner no longer fits the mesh and is dropped.
            figure.partSelection.clear();
            figure.smoothShading = false;
            figure.freeNormals();
            figure.clearTextureCoords();
            figure.clearPartialMaterials();
            // Smooth shading was off only while the normals and per-triangle data were dropped;
            // the refresh runs with the figure's former setting.
            figure.smoothShading = smooth;
            figure.refreshAfterGeometryChange();
            edit.addRecord(record.release());
        }
    }
    edit.commit(u"辺上の余分な頂点削除");
}

void onOptimiseMeshEdges(CMy3DViewDoc& document) {
    std::vector<int> meshes;
    if (!takeCommandTargets(document, cleanupMeshRequest(u"三角形メッシュの辺の最適化"), 33644,
                            meshes))
        return;

    QxCommandEdit edit(document);
    for (int index : meshes) {
        QxTriangleMeshFigure& figure = cleanupMeshAt(document, index);
        QxTriangleMesh* mesh = figure.getMesh();
        if (mesh == nullptr)
            continue;
        auto record = std::make_unique<QxTriangleMeshEditUndoRecord>(&figure);
        record->addRecord(new QxTriangleMeshAttributeUndoRecord(&figure));
        // The coordinates are dropped below: keep them for undo.
        record->addRecord(new QxTriangleMeshTextureUndoRecord(&figure));
        figure.clearTextureCoords();
        record->addRecord(new QxShapeBackupRecord(&figure));
        // A flip replaces the diagonal shared by two triangles, say a-c of the quad a, b, c, d by
        // b-d. The vertices stay, but both triangles get other corners, which is why the shape
        // backup comes first.
        flipEdgesToDelaunay(*mesh);
        figure.refreshAfterGeometryChange();
        edit.addRecord(record.release());
    }
    edit.commit(u"三角形メッシュの辺の長さの最小化");
}

void onFitLoopSurfaceToMesh(CMy3DViewDoc& document) {
    // Tested before the selection is asked for, with the same condition that enables the command.
    if (!hasLoopSurfaceFitHook())
        return;
    std::vector<int> meshes;
    if (!takeCommandTargets(document,
                            cleanupMeshRequest(u"三角形メッシュにループ曲面をフィット"), 33646,
                            meshes))
        return;
    if (!dropBoneFigures(document, meshes))
        return;

    QxCommandEdit edit(document);
    std::vector<Qx3DTriangle> triangles;
    for (int index : meshes) {
        const QxTriangleMeshFigure& source = cleanupMeshAt(document, index);
        if (!fitLoopSurfaceTriangles(source, triangles))
            continue;
        auto mesh = std::make_unique<QxTriangleMesh>();
        // The fitting gives separate triangles; adding them with a tolerance lets neighbours share
        // vertices. The topology is built once, after the last of them.
        for (const Qx3DTriangle& triangle : triangles)
            mesh->addTriangle(triangle, 1e-05);
        // One buffer serves all passes of the loop, so it is emptied before the next mesh is
        // fitted.
        triangles.clear();
        mesh->buildTopology();
        auto figure = std::make_unique<QxTriangleMeshFigure>();
        figure->setMaterial(source.getMaterial());
        // The figure takes over the mesh here, and the edit takes over the figure in the next
        // step; neither may be used through its unique_ptr afterwards.
        figure->setShape(mesh.release());
        edit.addFigure(figure.release(), nullptr);
    }
    if (!edit.hasAddedFigures()) {
        edit.abandon(); // no surface could be fitted: no entry
        return;
    }
    edit.commit(u"三角形メッシュにループ曲面をフィット");
}

bool onUpdateFitLoopSurfaceToMesh(const CMy3DViewDoc&) {
    return hasLoopSurfaceFitHook();
}
