#pragma once
// The control mesh of a subdivision-surface figure: a subdivision mesh whose
// faces and vertices also have numbers, through two arrays that cache the
// order of the topology's lists. Every change of the topology must be followed
// by rebuildArrays before anything reads the arrays. Every accessor taking a
// face or vertex number checks it against the arrays (the exported interface
// hands numbers through unchecked).

#include "figures/sdiv/QxSDivMesh.h"
#include "geometry/Qx3DSegment.h"

#include <cstdint>
#include <vector>

// What getFaceVertices reads of one face.
struct QxSDivFaceCorners {
    std::vector<Qx3DPoint*> corners;                   // cycle order from the face's edge
    std::unique_ptr<QxTexCoords>* texCoords = nullptr; // the face's own array (may be null)
    QxSDivFaceMaterial material;
};

// Profile of a bevel's wall from the old border (ring 0) to the top (ring n);
// part of the bevel, extrusion, thickness and merging section below.
enum class QxBevelSection { Line, ConvexArc, ConcaveArc, Step };

class QxSDivSurfaceMesh : public QxSDivMesh {
public:
    // Empty mesh, empty arrays; every creator passes the 7 texture kinds.
    explicit QxSDivSurfaceMesh(int textureKindCount) : QxSDivMesh(textureKindCount) {}
    // A control mesh copied from a subdivision mesh with every flag and face
    // datum (copyFrom), its arrays built by rebuildArrays.
    explicit QxSDivSurfaceMesh(const QxSDivMesh& source);
    QxSDivSurfaceMesh(const QxSDivSurfaceMesh& source)
        : QxSDivSurfaceMesh(static_cast<const QxSDivMesh&>(source)) {}
    QxSDivSurfaceMesh& operator=(const QxSDivSurfaceMesh&) = delete;
    ~QxSDivSurfaceMesh() override;

    // Also refills the arrays (without touching any flag), so they never
    // point at the records that the copy replaced.
    void copyFrom(const QxSDivMesh& source) override;

    // Refills `faces` and `vertices` from the topology's lists in list order,
    // and clears the crease flag of every half-edge without a twin (a boundary
    // edge is sharp anyway).
    void rebuildArrays();

    // Appends a pointer to every vertex position, first to last.
    void collectVertices(std::vector<Qx3DPoint*>& out);
    // Vertex `index`'s position; null for an index outside the array.
    Qx3DPoint* getVertexPosition(std::int32_t index);
    // Face `index`'s corners, texture-coordinate array and partial material;
    // false, with `out` untouched, for an index outside the array.
    bool getFaceVertices(std::int32_t index, QxSDivFaceCorners& out);
    bool getFaceMaterial(std::int32_t index, QxSDivFaceMaterial& out) const;
    // Replaces face `index`'s texture-coordinate array (taken over); false for
    // an index outside the array, the new array then being freed.
    bool setFaceTexCoordSets(std::int32_t index, QxSDivFaceTexCoords sets);
    // Whether some face has a material or texture of its own.
    bool hasPartialMaterial() const;
    void clearPartialMaterials();
    // The mean position of the vertices on the border between selected and
    // unselected faces (bit i for face i; missing bits read as cleared);
    // false when there is no such border.
    bool getSelectionBorderCentre(const std::vector<bool>& selection, Qx3DPoint& centre) const;
    // Every vertex that is a corner of a listed face, once, in vertex order:
    // its number and its position. False, appending nothing, when a face
    // number lies outside the array.
    bool collectSelectedFaceVertices(const std::vector<std::int32_t>& faceIndices,
                                     std::vector<std::int32_t>& vertexIndices,
                                     std::vector<Qx3DPoint*>& positions);

    // ---- Face data snapshots for undo ----

    // ---- Reversal ----
    // Turns every face round: each face keeps its corner 0 and its corners
    // (with their texture coordinates) run backwards; twins and creases stay
    // on the same geometric edges. Element lists and arrays keep their order.
    void reverseOrientation();

    // ---- Detaching, deletion, hole filling; edge, border and slit operations ----

    // Face numbers below are positions in `faces`, vertex numbers positions in
    // `vertices`, edge positions positions in the edge list; numbers out of
    // range and repeated numbers are ignored unless stated otherwise. Every
    // operation that changes the lists ends with rebuildArrays.

