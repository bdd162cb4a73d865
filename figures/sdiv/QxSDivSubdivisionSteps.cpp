/*
 * Passes a kind number on to one of three mesh refinement calls. The selection reaches the mesh
 * only for kind 2; kinds 0 and 1 leave its bits just as the caller had them.
 */
#include "figures/sdiv/QxSDivSubdivisionSteps.h"

void subdivideQuadBased(QxSDivMesh& mesh) {
    mesh.subdivide();
}

void subdivideTriangleQuadBased(QxSDivMesh& mesh) {
    mesh.dooSabinSubdivide();
}

void subdivideTriangleBased(QxSDivMesh& mesh, std::vector<bool>& selection) {
    mesh.loopSubdivideSelection(selection);
}

void runSubdivisionStep(QxSDivMesh& mesh, int kind, std::vector<bool>& selection) {
    switch (kind) {
    case 0:
        subdivideQuadBased(mesh);
        break;
    case 1:
        subdivideTriangleQuadBased(mesh);
        break;
    case 2:
        subdivideTriangleBased(mesh, selection);
        break;
    default:
        break;
    }
}
