/*
 * Joins the selected polylines into one triangle mesh, working upwards in Z. Each shape is keyed
 * by its height in a sorted map, and a walk through the map bands each shape to the one before it.
 * The finished mesh goes into a figure, which QxCommandEdit appends and records.
 */
#include "commands/document/QxConnectSectionLoopsCommand.h"

#include "commands/document/QxCommandFrame.h"
#include "commands/document/QxPolylineBands.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

#include <map>
#include <memory>
#include <vector>

namespace {

// The middle of the shape's box in Z.
double sectionHeight(const QxPointList& shape) {
    double maxX, maxY, maxZ, minX, minY, minZ;
    shape.getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    const double height = (maxZ + minZ) / 2.0;
    // Only NaN differs from itself; it becomes 0 because a NaN key would break the ordering the
    // multimap relies on.
    return height == height ? height : 0.0;
}

} // namespace

void onConnectSectionLoops(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request = wholeFiguresRequest({4}, u"縦方向断面ループ連結");
    std::vector<int> targets;
    if (!takeCommandTargets(document, request, 33626, targets))
        return;

    QxCommandEdit edit(document);
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    // Lowest first; equal heights keep the selection order.
    std::multimap<double, const QxPointList*> byHeight;
    // The map holds pointers to shapes the polylines still own, which works because the sources
    // stay in the document.
    for (const int index : targets) {
        const auto* polyline = static_cast<const QxPolylineFigure*>(list[std::size_t(index)]);
        if (const QxPointList* shape = polyline->getPointList())
            byHeight.emplace(sectionHeight(*shape), shape);
    }

    auto mesh = std::make_unique<QxTriangleMesh>();
    const QxPointList* previous = nullptr;
    for (const auto& [height, shape] : byHeight) {
        // A pair with a polyline without segments is skipped.
        if (previous != nullptr)
            addPolylineBand(*mesh, *previous, *shape);
        // Heights 0, 5 and 10 give two bands, 0 to 5 and 5 to 10; the last shape is not joined
        // back to the first.
        previous = shape;
    }
    // Runs once after the last band, when the mesh has its final triangles, and before the figure
    // refreshes its normals.
    mesh->buildTopology();
    mesh->updateBoundingBox();

    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setShape(mesh.release());
    figure->setMaterial(document.getCurrentMaterial());
    figure->refreshNormals();
    edit.addFigure(figure.release(), nullptr);
    edit.commit(u"高さ方向で連結");
}
