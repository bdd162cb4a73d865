#pragma once
// The control mesh of a subdivision-surface figure: a subdivision mesh whose
// faces and vertices also have numbers, through two arrays that cache the
// order of the topology's lists. Every change of the topology must be followed
// by rebuildArrays before anything reads the arrays. Every accessor taking a
// face or vertex number checks it against the arrays (the exported interface
// hands numbers through unchecked).

#include "figures/QxSDivMesh.h"

#include <cstdint>
#include <vector>

// What getFaceVertices reads of one face.
struct QxSDivFaceCorners {
    std::vector<Qx3DPoint*> corners;                   // cycle order from the face's edge
    std::unique_ptr<QxTexCoords>* texCoords = nullptr; // the face's own array (may be null)
    QxSDivFaceMaterial material;
};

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

    std::vector<QxSDivFace*> faces;      // face-list order; not owned
    std::vector<QxSDivVertex*> vertices; // vertex-list order; not owned

private:
    void refillArrays();
};
