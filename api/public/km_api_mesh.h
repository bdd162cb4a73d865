/* KalvenModeller extension interface: triangle meshes and subdivision surfaces.
 * Included by km_api.h; include that header, not this one. */
#ifndef KM_API_MESH_H
#define KM_API_MESH_H

#ifndef KM_API_H
#error "include km_api.h"
#endif

/* ---- model: making (a new, unadded figure with the first material) ---- */

/* A triangle mesh without triangles (smoothing angle 60, smooth shading). */
KM_API km_handle km_model_makeTriangleMesh(void) KM_NOEXCEPT;
/* A subdivision surface with an empty control mesh (level 2). */
KM_API km_handle km_model_makeSDivSurface(void) KM_NOEXCEPT;

/* ---- triangleMeshVertex (kind 9) ----
 * Element handles fail once their mesh was rebuilt or emptied. */

KM_API km_handle km_triangleMeshVertex_getTriangleMesh(km_handle vertex) KM_NOEXCEPT;
KM_API void km_triangleMeshVertex_getPosition(km_handle vertex, double* x, double* y,
                                              double* z) KM_NOEXCEPT;
/* Normals and bounding box are not recomputed. */
KM_API void km_triangleMeshVertex_setPosition(km_handle vertex, double x, double y,
                                              double z) KM_NOEXCEPT;
KM_API int32_t km_triangleMeshVertex_getTriangleCount(km_handle vertex) KM_NOEXCEPT;
/* One new triangle handle per triangle around the vertex. */
KM_API void km_triangleMeshVertex_getTriangles(km_handle vertex, km_handle* triangles) KM_NOEXCEPT;
KM_API km_bool km_triangleMeshVertex_getTriangles_n(km_handle vertex, km_handle* triangles,
                                                    uint32_t capacity) KM_NOEXCEPT;

/* ---- triangleMeshTriangle (kind 10) ---- */

KM_API km_handle km_triangleMeshTriangle_getTriangleMesh(km_handle triangle) KM_NOEXCEPT;
/* New vertex handles of corners 0, 1 and 2 (three entries). */
KM_API void km_triangleMeshTriangle_getVertices(km_handle triangle, km_handle* vertices) KM_NOEXCEPT;
/* The triangle across edge 0, 1 or 2; false at a boundary. */
KM_API km_bool km_triangleMeshTriangle_getNextTriangle(km_handle triangle, uint32_t edge,
                                                       km_handle* next) KM_NOEXCEPT;
KM_API km_bool km_triangleMeshTriangle_isPartSelected(km_handle triangle) KM_NOEXCEPT;
KM_API void km_triangleMeshTriangle_selectPart(km_handle triangle, km_bool select) KM_NOEXCEPT;
/* Texture kinds 0..6. With a mapping of the kind: a new texture handle and
 * u, v of corners 0..2 (three entries each); false, outputs untouched,
 * without one. */
KM_API km_bool km_triangleMeshTriangle_getTexture(km_handle triangle, int32_t kind,
                                                  km_handle* texture, double* u,
                                                  double* v) KM_NOEXCEPT;
/* Null deletes the kind's mapping (true also without one). A mesh of the
 * model takes only a texture of the model. */
KM_API km_bool km_triangleMeshTriangle_setTexture(km_handle triangle, int32_t kind,
                                                  km_handle texture, const double* u,
                                                  const double* v) KM_NOEXCEPT;
/* Null without an own material. */
KM_API km_handle km_triangleMeshTriangle_getPartialMaterial(km_handle triangle) KM_NOEXCEPT;
/* Null removes the own material. A mesh of the model takes only a material
 * of the model. */
KM_API km_bool km_triangleMeshTriangle_setPartialMaterial(km_handle triangle,
                                                          km_handle material) KM_NOEXCEPT;

/* ---- triangleMesh (figure type 3) ---- */

/* Replaces the mesh: triangles[t] points at three vertex indexes. Triangles
 * with an index outside the vertices are left out, so are unused vertices.
 * False, nothing changed, without triangles, when every one is left out, or
 * for a coordinate that is not finite. */
KM_API km_bool km_triangleMesh_init(km_handle mesh, const double* x, const double* y,
                                    const double* z, uint32_t vertexCount,
                                    int32_t* const* triangles, uint32_t triangleCount) KM_NOEXCEPT;
/* Replaces the mesh by count free triangles: corner k of triangle i is
 * (x[3i+k], y[3i+k], z[3i+k]); corners within 1e-5 are merged. */
KM_API km_bool km_triangleMesh_initWithTriangles(km_handle mesh, const double* x, const double* y,
                                                 const double* z, uint32_t count) KM_NOEXCEPT;
