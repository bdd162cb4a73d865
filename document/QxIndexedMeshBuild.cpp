#include "document/QxIndexedMeshBuild.h"

#include "figures/trimesh/QxTriangleMesh.h"

std::vector<bool> buildIndexedTriangleMesh(QxTriangleMesh& mesh,
                                           const std::vector<Qx3DPoint>& points,
                                           const std::vector<std::int32_t>& c0,
                                           const std::vector<std::int32_t>& c1,
                                           const std::vector<std::int32_t>& c2) {
    // The build's flags are true exactly for the faces it made, in order.
    std::vector<bool> kept;
    if (!mesh.build(kept, points, c0, c1, c2)) {
        kept.assign(c0.size(), false);
        mesh.clear();
    } else if (mesh.getFaceCount() == 0) {
        // Nothing usable: an empty mesh, open for triangles like a new one.
        mesh.clear();
    }
    return kept;
}
