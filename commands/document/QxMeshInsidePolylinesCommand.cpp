/*
 * Fills closed polylines with triangles, one new mesh figure per polyline. The filling is worked
 * out on a copy whose points are flattened onto a plane, while the mesh is built from the original
 * points, so a polyline that is not flat keeps its shape. Both steps are linked by vertex index
 * alone, so the flattened copy must keep the number and order of the points. Messages are gathered
 * during the loop and shown after the edit has ended.
 */
#include "commands/document/QxMeshInsidePolylinesCommand.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/trimesh/QxPolygonFilling.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxPointList.h"
#include "interaction/QxMakeMeshInPolylineForm.h"
#include "mesh/QxEdgeFlips.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Adds up the normals of the triangles that join the centre to each segment. For a flat convex
// outline they all point the same way; for a bent one the sum gives a mean direction.
Qx3DPoint automaticPlaneNormal(const QxPointList& shape, const Qx3DPoint& centre) {
    Qx3DPoint normal(0.0, 0.0, 0.0);
    for (int i = 0; i < shape.getSegmentCount(); ++i) {
        const Qx3DSegment s = shape.getSegment(i).segment;
        normal += Qx3DTriangle(centre, s.getStart(), s.getEnd()).getNormal();
    }
    // A sum close to zero has no usable direction, as when there are no segments or the two loops
    // of a figure eight cancel out. The z axis is taken instead, which also avoids normalizing a
    // null vector.
    if (std::fabs(normal.x) < 1e-7 && std::fabs(normal.y) < 1e-7 && std::fabs(normal.z) < 1e-7)
        return {0.0, 0.0, 1.0};
    normal.normalize();
    return normal;
}

// Shows the messages collected while the drawing lock was held, in order.
void showCollectedMessages(CMy3DViewDoc& document, const std::vector<std::u16string>& messages) {
    for (const std::u16string& text : messages)
        showCommandMessage(document, text);
}

} // namespace

std::vector<Qx3DPoint> projectPolylineVertices(const QxPointList& shape, int plane,
                                               const Qx3DPoint& normal) {
    std::vector<Qx3DPoint> points(static_cast<std::size_t>(shape.getVertexCount()));
    for (int i = 0; i < shape.getVertexCount(); ++i)
        shape.getVertex(points[std::size_t(i)], i);

    Qx3DPoint planePoint(0.0, 0.0, 0.0);
    // The caller's normal matters for Specified only: the three axis planes return early, and the
    // automatic case replaces it.
    Qx3DPoint planeNormal = normal;
    switch (plane) {
    // The axis planes go through the origin, so flattening just clears one coordinate: (2, 3, 5)
    // becomes (2, 3, 0) here.
    case QxMakeMeshInPolylineForm::XY:
        for (Qx3DPoint& p : points)
            p.z = 0.0;
        return points;
    case QxMakeMeshInPolylineForm::YZ:
        for (Qx3DPoint& p : points)
            p.x = 0.0;
        return points;
    case QxMakeMeshInPolylineForm::ZX:
        for (Qx3DPoint& p : points)
            p.y = 0.0;
        return points;
    // The plane goes through the origin, where planePoint still is.
    case QxMakeMeshInPolylineForm::Specified:
        break;
    // The automatic plane goes through the mean of the points; corners (0,0,1), (2,0,1), (2,2,1),
    // (0,2,1) give (1,1,1). The test for an empty list prevents a division by zero.
    default: {
        if (!points.empty()) {
            for (const Qx3DPoint& p : points)
                planePoint += p;
            planePoint *= 1.0 / static_cast<double>(points.size());
        }
        planeNormal = automaticPlaneNormal(shape, planePoint);
        break;
    }
    }
    // A point for which the projection fails keeps its place, so the result has as many points as
    // the polyline in the same order.
    for (Qx3DPoint& p : points) {
        Qx3DPoint projected;
        // The orthogonal projection onto the plane through planePoint.
        if (closestPointOnLine(p, planeNormal, projected, planePoint))
            p = projected;
    }
    return points;
}

