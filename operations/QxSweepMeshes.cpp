/*
 * Builds and finishes the triangle meshes of sweeps. Triangles and caps are added to a bare mesh
 * first, sweepMeshFigure then moves that mesh into a figure, and finishSweptMesh corrects the
 * orientation once all faces are there.
 */
#include "operations/QxSweepMeshes.h"

#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "mesh/QxTriangleMeshSplitEdits.h"
#include "operations/QxOutlineTriangulation.h"

#include <vector>

void addSweepTriangle(QxTriangleMesh& mesh, const Qx3DPoint& a, const Qx3DPoint& b,
                      const Qx3DPoint& c) {
    // Merging the corners is what joins neighbouring triangles into one surface, on which the
    // isClosed test in finishSweptMesh depends.
    mesh.addTriangle(Qx3DTriangle(a, b, c), 1e-5);
}

void addSweepCap(QxTriangleMesh& mesh, const QxPointList& outline, bool reversed) {
    std::vector<Qx3DTriangle> cap;
    // An outline that cannot be filled leaves the mesh as it was, without this cap.
    if (!triangulateOutline(outline, cap))
        return;
    for (const Qx3DTriangle& t : cap) {
        // Swapping the last two corners reverses the winding, and with it the side the face points
        // to.
        if (reversed)
            addSweepTriangle(mesh, t.getVertex0(), t.getVertex2(), t.getVertex1());
        else
            addSweepTriangle(mesh, t.getVertex0(), t.getVertex1(), t.getVertex2());
    }
}

std::unique_ptr<QxTriangleMeshFigure> sweepMeshFigure(std::unique_ptr<QxTriangleMesh> mesh,
                                                      QxMaterial* material) {
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->smoothShading = false;
    figure->setShape(mesh.release());
    figure->setMaterial(material);
    return figure;
}

void finishSweptMesh(QxTriangleMeshFigure& figure, bool alignWhenOpen) {
    // Alignment comes before the volume, because the sign of a volume means something only when
    // the faces are wound consistently.
    if (alignWhenOpen && figure.getMesh() != nullptr && !figure.getMesh()->isClosed())
        alignOrientation(figure);
    const QxTriangleMesh* mesh = figure.getMesh();
    double volume = 0.0;
    Qx3DPoint centre;
    // A volume of -8 means the faces point inward, and reversing them makes it 8. When
    // computeVolume fails, the orientation is left alone.
    if (mesh != nullptr && computeVolume(*mesh, volume, centre) && volume < 0.0)
        figure.reverse();
    figure.smoothShading = false;
}
