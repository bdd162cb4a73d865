/*
 * Turns the visible edges of triangle meshes into line segment figures. meshEdgeSegments picks the
 * edges of one mesh, and the command gives each segment the material and group of its mesh, then
 * reports the total. The meshes themselves are only read.
 */
#include "commands/document/QxMeshEdgeSegmentsCommand.h"

#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTriangle.h"

#include <cmath>
#include <string>

namespace {

Qx3DPoint meshFaceUnitNormal(const QxTriangleMeshFace* face) {
    const Qx3DTriangle triangle(*QxTriangleMesh::getFaceCorner(face, 0),
                                *QxTriangleMesh::getFaceCorner(face, 1),
                                *QxTriangleMesh::getFaceCorner(face, 2));
    return triangle.getNormal().normalized();
}

// The digits are plain ASCII, so each char can be widened by a cast: 12 gives "12本の線分を追加".
std::u16string meshEdgeCountText(int count) {
    std::u16string text;
    for (char c : std::to_string(count))
        text.push_back(static_cast<char16_t>(c));
    return text + u"本の線分を追加";
}

} // namespace

std::vector<Qx3DSegment> meshEdgeSegments(const QxTriangleMeshFigure& figure) {
    std::vector<Qx3DSegment> segments;
    const QxTriangleMesh* mesh = figure.getMesh();
    if (mesh == nullptr)
        return segments;
    // The angle is in degrees and compared by cosine, which falls as the angle grows. With 30 the
    // limit is about 0.866: faces meeting at 90 degrees give 0 and get a segment, faces 10 degrees
    // apart give 0.985 and do not.
    const double limit = std::cos(static_cast<double>(figure.smoothingAngle) * 0.0174532925199433);
    const auto& edges = mesh->getEdges();
    for (std::size_t e = 0; e < edges.size(); ++e) {
        const QxTriangleMeshEdge& edge = *edges[e];
        // This test also guards the one below: the normals are computed only when the edge has a
        // face on both sides.
        bool wanted = !figure.smoothShading || edge.faceB == nullptr || edge.faceA == nullptr;
        if (!wanted) {
            const double cosine = Qx3DPoint::dot(meshFaceUnitNormal(edge.faceA),
                                                 meshFaceUnitNormal(edge.faceB));
            // The margin lets an edge exactly at the smoothing angle count despite rounding. At
            // angle 0 the limit is 1, so even edges between coplanar faces are taken.
            wanted = cosine <= limit + 5e-05;
        }
        if (!wanted)
            continue;
        Qx3DSegment segment;
        mesh->getEdgeSegment(static_cast<int>(e), segment);
        segments.push_back(segment);
    }
    return segments;
}

void onMakeSegmentsAtMeshEdges(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request =
        wholeFiguresRequest({kFigureTriangleMesh}, u"角から線分を作成");
    std::vector<int> meshes;
    if (!takeCommandTargets(document, request, 33135, meshes))
        return;

    int added = 0;
    {
        QxCommandEdit edit(document);
        for (int index : meshes) {
            const auto& mesh = static_cast<const QxTriangleMeshFigure&>(
                *document.getFigureList()[static_cast<std::size_t>(index)]);
            for (const Qx3DSegment& segment : meshEdgeSegments(mesh)) {
                edit.addFigure(new QxLineSegmentFigure(segment, mesh.getMaterial()),
                               mesh.getGroup());
                ++added;
            }
        }
        edit.commit(u"辺の位置に線分を作成");
    }
    // Shown after the block has closed the edit, so the message does not appear while the edit is
    // still open.
    showCommandMessage(document, added >= 1 ? meshEdgeCountText(added)
                                            : std::u16string(u"線分は追加されませんでした。"));
}
