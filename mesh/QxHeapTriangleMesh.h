#pragma once
// The working mesh of the edge-vertex clean-up: the same links as
// QxTriangleMesh (faces know three edges, edges two faces and two vertices,
// vertices one face), with every element record drawn from the mesh element
// arena (mesh/QxHeapTriangleMeshRecords.h). It is filled from corner-index
// lists, edited, read back as corner-index lists and thrown away; afterwards
// the caller drops the arena with QxMeshElementHeap::destroy().
//
// The open-edge registry keys an edge by the SUM of its end positions, as the
// figure mesh does. `buildHeapMeshFromIndexedTriangles` locks the mesh, after
// which `addTriangle` refuses.

#include "mesh/QxHeapTriangleMeshRecords.h"

#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxPointIndex.h"

#include <cstdint>
#include <memory>
#include <vector>

class QxHeapTriangleMesh : public Qx3DFigure {
public:
    using Vertex = QxHeapMeshVertex;
    using Edge = QxHeapMeshEdge;
    using Face = QxHeapMeshFace;
    using FaceList = std::vector<std::unique_ptr<Face>>;
    using VertexList = std::vector<std::unique_ptr<Vertex>>;
    using EdgeList = std::vector<std::unique_ptr<Edge>>;

    QxHeapTriangleMesh();
    QxHeapTriangleMesh(const QxHeapTriangleMesh&) = delete;
    QxHeapTriangleMesh& operator=(const QxHeapTriangleMesh&) = delete;

    // Deletes every record.
    ~QxHeapTriangleMesh() override;
    // Moves every vertex. True.
    bool transform(const Qx3DTMatrix& m) override;
    // The box of the transformed vertices; the empty box without vertices.
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    // The stored box.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    // `clear`, then `copyFrom`, unless other is this mesh.
    virtual QxHeapTriangleMesh& assign(const QxHeapTriangleMesh& other);
    // Appends copies of the other mesh's elements with the same links; the
    // registry and the locked flag stay as they are. Updates the box.
    virtual void copyFrom(const QxHeapTriangleMesh& other);
    // addTriangle for each in order; the number added (0 when locked).
    virtual int addTriangles(const std::vector<Qx3DTriangle>& triangles);
    // False when locked or when two corners are equal (every coordinate within
    // 1e-7). A side running back along a registered open edge (ends within
    // 5e-06) joins it; every other side gets a new registered edge.
    virtual bool addTriangle(const Qx3DTriangle& triangle);
    // removeTriangle for the triangles end-1 down to first (clamped to the list).
    virtual void removeTriangles(int first, int end);
    // Removes the triangle, its edges left without a triangle and its corners
    // left without one; edges that become open are registered. False for a
    // triangle that is not in the mesh.
    virtual bool removeTriangle(Face* face);
    // Unlocks and empties the mesh; the box becomes empty.
    virtual void clear();

    // Resets the box and grows it over every vertex.
    void updateBoundingBox();
    // False while the edge has a triangle; else takes it out of the edge list
    // and the registry and deletes it.
    bool removeEdgeWithoutTriangles(Edge* edge);

    // Corner k (0, 1, 2) of the triangle by the corner rule.
    static Vertex* getFaceCorner(const Face* face, int k) {
        const Edge* e = face->edges[k];
        return e->faceA == face ? e->vertexA : e->vertexB;
    }
    // The triangle on the other side of the edge from `face` (null when open).
    static Face* getOtherFace(const Edge* edge, const Face* face) {
        return edge->faceA == face ? edge->faceB : edge->faceA;
    }

    const FaceList& getFaces() const { return faces_; }
    const VertexList& getVertices() const { return vertices_; }
    const EdgeList& getEdges() const { return edges_; }
    FaceList& getFaces() { return faces_; }
    VertexList& getVertices() { return vertices_; }
    EdgeList& getEdges() { return edges_; }
    int getFaceCount() const { return static_cast<int>(faces_.size()); }
    int getVertexCount() const { return static_cast<int>(vertices_.size()); }
    int getEdgeCount() const { return static_cast<int>(edges_.size()); }
    QxPointIndex& getRegistry() { return registry_; }
    const QxPointIndex& getRegistry() const { return registry_; }
    bool isTopologyBuilt() const { return topologyBuilt_; }
    void setTopologyBuilt(bool built) { topologyBuilt_ = built; }

private:
    FaceList faces_;
    VertexList vertices_;
    EdgeList edges_;
    QxPointIndex registry_;
    bool topologyBuilt_ = false;
    double box_[6];
};

// Fills the mesh with the triangles (positions[corners0[i]], positions[corners1[i]],
// positions[corners2[i]]); `taken` receives one flag per triangle. False, mesh
// untouched, when corners0 is empty or the lists differ in length. A triangle is
// left out (flag false) when an index is outside the positions, when it names a
// vertex twice, when a side would be an edge's third triangle, or when a side
// runs along an existing edge in that edge's own direction. Positions that no
// triangle uses make no vertex. Locks the mesh and updates the box.
bool buildHeapMeshFromIndexedTriangles(QxHeapTriangleMesh& mesh, std::vector<bool>& taken,
                                       const std::vector<Qx3DPoint>& positions,
                                       const std::vector<std::int32_t>& corners0,
                                       const std::vector<std::int32_t>& corners1,
                                       const std::vector<std::int32_t>& corners2);

// The vertex indices (positions in the mesh's vertex list) of corners 0, 1, 2
// of every triangle, in triangle order. The lists are emptied first.
void getHeapMeshCorners(const QxHeapTriangleMesh& mesh, std::vector<std::int32_t>& corners0,
                        std::vector<std::int32_t>& corners1, std::vector<std::int32_t>& corners2);

// The edges at a vertex, each once: from the vertex's triangle one way round
// (crossing the edge that starts at the vertex) until the start comes back, or,
// after an open edge, from the start the other way. Empty for a vertex without
// triangle. `out` is emptied first.
void collectHeapMeshEdgesAroundVertex(std::vector<QxHeapMeshEdge*>& out,
                                      const QxHeapTriangleMesh& mesh,
                                      const QxHeapMeshVertex* vertex);
// The triangles at a vertex, each once, in the same walk order.
void collectHeapMeshFacesAroundVertex(std::vector<QxHeapMeshFace*>& out,
                                      const QxHeapTriangleMesh& mesh,
                                      const QxHeapMeshVertex* vertex);