    // Moves the listed faces into a new mesh (same texture-kind count) and
    // removes them from this one. A vertex is split into one vertex per run of
    // faces that stay together, so neither mesh shares a vertex between faces
    // that are no longer connected through it. New-mesh edges between two
    // moved faces stay twins and keep their creases; edges left on a new rim
    // lose twin and crease on both sides.
    std::unique_ptr<QxSDivSurfaceMesh> detachFaces(const std::vector<std::int32_t>& faceIndices);

    // Every undirected edge once, in edge-list order: the half-edge without a
    // twin, or the half whose start vertex number is below its end's. All
    // outputs are appended to.
    void listEdges(std::vector<QxMeshEdge*>& edges, std::vector<std::int32_t>& positions,
                   std::vector<std::int32_t>& startIndices,
                   std::vector<std::int32_t>& endIndices) const;
    // Every half-edge without a twin, in edge-list order.
    void listBoundaryEdges(std::vector<std::int32_t>& positions,
                           std::vector<std::int32_t>& startIndices,
                           std::vector<std::int32_t>& endIndices) const;
    // Every paired edge once: the half whose list position is not above its
    // twin's. Each edge's `mark` is left holding its list position.
    void listInnerEdges(std::vector<std::int32_t>& positions,
                        std::vector<std::int32_t>& startIndices,
                        std::vector<std::int32_t>& endIndices);
    // Whether the vertex's ring has an edge without a twin; false for a
    // number out of range.
    bool isBoundaryVertex(std::int32_t vertexIndex) const;

    struct EdgeRemovalResult {
        int removedFaceCount = 0;     // 1 (boundary edge) or 2
        std::int32_t firstFace = -1;  // face numbers before the change
        std::int32_t secondFace = -1; // -1 when only one face went
        bool verticesRemoved = false;
        int appendedFaceCount = 0; // 1 when the two faces were merged
    };
    // Removes the edge at `edgePosition`. A boundary edge deletes its face
    // (refused when it is the only face). An inner edge merges its two faces
    // along the whole chain of edges they share into one face appended last
    // (material of the twin's face, empty texture coordinates, the chain's
    // inner vertices deleted); when the faces also touch outside that chain
    // both are deleted instead. False, changing nothing, when refused.
    bool removeEdge(std::int32_t edgePosition, EdgeRemovalResult& result);

    struct BorderExtensionResult {
        // Per new vertex: its number, its parameter i / n and its direction.
        std::vector<std::int32_t> newVertexIndices;
        std::vector<double> parameters;
        std::vector<Qx3DVector> directions;
        // Per extended rim edge A->B: the edge count right after the first
        // edge of its last row was appended, and the numbers of A_n and B_n.
        std::vector<std::int32_t> edgeCounts;
        std::vector<std::int32_t> startTops;
        std::vector<std::int32_t> endTops;
    };
    // Extends the listed rim edges (edges with a twin are skipped) by n rows
    // of quads whose new vertices all start at their rim vertex; the caller
    // moves them along their directions. Side edges of two extended rim edges
    // meeting at a vertex are twins. Nothing happens for n = 0.
    void extendBorderEdges(const std::vector<std::int32_t>& rimEdgePositions, unsigned n,
                           BorderExtensionResult& result);

    // Cuts the mesh open along the listed edges (and their twins): every
    // vertex whose ring then holds two or more cut or open outgoing edges is
    // split into one vertex per fan. Per split vertex, `splitVertices` gets
    // its number followed by the numbers of its new copies (appended to the
    // vertex list). False, changing nothing, when no listed edge is valid.
    bool slitEdges(const std::vector<std::int32_t>& edgePositions,
                   std::vector<std::vector<std::int32_t>>& splitVertices);

    // Deletes the listed faces. Edges left without their twin become rim
    // edges; vertices left without a face are deleted; a vertex around which
    // several separate fans of kept faces remain is replaced by one new vertex
    // per fan (appended to the vertex list).
    void deleteFaces(const std::vector<std::int32_t>& faceIndices);
    // Closes every open rim that touches a listed face with one new polygon
    // (no material, texture-coordinate array of null entries) appended last.
    // False, changing nothing, when the mesh has no open edge; true otherwise,
    // even when no rim touched the listed faces.
    bool fillHoles(const std::vector<std::int32_t>& faceIndices);

