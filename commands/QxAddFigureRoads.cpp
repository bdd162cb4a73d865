/*
 * Turns generated faces or triangles into a figure and adds it to the document as one undoable
 * step. For a subdivision surface, placed corners are first merged into indexed vertices, then
 * closeSurface cleans the faces and renumbers the vertices before the mesh is built. For a
 * triangle mesh, corners go straight into the mesh, which merges them as triangles are added. Both
 * makers return a figure the caller owns, and commitAddedFigure hands it to the document.
 */
#include "commands/QxAddFigureRoads.h"

#include "commands/QxCornerMergeIndex.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxMeshBuilder.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <cstddef>

int addBuilderVertex(std::vector<Qx3DPoint>& vertices, const Qx3DPoint& point, QxMeshBuilder& builder)
{
    std::vector<int> found;
    if (builder.findPointsNear(found, subdivisionMergeTolerance, point))
        return found.front();
    // The index is taken before the push, so it is the new point's position. Vertices and builder
    // must grow together, as the builder reports these indices back.
    const int index = static_cast<int>(vertices.size());
    vertices.push_back(point);
    builder.insert(point, index);
    return index;
}

QxIndexedFaces mergePlacedFaces(const QxPlacedFaces& faces)
{
    // The hash grid finds the vertex addBuilderVertex would, in time that
    // does not grow with the size of a solid's flat sides.
    QxIndexedFaces merged;
    QxCornerMergeIndex index(subdivisionMergeTolerance);
    index.reserve(faces.corners.size() / 2);
    merged.indices.reserve(faces.corners.size());
    merged.counts = faces.counts;
    for (const Qx3DPoint& corner : faces.corners)
        merged.indices.push_back(index.addVertex(merged.vertices, corner));
    return merged;
}

namespace {

// Drops faces with fewer than three distinct corners, the repeated corners of
// the others (first occurrences kept, in order) and the vertices no face uses.
void closeSurface(const QxIndexedFaces& faces, std::vector<Qx3DPoint>& positions,
                  std::vector<std::vector<std::int32_t>>& indexLists, std::vector<std::int32_t>& counts)
{
    // Has two uses: first -1 marks a vertex as unused and 0 as used, then the used entries receive
    // their final number.
    std::vector<int> newIndex(faces.vertices.size(), -1);
    std::size_t start = 0;
    for (const int count : faces.counts) {
        std::vector<std::int32_t> corners;
        for (int k = 0; k < count; ++k) {
            const int index = faces.indices[start + static_cast<std::size_t>(k)];
            bool repeated = false;
            for (const std::int32_t earlier : corners)
                repeated = repeated || earlier == index;
            if (!repeated)
                corners.push_back(index);
        }
        // Advances by the original count, before a face can be dropped; otherwise the following
        // faces would read the wrong indices.
        start += static_cast<std::size_t>(count);
        // Corners 4, 7, 7, 9 leave the triangle 4, 7, 9, while 4, 4, 9 leaves two corners and is
        // dropped.
        if (corners.size() < 3)
            continue;
        for (std::int32_t& corner : corners)
            newIndex[static_cast<std::size_t>(corner)] = 0;
        counts.push_back(static_cast<std::int32_t>(corners.size()));
        indexLists.push_back(std::move(corners));
    }
    // Used vertices keep their relative order and close the gaps: if only 4, 7 and 9 are used,
    // they become 0, 1 and 2.
    for (std::size_t v = 0; v < faces.vertices.size(); ++v) {
        if (newIndex[v] < 0)
            continue;
        newIndex[v] = static_cast<int>(positions.size());
        positions.push_back(faces.vertices[v]);
    }
    for (std::vector<std::int32_t>& corners : indexLists)
        for (std::int32_t& corner : corners)
            corner = newIndex[static_cast<std::size_t>(corner)];
}

} // namespace

std::unique_ptr<QxModelFigure> makeSubdivisionFigure(QxIndexedFaces faces, QxMaterial* material)
{
    std::vector<Qx3DPoint> positions;
    std::vector<std::vector<std::int32_t>> indexLists;
    std::vector<std::int32_t> counts;
    closeSurface(faces, positions, indexLists, counts);
    // closeSurface has copied what is needed, so the input's memory is given back before the mesh
    // is built.
    faces = {};

    auto mesh = std::make_unique<QxSDivSurfaceMesh>(7);
    mesh->build(positions, indexLists, counts, {}, {});
    mesh->rebuildArrays();
    mesh->updateBoundingBox();
    auto figure = std::make_unique<QxSDivSurfaceFigure>();
    figure->setMaterial(material);
    figure->setShape(mesh.release());
    return figure;
}

std::unique_ptr<QxModelFigure> makeTriangleMeshFigure(const std::vector<Qx3DPoint>& triangleCorners,
                                                      QxMaterial* material,
                                                      const QxTriangleMeshFinish& finish)
{
    auto mesh = std::make_unique<QxTriangleMesh>();
    // Corners left over after the last full triple are ignored: 7 corners give two triangles, and
    // an empty list gives none.
    for (std::size_t i = 0; i + 2 < triangleCorners.size(); i += 3)
        mesh->addTriangle(Qx3DTriangle(triangleCorners[i], triangleCorners[i + 1], triangleCorners[i + 2]),
                          triangleMeshMergeTolerance);
    mesh->buildTopology();
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    // Set before setShape, so the angle is in place when the normals are computed. An angle of 0
    // is applied; only negative ones keep the default.
    if (finish.smoothingAngle >= 0.0)
        figure->smoothingAngle = static_cast<float>(finish.smoothingAngle);
    // setShape computes the normals while smooth shading is on.
    figure->smoothShading = finish.smoothDrawing && finish.computeNormals;
    figure->setShape(mesh.release());
    figure->setMaterial(material);
    figure->smoothShading = finish.smoothDrawing;
    // Covers flat drawing with normals, where setShape ran with smooth shading off. In the
    // opposite case, smooth drawing without normals, the switch was turned on only after setShape.
    if (finish.computeNormals && !finish.smoothDrawing)
        figure->updateNormals();
    return figure;
}

// The figure must not be null; accept() checks this before calling.
void commitAddedFigure(CMy3DViewDoc& document, QxViewManagerServices& views,
                       std::unique_ptr<QxModelFigure> figure, const std::u16string& undoName, bool select)
{
    if (select)
        figure->select(true);
    {
        QxDrawingLock lock(&views);
        document.addFigure(figure.release());
        auto* record = new QxFigureListUndoRecord(&document);
        record->name = undoName;
        // Relies on addFigure having appended the figure, so the last index is the new one; the
        // record must therefore be filled before anything else joins the list.
        recordAddedFigure(*record, static_cast<int>(document.getFigureList().size()) - 1);
        document.addUndoRecord(record);
        document.setSceneChanged();
        document.setModified();
    }
    // Stands outside the block so that the drawing lock has ended before the redraw.
    views.redraw(false);
}
