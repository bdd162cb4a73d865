/*
 * Builds one triangle mesh from the point lists of two selected polylines and adds it as a new
 * figure. The edit is opened only once exactly two targets are known, and it is abandoned if no
 * band can be made, so a failed run leaves no history entry.
 */
#include "commands/document/QxMeshBetweenPolylinesCommand.h"

#include "commands/document/QxCommandFrame.h"
#include "commands/document/QxPolylineBands.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxEdgeFlips.h"

#include <memory>
#include <vector>

void onMeshBetweenPolylines(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request =
        wholeFiguresRequest({4}, u"2つのポリラインの間に三角形メッシュ作成");
    std::vector<int> targets;
    if (!takeCommandTargets(document, request, 32992, targets))
        return;
    if (targets.size() != 2) {
        showCommandMessage(document, u"この操作は、ポリラインを2つ選択してから行って下さい。");
        return;
    }

    QxCommandEdit edit(document);
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    // The casts rely on the request above, which admits figure type 4 only.
    const auto* first = static_cast<const QxPolylineFigure*>(list[std::size_t(targets[0])]);
    const auto* second = static_cast<const QxPolylineFigure*>(list[std::size_t(targets[1])]);
    if (first->getPointList() == nullptr || second->getPointList() == nullptr) {
        edit.abandon();
        return;
    }
    auto mesh = std::make_unique<QxTriangleMesh>();
    // A polyline without segments gives no band: nothing is made.
    if (!addPolylineBand(*mesh, *first->getPointList(), *second->getPointList())) {
        edit.abandon();
        return;
    }
    // The flips work on edges shared by two triangles, so the topology must be built first.
    mesh->buildTopology();
    flipEdgesToDelaunay(*mesh);
    mesh->updateBoundingBox();

    auto figure = std::make_unique<QxTriangleMeshFigure>();
    // The figure takes the mesh over here; its normals are refreshed after that, from the flipped
    // triangles.
    figure->setShape(mesh.release());
    figure->setMaterial(sharedMaterialOf(document, targets));
    figure->refreshNormals();
    QxGroupNode* group = sharedGroupOf(document, targets);
    edit.addFigure(figure.release(), group);
    edit.commit(u"2つのポリラインの間に面を作成");
}