KM_API km_bool km_triangleMesh_isClosed(km_handle mesh) KM_NOEXCEPT;
KM_API int32_t km_triangleMesh_getVertexCount(km_handle mesh) KM_NOEXCEPT;
KM_API int32_t km_triangleMesh_getTriangleCount(km_handle mesh) KM_NOEXCEPT;
KM_API km_handle km_triangleMesh_getVertex(km_handle mesh, uint32_t index) KM_NOEXCEPT;
KM_API km_handle km_triangleMesh_getTriangle(km_handle mesh, uint32_t index) KM_NOEXCEPT;
/* Empties the mesh; per-triangle materials are kept. */
KM_API void km_triangleMesh_eraseAll(km_handle mesh) KM_NOEXCEPT;
/* Vertex positions and, through triangles[t], three indexes per triangle:
 * the layout km_triangleMesh_init reads. */
KM_API void km_triangleMesh_getStructure(km_handle mesh, double* x, double* y, double* z,
                                         int32_t* const* triangles) KM_NOEXCEPT;
KM_API km_bool km_triangleMesh_getStructure_n(km_handle mesh, double* x, double* y, double* z,
                                              int32_t* const* triangles, uint32_t vertexCapacity,
                                              uint32_t triangleCapacity) KM_NOEXCEPT;
/* The smoothing angle in degrees goes to angle. */
KM_API km_bool km_triangleMesh_isSmoothShading(km_handle mesh, double* angle) KM_NOEXCEPT;
KM_API km_bool km_triangleMesh_setSmoothShading(km_handle mesh, km_bool smooth,
                                                double angle) KM_NOEXCEPT;
KM_API void km_triangleMesh_recalcNormalVectors(km_handle mesh) KM_NOEXCEPT;
KM_API km_bool km_triangleMesh_isTherePartialMaterial(km_handle mesh) KM_NOEXCEPT;
/* 0 standard, 1 wireframe, 2 box outline, 3 surface and edges. */
KM_API int32_t km_triangleMesh_getDrawType(km_handle mesh) KM_NOEXCEPT;
KM_API km_bool km_triangleMesh_setDrawType(km_handle mesh, int32_t type) KM_NOEXCEPT;
KM_API km_bool km_triangleMesh_isAutoDivisionForRendering(km_handle mesh) KM_NOEXCEPT;
KM_API void km_triangleMesh_setAutoDivisionForRendering(km_handle mesh,
                                                        km_bool divide) KM_NOEXCEPT;

/* ---- sDivSurfaceVertex (kind 11) ----
 * Element handles fail once their control mesh was rebuilt or edited. */

KM_API km_handle km_sDivSurfaceVertex_getSDivSurface(km_handle vertex) KM_NOEXCEPT;
KM_API void km_sDivSurfaceVertex_getPosition(km_handle vertex, double* x, double* y,
                                             double* z) KM_NOEXCEPT;
/* The subdivided surface follows at km_sDivSurface_recalcSurfaceData. */
KM_API void km_sDivSurfaceVertex_setPosition(km_handle vertex, double x, double y,
                                             double z) KM_NOEXCEPT;
KM_API int32_t km_sDivSurfaceVertex_getFaceCount(km_handle vertex) KM_NOEXCEPT;
KM_API void km_sDivSurfaceVertex_getFaces(km_handle vertex, km_handle* faces) KM_NOEXCEPT;
KM_API km_bool km_sDivSurfaceVertex_getFaces_n(km_handle vertex, km_handle* faces,
                                               uint32_t capacity) KM_NOEXCEPT;
KM_API km_bool km_sDivSurfaceVertex_isCusp(km_handle vertex) KM_NOEXCEPT;
KM_API void km_sDivSurfaceVertex_setCusp(km_handle vertex, km_bool cusp) KM_NOEXCEPT;

/* ---- sDivSurfaceFace (kind 12) ---- */

KM_API km_handle km_sDivSurfaceFace_getSDivSurface(km_handle face) KM_NOEXCEPT;
KM_API km_bool km_sDivSurfaceFace_isPartSelected(km_handle face) KM_NOEXCEPT;
/* False while the figure's group has its selection locked. */
KM_API km_bool km_sDivSurfaceFace_selectPart(km_handle face, km_bool select) KM_NOEXCEPT;
KM_API int32_t km_sDivSurfaceFace_getVertexCount(km_handle face) KM_NOEXCEPT;
/* One new vertex handle per corner, in corner order. */
KM_API void km_sDivSurfaceFace_getVertex(km_handle face, km_handle* vertices) KM_NOEXCEPT;
KM_API km_bool km_sDivSurfaceFace_getVertex_n(km_handle face, km_handle* vertices,
                                              uint32_t capacity) KM_NOEXCEPT;
