#pragma once
// The work a figures chunk's read leaves for one pass once every record of it
// is read: the triangle meshes' builds (indexed triangles matched into the
// mesh's records, the per-triangle lists trimmed to the kept faces, the
// shading normals); a subdivision surface's refined surface and a NURBS
// surface's triangles wait for their first reader. The pass runs the figures on the loader's
// team when there is enough work; each figure ends exactly as its own
// record's read would have left it.

#include "figures/trimesh/QxTriangleTexCoords.h"
#include "geometry/Qx3DPoint.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QxGroupNode;
class QxMaterial;
class QxModelFigure;
class QxTriangleMeshFigure;

// A mesh record as read: its figure (settings applied, no shape yet) and the
// indexed triangles with their per-triangle lists.
struct QxMeshBuildInput {
    QxTriangleMeshFigure* figure = nullptr;
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> c0, c1, c2;
    QxTriangleTexCoordsKinds textures;
    std::vector<QxMaterial*> materials;
    bool hasMaterials = false;
};

// Builds the input's mesh and gives it, its per-triangle lists and its
// normals to the figure; false, the figure left without a shape, when no
// triangle makes a face. The input keeps only its figure, its arrays released
// either way (document/QxTriangleMeshRecords.cpp).
bool buildMeshFigure(QxMeshBuildInput& input);

struct QxDeferredFigureBuilds {
    // Whether mesh records leave their builds here:
    // only when the read starts with a team to share them (alone, a figure
    // built as it is read is warm in the cache).
    bool leaveBuilds = false;
    std::vector<QxMeshBuildInput> meshBuilds;
    // Group memberships in record order, given once the builds are done (a
    // mesh without faces then leaves the read without joining its group).
    std::vector<std::pair<QxModelFigure*, QxGroupNode*>> memberships;
};

// Runs the deferred work: the meshes (a large one alone with its own team,
// the others shared across the team); a mesh
// without faces is taken out of `figures` as its read would have dropped it;
// then the memberships. When `stop` is set
// the builds left are skipped (the caller then raises). Raises what a build
// raised (std::bad_alloc when one ran out of memory), once every other build
// of the pass is done.
void finishDeferredFigureBuilds(QxDeferredFigureBuilds& work,
                                std::vector<std::unique_ptr<QxModelFigure>>& figures,
                                const std::atomic<bool>* stop);
