/*
 * Converts each subdivision mesh into cubic Bezier patches and adds one surface figure per patch,
 * leaving the source figures in the document. sdivSurfacePatches does the geometry on a copy of
 * the mesh, and bezierPatchSurface wraps each patch as a surface. The command checks all the
 * sources before it changes anything, then locks drawing, registers one undo record and notes
 * every added figure in it. The view manager may be null; selection, locking and redraw allow for
 * that.
 */
#include "commands/nurbs/QxSurfacesFromSDivCommand.h"

#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/sdiv/QxSDivSubdivisionSteps.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "nurbs/QxNurbsSurface.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <cstddef>
#include <memory>

namespace {

bool allFacesQuadrilateral(QxSDivSurfaceMesh& mesh) {
    for (std::size_t i = 0; i < mesh.faces.size(); ++i) {
        QxSDivFaceCorners corners;
        // Faces whose corners cannot be fetched are passed over; only a fetched face with a corner
        // count other than 4 fails the mesh.
        if (mesh.getFaceVertices(static_cast<std::int32_t>(i), corners) && corners.corners.size() != 4)
            return false;
    }
    return true;
}

} // namespace

std::vector<QxBezierPatch> sdivSurfacePatches(const QxSDivSurfaceMesh& mesh) {
    // The vertices are moved below, so the work is done on a copy and the document's mesh keeps
    // its shape.
    QxSDivSurfaceMesh copy(mesh);
    std::vector<Qx3DPoint> offsets;
    copy.computeSmoothingOffsets(offsets);
    std::vector<Qx3DPoint*> vertices;
    copy.collectVertices(vertices);
    // Offsets pair with vertices by index, and the loop stops at the shorter list. Each vertex
    // moves by 0.6 of its offset: (0, 0, 10) shifts it by 6 in z. With no offsets the vertices
    // stay put.
    if (!offsets.empty())
        for (std::size_t i = 0; i < vertices.size() && i < offsets.size(); ++i)
            *vertices[i] += offsets[i] * 0.6;
    std::vector<QxBezierPatch> patches;
    copy.buildBezierPatches(patches, subdivideTriangleQuadBased);
    return patches;
}

QxNurbsSurface* bezierPatchSurface(const QxBezierPatch& patch) {
    std::vector<Qx4DPoint> grid;
    grid.reserve(patch.size());
    // Each point gets weight 1, so the surface is not rational. The 4 by 4 grid declared below
    // needs 16 points from the patch.
    for (const Qx3DPoint& p : patch)
        grid.emplace_back(p.x, p.y, p.z, 1.0);
    // Clamped cubic knots without interior ones: 4 control points plus degree 3 plus 1 makes 8
    // knots, and the surface spans a single patch from 0 to 1 in both directions.
    const std::vector<double> knots{0, 0, 0, 0, 1, 1, 1, 1};
    auto surface = std::make_unique<QxNurbsSurface>();
    surface->init(knots, knots, 4, 4, std::move(grid), 3, 3, false, false, false, 0.0, false);
    surface->updateBoundingBox();
    // Ownership passes to the caller; in this command the pointer goes straight to setShape.
    return surface.release();
}

void onSurfaceFromSDivSurface(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request =
        wholeFiguresRequest({kFigureSDivSurface}, u"細分割曲面から作成");
    std::vector<int> targets;
    QxViewManagerServices* views = document.viewManager();
    const bool found = views != nullptr
                           ? views->requireSelectionBeforeCommand(targets, request,
                                                                  QxSurfacesFromSDivCommandId::fromSDiv)
                           : gatherCommandTargets(document, targets, request);
    if (!found)
        return;

    std::vector<QxSDivSurfaceFigure*> figures;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (const int index : targets) {
        auto* figure = dynamic_cast<QxSDivSurfaceFigure*>(list[static_cast<std::size_t>(index)]);
        if (figure == nullptr || figure->controlMesh() == nullptr)
            continue;
        // One unsuitable mesh refuses the whole command, and the return comes before any figure is
        // made, so no source is converted alone.
        if (!allFacesQuadrilateral(*figure->controlMesh())) {
            showCommandMessage(document, u"四角形でない面があります。すべての面を四角形にして下さい。");
            return;
        }
        figures.push_back(figure);
    }

    resetInteractionForCommand(document);
    if (views != nullptr) {
        // Drawing threads are waited for and locked out before the figure list grows, and released
        // only after the last figure is added.
        views->waitForDrawingThreads();
        views->lockDrawing();
    }
    // The entry goes into the history first; the figures are noted in it as
    // they are added.
    auto* record = new QxFigureListUndoRecord(&document);
    document.addUndoRecord(record);
    for (QxSDivSurfaceFigure* source : figures) {
        for (const QxBezierPatch& patch : sdivSurfacePatches(*source->controlMesh())) {
            auto* figure = new QxNurbsSurfaceFigure();
            figure->setMaterial(source->getMaterial());
            figure->setShape(bezierPatchSurface(patch));
            if (QxGroupNode* group = source->getGroup())
                group->addMember(figure, true);
            document.addFigure(figure);
            // Read right after addFigure, when the new figure is the last in the list: with 8
            // figures afterwards, index 7 is recorded.
            record->recordAddedFigure(static_cast<int>(document.getFigureList().size()) - 1);
        }
    }
    document.setSceneChanged();
    document.setModified();
    if (views != nullptr) {
        views->unlockDrawing();
        views->redraw(false);
    }
}