KM_API km_bool km_sDivSurfaceFace_getEdgeCreaseFlag(km_handle face, uint32_t edge) KM_NOEXCEPT;
KM_API km_bool km_sDivSurfaceFace_setEdgeCreaseFlag(km_handle face, uint32_t edge,
                                                    km_bool crease) KM_NOEXCEPT;
/* True with null in next at a boundary edge; false for an edge not below
 * the corner count. */
KM_API km_bool km_sDivSurfaceFace_getNextFace(km_handle face, uint32_t edge,
                                              km_handle* next) KM_NOEXCEPT;
/* Kinds 0..6; u and v hold one entry per corner. Without a record of the
 * kind: true with null in texture. */
KM_API km_bool km_sDivSurfaceFace_getTexture(km_handle face, uint32_t kind, km_handle* texture,
                                             double* u, double* v) KM_NOEXCEPT;
KM_API km_bool km_sDivSurfaceFace_getTexture_n(km_handle face, uint32_t kind, km_handle* texture,
                                               double* u, double* v, uint32_t capacity) KM_NOEXCEPT;
/* Null deletes the kind's record. A surface of the model takes only a
 * texture of the model. The subdivided surface follows at recalc. */
KM_API km_bool km_sDivSurfaceFace_setTexture(km_handle face, uint32_t kind, km_handle texture,
                                             const double* u, const double* v) KM_NOEXCEPT;
KM_API km_bool km_sDivSurfaceFace_setTexture_n(km_handle face, uint32_t kind, km_handle texture,
                                               const double* u, const double* v,
                                               uint32_t capacity) KM_NOEXCEPT;
KM_API km_handle km_sDivSurfaceFace_getPartialMaterial(km_handle face) KM_NOEXCEPT;
/* False for null: a face's own material cannot be removed here. */
KM_API km_bool km_sDivSurfaceFace_setPartialMaterial(km_handle face, km_handle material) KM_NOEXCEPT;

/* ---- sDivSurface (figure type 15) ---- */

/* True when every edge has a face on both sides. */
KM_API km_bool km_sDivSurface_isClosed(km_handle surface) KM_NOEXCEPT;
/* Replaces the control mesh: faces[j] points at faceSizes[j] vertex
 * indexes. False, nothing changed, for a face under three corners, an index
 * outside the vertices or repeated in its face; unused vertices are left
 * out. */
KM_API km_bool km_sDivSurface_init(km_handle surface, const double* x, const double* y,
                                   const double* z, uint32_t vertexCount, int32_t* const* faces,
                                   const int32_t* faceSizes, uint32_t faceCount) KM_NOEXCEPT;
KM_API void km_sDivSurface_recalcSurfaceData(km_handle surface) KM_NOEXCEPT;
KM_API int32_t km_sDivSurface_getVertexCount(km_handle surface) KM_NOEXCEPT;
KM_API km_handle km_sDivSurface_getVertex(km_handle surface, uint32_t index) KM_NOEXCEPT;
KM_API int32_t km_sDivSurface_getFaceCount(km_handle surface) KM_NOEXCEPT;
KM_API km_handle km_sDivSurface_getFace(km_handle surface, uint32_t index) KM_NOEXCEPT;
KM_API void km_sDivSurface_eraseAll(km_handle surface) KM_NOEXCEPT;
/* The layout km_sDivSurface_init reads. */
KM_API void km_sDivSurface_getStructure(km_handle surface, double* x, double* y, double* z,
                                        int32_t* const* faces, int32_t* faceSizes) KM_NOEXCEPT;
/* cornerCapacities[j]: the room behind faces[j]. */
KM_API km_bool km_sDivSurface_getStructure_n(km_handle surface, double* x, double* y, double* z,
                                             int32_t* const* faces, int32_t* faceSizes,
                                             uint32_t vertexCapacity, uint32_t faceCapacity,
                                             const uint32_t* cornerCapacities) KM_NOEXCEPT;
KM_API int32_t km_sDivSurface_getDivideCount(km_handle surface) KM_NOEXCEPT;
/* Stores min(level, 10); the surface follows at recalcSurfaceData. */
KM_API km_bool km_sDivSurface_setDivideCount(km_handle surface, uint32_t level) KM_NOEXCEPT;
/* A new, unadded triangle-mesh figure of the subdivided surface. */
KM_API km_handle km_sDivSurface_getTessellatedSurface(km_handle surface) KM_NOEXCEPT;
KM_API int32_t km_sDivSurface_getDrawType(km_handle surface) KM_NOEXCEPT;
/* 0, 1 or 2; false for larger values. */
KM_API km_bool km_sDivSurface_setDrawType(km_handle surface, uint32_t type) KM_NOEXCEPT;

#endif /* KM_API_MESH_H */
