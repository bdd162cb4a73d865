/* A command extension that builds a triangle mesh and a subdivision cube
 * from plain C arrays inside one undo command, walks both through element
 * handles and logs what the exports answered. */

#include "api/public/km_api.h"
#include "tests/api/extensions/extension_log.h"

#include <stdio.h>
#include <stdlib.h>

/* Runs two builders in a row, a tetrahedron and then a cube, and reports what the calls answer as
   log lines instead of judging it. Each builder makes its own figure, adds it to the document,
   reads it back through vertex, triangle or face handles and releases every handle it was given.
   The builders share no state, so they meet only in the order of the log and in the undo command
   around them. */
static void meshWalkLog(const char* text, long value) { extensionLogLine("mesh", text, value); }

void kmc_getVersion(int32_t* major, int32_t* minor) {
    *major = 1;
    *minor = 0;
}

const char16_t* kmc_getName(void) {
    return u"メッシュ\n歩行";
}

static void meshWalkTetrahedron(void) {
    double x[4] = {0, 1, 0, 0}, y[4] = {0, 0, 1, 0}, z[4] = {0, 0, 0, 1};
    /* Corners run counterclockwise seen from outside, so the two triangles at an edge cross it in
       opposite directions: t0 goes from 2 to 1, t2 from 1 to 2. */
    int32_t t0[3] = {0, 2, 1}, t1[3] = {0, 1, 3}, t2[3] = {1, 2, 3}, t3[3] = {0, 3, 2};
    int32_t* triangles[4] = {t0, t1, t2, t3};
    km_handle mesh = km_model_makeTriangleMesh();
    meshWalkLog("init", km_triangleMesh_init(mesh, x, y, z, 4, triangles, 4));
    meshWalkLog("addMesh", km_model_addFigure(mesh));
    meshWalkLog("closed", km_triangleMesh_isClosed(mesh));
    long neighbours = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        km_handle triangle = km_triangleMesh_getTriangle(mesh, i);
        /* Edge 3 is one past a triangle's last edge. A closed tetrahedron gives 4 x 3 = 12
           neighbours, and a larger total means edge 3 was accepted. */
        for (uint32_t edge = 0; edge < 4; ++edge) {
            km_handle next = NULL;
            if (km_triangleMeshTriangle_getNextTriangle(triangle, edge, &next)) {
                ++neighbours;
                km_object_decrementRefCount(next);
            }
        }
        km_object_decrementRefCount(triangle);
    }
    meshWalkLog("neighbours", neighbours);
    double rx[4], ry[4], rz[4];
    int32_t r0[3], r1[3], r2[3], r3[3];
    int32_t* read[4] = {r0, r1, r2, r3};
    /* Room for 3 triangles is one short of the 4 stored; the next call gives exact room. */
    meshWalkLog("structureShort", km_triangleMesh_getStructure_n(mesh, rx, ry, rz, read, 4, 3));
    meshWalkLog("structure", km_triangleMesh_getStructure_n(mesh, rx, ry, rz, read, 4, 4));
    meshWalkLog("lastCorner", r3[2]);
    /* Vertex 3 is a corner of t1, t2 and t3, hence 3 triangles. The handle is kept past eraseAll
       to log what it answers once the mesh is emptied. */
    km_handle vertex = km_triangleMesh_getVertex(mesh, 3);
    meshWalkLog("apexTriangles", km_triangleMeshVertex_getTriangleCount(vertex));
    km_triangleMesh_eraseAll(mesh);
    meshWalkLog("staleTriangles", km_triangleMeshVertex_getTriangleCount(vertex));
    km_object_decrementRefCount(vertex);
    meshWalkLog("reinit", km_triangleMesh_init(mesh, x, y, z, 4, triangles, 4));
    km_object_decrementRefCount(mesh);
}

static void meshWalkCube(void) {
    double x[8] = {0, 1, 1, 0, 0, 1, 1, 0}, y[8] = {0, 0, 1, 1, 0, 0, 1, 1},
           z[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    int32_t f0[4] = {0, 3, 2, 1}, f1[4] = {4, 5, 6, 7}, f2[4] = {0, 1, 5, 4}, f3[4] = {1, 2, 6, 5},
            f4[4] = {2, 3, 7, 6}, f5[4] = {3, 0, 4, 7};
    int32_t* faces[6] = {f0, f1, f2, f3, f4, f5};
    int32_t sizes[6] = {4, 4, 4, 4, 4, 4};
    /* The third face claims 2 corners, too few for a polygon. This list goes in first, so the good
       init also shows whether the surface still works after a bad one. */
    int32_t badSizes[6] = {4, 4, 2, 4, 4, 4};
    km_handle surface = km_model_makeSDivSurface();
    meshWalkLog("cubeBad", km_sDivSurface_init(surface, x, y, z, 8, faces, badSizes, 6));
    meshWalkLog("cube", km_sDivSurface_init(surface, x, y, z, 8, faces, sizes, 6));
    meshWalkLog("addCube", km_model_addFigure(surface));
    meshWalkLog("cubeClosed", km_sDivSurface_isClosed(surface));
    km_handle corner = km_sDivSurface_getVertex(surface, 0);
    km_handle around[3] = {NULL, NULL, NULL};
    /* Corner 0 lies on f0, f2 and f5, so room for 2 is short and room for 3 is exact. */
    meshWalkLog("cornerFacesShort", km_sDivSurfaceVertex_getFaces_n(corner, around, 2));
    meshWalkLog("cornerFaces", km_sDivSurfaceVertex_getFaces_n(corner, around, 3));
    long corners = 0;
    for (int i = 0; i < 3; ++i) {
        corners += km_sDivSurfaceFace_getVertexCount(around[i]);
        km_object_decrementRefCount(around[i]);
    }
    meshWalkLog("cornerFaceCorners", corners);
    km_object_decrementRefCount(corner);
    km_handle tessellated = km_sDivSurface_getTessellatedSurface(surface);
    meshWalkLog("tessellatedTriangles", km_triangleMesh_getTriangleCount(tessellated));
    km_object_decrementRefCount(tessellated);
    km_object_decrementRefCount(surface);
}

void kmc_execute(void) {
    meshWalkLog("begin", km_model_beginUndoCommand(u"メッシュ"));
    meshWalkTetrahedron();
    meshWalkCube();
    meshWalkLog("end", km_model_endUndoCommand());
}