    // ---- Bevel, extrusion, thickness and merging ----

    // Lifts a region of faces (face-array numbers) off the rest: its border
    // moves `inward` within the surface, the whole region `upward` along the
    // vertex normals, and rings of wall quads whose profile follows `section`
    // fill the gap (`divisions` rings, twice as many for Step). Appends two
    // new meshes to `results`, first the wall, then the top; this mesh keeps
    // the other faces. Numbers outside the face array are ignored.
    void bevelFaces(std::vector<std::unique_ptr<QxSDivSurfaceMesh>>& results,
                    QxBevelSection section, unsigned divisions,
                    const std::vector<std::int32_t>& region, double inward, double upward);
    // Splits the region's border off the surrounding faces and joins the two
    // by `divisions` rings of wall quads, moving nothing; the region's faces
    // keep their numbers. Appends, for every vertex a push moves, its vertex
    // number, its unit direction and its share of the push (1 for the
    // region's vertices, falling evenly down the walls).
    void extrudeFaces(const std::vector<std::int32_t>& region, std::vector<int>& vertexIndices,
                      std::vector<Qx3DVector>& directions, std::vector<double>& weights,
                      unsigned divisions);
    // Appends copies of the source's elements (the source is not changed).
    // With `weld`, every open edge of the copy is paired with an open edge of
    // this mesh that runs the other way between the same points (1e-7), and
    // this mesh's vertices there give way to the copy's.
    void appendMesh(const QxSDivMesh& source, bool weld);
    // Makes the surface a closed shell: the reversed surface (inner side), an
    // outer copy appended after it and `divisions` rings of wall quads along
    // every open rim. Appends the outer vertices (share 1) and the ring
    // vertices (shares falling down the walls) with their push directions.
    void giveThickness(std::vector<int>& vertexIndices, std::vector<Qx3DVector>& directions,
                       std::vector<double>& weights, unsigned divisions);

    // ---- Connection, edge addition and cutting ----

    // Removes the listed faces, which must form exactly two separate places,
    // and bridges the two holes by a ring of new quads and triangles appended
    // to the face list. False, changing nothing, when the rims of the listed
    // faces are not exactly two loops that share no vertex, or a number lies
    // outside the face array.
    bool connectFaces(const std::vector<std::int32_t>& faceIndices);
    // The first face, in the ring order of vertex b, that has both vertices as
    // corners: its number and the corner positions of b and a in it (counted
    // from the face's edge). False for a == b, a number outside the vertex
    // array or no common face.
    bool findCommonFace(std::int32_t a, std::int32_t b, std::int32_t& cornerOfB,
                        std::int32_t& cornerOfA, std::int32_t& faceIndex);
    // Divides face `faceIndex` along a new edge from corner i to corner j: the
    // face keeps corners 0..i, j..m-1 (and corner 0), a new face holding
    // corners i..j with the same partial material is appended. False, changing
    // nothing, unless 0 <= i < j < m and the corners are not neighbours.
    bool splitFace(std::int32_t faceIndex, std::int32_t i, std::int32_t j);
    // splitFace on a face record, without rebuildArrays: returns the new face,
    // or null (nothing changed) for corners that splitFace refuses.
    QxSDivFace* divideFace(QxSDivFace* face, std::int32_t i, std::int32_t j);
    // Inserts a vertex where an edge crosses the cutting strip spanned by
    // consecutive segments (k - 1, k), as triangles (S[k-1].start, S[k].start,
    // S[k-1].end) and (S[k].start, S[k].end, S[k-1].end); with `frontOnly` only
    // where one of the edge's faces looks against both segments' directions.
    // With `splitCrossedFaces` a face with exactly two cut corners is divided
    // between them. False, changing nothing, when no edge is crossed (fewer
    // than two segments never cross). The caller takes its undo backup first.
    bool cutAlongSegments(const std::vector<Qx3DSegment>& segments, bool frontOnly,
                          bool splitCrossedFaces);

    std::vector<QxSDivFace*> faces;      // face-list order; not owned
    std::vector<QxSDivVertex*> vertices; // vertex-list order; not owned

protected:
    // From the face array while it has one entry per face, else by the walk.
    QxMeshFace* faceByNumber(std::int32_t index) const override;

private:
    void refillArrays();
};
