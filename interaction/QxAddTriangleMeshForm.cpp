/*
 * Builds a triangle mesh point by point. Each point after the second forms a triangle with the
 * current open edge, whose end indices are the last entries of sideA and sideB; fanMode decides
 * which end then moves to the new point. Temporary triangles preview the result, and commitMesh
 * later rebuilds the same triangles from the stored points and sides.
 */
#include "interaction/QxAddTriangleMeshForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

// Records the open edge after point n, before that point is stored. In alternate mode, points 0 to
// 4 give sideA 0,2,2,4 and sideB 1,1,3,3, a strip; the other modes keep point 0 as a fixed pivot.
void appendFanSides(std::vector<int>& sideA, std::vector<int>& sideB, int n, int fanMode) {
    if (n == 1) {
        const bool right = fanMode == QxAddTriangleMeshForm::turnRight;
        sideA.push_back(right ? 1 : 0);
        sideB.push_back(right ? 0 : 1);
        return;
    }
    bool advanceA = false;
    if (fanMode == QxAddTriangleMeshForm::turnRight)
        advanceA = true;
    else if (fanMode == QxAddTriangleMeshForm::alternate)
        advanceA = n == 2 || sideA[sideA.size() - 1] == sideA[sideA.size() - 2];
    if (advanceA) {
        sideA.push_back(n);
        sideB.push_back(sideB.back());
    } else {
        sideA.push_back(sideA.back());
        sideB.push_back(n);
    }
}

std::vector<Qx3DTriangle> fanTriangles(const std::vector<Qx3DPoint>& points,
                                       const std::vector<int>& sideA,
                                       const std::vector<int>& sideB) {
    std::vector<Qx3DTriangle> triangles;
    triangles.reserve(sideA.size());
    for (std::size_t i = 1; i < sideA.size(); ++i) {
        const int a = sideA[i - 1];
        const int b = sideB[i - 1];
        // One side changes per step, and the changed one names the new point. From edge (2,1) to
        // (2,3) sideA is equal, so the triangle is 2, 1, 3.
        const int added = sideA[i] == a ? sideB[i] : sideA[i];
        triangles.emplace_back(points[static_cast<std::size_t>(a)],
                               points[static_cast<std::size_t>(b)],
                               points[static_cast<std::size_t>(added)]);
    }
    return triangles;
}

QxTriangleMesh* makePlacedMesh(const std::vector<Qx3DTriangle>& triangles) {
    auto* mesh = new QxTriangleMesh;
    for (const Qx3DTriangle& triangle : triangles)
        mesh->addTriangle(triangle, 1e-5);
    mesh->buildTopology();
    return mesh;
}

QxAddTriangleMeshForm::Remembered& QxAddTriangleMeshForm::remembered() {
    static Remembered values;
    return values;
}

QxAddTriangleMeshForm::QxAddTriangleMeshForm(QxViewManagerServices& views)
    : QxPlacingForm(views, remembered().collapsed), fanMode(remembered().fanMode) {}

QxAddTriangleMeshForm::~QxAddTriangleMeshForm() {
    remembered().fanMode = fanMode;
}

void QxAddTriangleMeshForm::addMeshPoint(const Qx3DPoint& world) {
    const int n = static_cast<int>(meshPoints.size());
    // Must run before appendFanSides, which moves the open edge that this triangle is built on.
    if (n >= 2) {
        views().addTemporaryTriangle(meshPoints[static_cast<std::size_t>(sideA.back())],
                                     meshPoints[static_cast<std::size_t>(sideB.back())], world,
                                     materialColour());
        views().redraw(false);
    }
    // The sides hold one entry fewer than the points, so the first point adds none. A changed
    // fanMode affects later points only.
    if (n >= 1)
        appendFanSides(sideA, sideB, n, fanMode);
    meshPoints.push_back(world);
    position = document().worldToUcs(world);
    writeFields();
}

void QxAddTriangleMeshForm::removeLastMeshPoint() {
    if (meshPoints.empty())
        return;
    // The removed point goes back into the fields, ready to be corrected.
    position = document().worldToUcs(meshPoints.back());
    if (!sideA.empty())
        sideA.pop_back();
    if (!sideB.empty())
        sideB.pop_back();
    // Tested before the point is popped: only the third and later points brought a temporary
    // triangle with them.
    if (meshPoints.size() >= 3) {
        views().removeLastTemporaryFigure();
        views().redraw(false);
    }
    meshPoints.pop_back();
    writeFields();
}

bool QxAddTriangleMeshForm::addTypedPoint() {
    if (!readFields())
        return false;
    const Qx3DPoint world = document().ucsToWorld(position);
    if (meshPoints.size() == 1 && beforeTypedSecondPoint)
        beforeTypedSecondPoint();
    addMeshPoint(world);
    return true;
}

std::vector<Qx3DTriangle> QxAddTriangleMeshForm::buildTriangles() const {
    return fanTriangles(meshPoints, sideA, sideB);
}

void QxAddTriangleMeshForm::ok() {
    // Unreadable fields keep the operation open. Typed values are not added as a point here; that
    // takes addTypedPoint.
    if (!readFields())
        return;
    endOperation();
}

bool QxAddTriangleMeshForm::commitMesh() {
    // Fewer than three points make no triangle, so this returns before anything is allocated.
    if (meshPoints.size() < 3)
        return false;
    QxTriangleMesh* mesh = makePlacedMesh(buildTriangles());
    auto* figure = new QxTriangleMeshFigure;
    figure->setShape(mesh);
    figure->setMaterial(material);
    commitFigure(figure, u"三角形メッシュの追加");
    return true;
}