void onMeshInsidePolylines(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request = wholeFiguresRequest({4}, u"内部に三角形メッシュ作成");
    std::vector<int> targets;
    if (!takeCommandTargets(document, request, 32872, targets))
        return;

    QxMakeMeshInPolylineForm form(document.viewManager());
    if (!runCommandForm(form))
        return;
    const Qx3DPoint normal(form.normal[0], form.normal[1], form.normal[2]);

    // Message boxes wait until the drawing lock is released.
    std::vector<std::u16string> messages;
    // Only a flag, so its message appears once however many polylines fail; an open polyline adds
    // a message of its own each time.
    bool polylineWithoutTriangles = false;
    {
        QxCommandEdit edit(document);
        QxDocumentPrompts* prompts = document.prompts();
        if (prompts != nullptr)
            prompts->setWaitCursor(true);
        const std::vector<QxModelFigure*>& list = document.getFigureList();
        for (const int index : targets) {
            const auto* polyline = static_cast<const QxPolylineFigure*>(list[std::size_t(index)]);
            const QxPointList* shape = polyline->getPointList();
            if (shape == nullptr || !shape->isClosed()) {
                messages.push_back(u"閉じていないポリラインがありました。"
                                   u"このポリラインの内部には面を作成できません。");
                continue;
            }
            // The triangles are found on a flattened copy; the copy's own
            // vertices (the polyline's points) carry them.
            QxPointList flat;
            flat.assign(*shape);
            // The original positions have to be saved before the copy is flattened below, because
            // the mesh is built from them.
            std::vector<Qx3DPoint> corners(static_cast<std::size_t>(flat.getVertexCount()));
            for (int i = 0; i < flat.getVertexCount(); ++i)
                flat.getVertex(corners[std::size_t(i)], i);
            const std::vector<Qx3DPoint> projected =
                projectPolylineVertices(flat, form.plane, normal);
            for (int i = 0; i < flat.getVertexCount(); ++i)
                flat.setVertex(projected[std::size_t(i)], i);

            std::vector<std::int32_t> c0, c1, c2;
            std::vector<bool> accepted;
            auto mesh = std::make_unique<QxTriangleMesh>();
            // The order counts: build needs the corner indices that the filling delivers, and the
            // face count means something only after build. A failure at any step skips this
            // polyline and leaves the others to go on.
            if (!fillPolygonsWithTriangles(flat, c0, c1, c2) || c0.empty() ||
                !mesh->build(accepted, corners, c0, c1, c2) || mesh->getFaceCount() == 0) {
                polylineWithoutTriangles = true;
                continue;
            }
            // The filling chose its diagonals on the flattened points, where height differences
            // are lost. On the real points the other diagonal of a quad can give a smaller
            // surface, so the edges are flipped again here.
            flipEdgesToMinimizeArea(*mesh);
            mesh->updateBoundingBox();
            auto figure = std::make_unique<QxTriangleMeshFigure>();
            figure->setShape(mesh.release());
            figure->setMaterial(polyline->getMaterial());
            figure->refreshNormals();
            // The new figure joins the polyline's group and has its material; the polyline itself
            // stays in the document.
            edit.addFigure(figure.release(), polyline->getGroup());
        }
        if (prompts != nullptr)
            prompts->setWaitCursor(false);
        // When no polyline could be filled, the edit is abandoned rather than committed without a
        // figure.
        if (edit.hasAddedFigures())
            edit.commit(u"ポリラインの内部に面を作成");
        else
            edit.abandon();
    }
    // The block above has ended, so the edit is gone before the first message box opens.
    showCollectedMessages(document, messages);
    if (polylineWithoutTriangles)
        showCommandMessage(document,
                           u"線が細かすぎるなどの理由で、面が作成できないポリラインがありました。");
}
