#pragma once
// Read-only element queries of triangle meshes used by the mesh figure, its
// drawer and the edge tools, and the point lookup of a mesh builder.

#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/Qx3DPoint.h"

#include <vector>

class QxMeshBuilder;

// The border edges (no faceB) in edge-list order with the vertex indices of
// their vertexA and vertexB. The vectors are emptied first.
void getBorderEdges(const QxTriangleMesh& mesh, std::vector<int>& edges,
                    std::vector<int>& verticesA, std::vector<int>& verticesB);

// The interior edges (with a faceB) in edge-list order with the positions of
// their vertexA and vertexB. The vectors are emptied first.
void getInteriorEdges(const QxTriangleMesh& mesh, std::vector<int>& edges,
                      std::vector<Qx3DPoint>& positionsA, std::vector<Qx3DPoint>& positionsB);

// Bit k set when the triangle is the faceA of its edge k, so that an edge
// shared by two triangles is drawn by one of them only. The index must name a
// triangle.
void getEdgeOrientationMask(const QxTriangleMesh& mesh, int triangle, int& mask);

// The edges around the vertex: from its incident triangle, the edge leaving
// the vertex in each triangle crossed forward until back at the start or at a
// border; after a border, from the start again the edge arriving at the vertex
// in each triangle crossed backward. The first entry is the start triangle's
// leaving edge; an entry without faceB is a border edge. Entries refer to the
// vertex's mesh with index -1. True (an empty ring for a vertex without
// triangle).
bool collectVertexEdgeRing(const QxMeshVertexRef& vertex, std::vector<QxMeshEdgeRef>& out);

// Appends the tag of every builder entry whose coordinates all lie within the
// tolerance of the point; true when one was found. The builder is unchanged.
bool findBuilderEntries(std::vector<int>& tags, double tolerance, const Qx3DPoint& point,
                        const QxMeshBuilder& builder);
