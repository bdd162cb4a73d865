#pragma once
// The Catmull-Clark step behind QxSDivMesh::subdivide, as its sequence of
// passes. The parallel passes write only their own element's work data and
// their own slots of vectors sized before the pass, so the result does not
// depend on the thread count; the sums into vertex work data run serially.

#include "figures/sdiv/QxSDivMesh.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QxSDivStep {
public:
    explicit QxSDivStep(QxSDivMesh& mesh) : mesh_(mesh) {}
    QxSDivStep(const QxSDivStep&) = delete;
    QxSDivStep& operator=(const QxSDivStep&) = delete;
    ~QxSDivStep();

    // The whole step, in place on the mesh.
    void run();

private:
    // Per half-edge, indexed by the number the step writes into `mark`.
    struct EdgeWork {
        Qx3DPoint point;              // edge point, on both twins of a pair
        std::int32_t slot = 0;        // edge vertex number, shared by both twins
        bool owner = false;           // the half-edge that stands for its edge
        QxMeshEdge* first = nullptr;  // origin -> edge vertex
        QxMeshEdge* second = nullptr; // edge vertex -> end
    };

    void prepare();
    void computeControlFacePoints();
    void sumFacePoints();
    void computeEdgePoints();
    void computeSideTextureMidpoints();
    void computeControlVertexPoints();
    void createEdgeVertices();
    void splitHalfEdges();
    void linkSplitEdges();
    void buildCornerQuads();
    void replaceMeshLists();

    QxSDivMesh& mesh_;
    std::int32_t kinds_ = 0;
    std::vector<QxMeshVertex*> vertices_;
    std::vector<QxMeshFace*> faces_;
    std::vector<QxMeshEdge*> edges_;
    std::vector<EdgeWork> edgeWork_;
    std::vector<std::int32_t> owners_;       // owner half-edge numbers, edge-list order
    std::vector<std::size_t> cornerBase_;    // per face: corners of the faces before it
    std::size_t halfEdgeCount_ = 0;          // corners of all faces
    std::vector<QxMeshVertex*> newVertices_; // edge vertices, then face centres
    std::vector<QxMeshEdge*> newEdges_;      // halves 2j, 2j + 1, then two per corner
    std::vector<QxMeshFace*> newFaces_;      // one per corner
};
