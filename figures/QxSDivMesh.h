#pragma once
// The polygon mesh behind every subdivision surface: a polygon mesh whose
// element records carry the subdivision attributes (a cusp flag on vertices, a
// crease flag on half-edges, and per face its corner count, texture
// coordinates per texture kind and a partial material).

#include "figures/QxTexCoords.h"
#include "geometry/QxPolygonMesh.h"

#include <cstdint>
#include <memory>

class QxMaterial;
class QxTexture;

struct QxSDivVertex : QxPolygonMeshVertex {
    ~QxSDivVertex() override = default;

    void assignPosition(const QxSDivVertex& other) { position.assign(other.position); }

    bool cusp = false; // keeps its position in every refinement step
};

struct QxSDivEdge : QxMeshEdge {
    bool crease = false; // refined as a sharp edge; kept per half-edge
};

struct QxSDivFace : QxMeshFace {
    // One entry per texture kind (the mesh's textureKindCount); null when the
    // face has no texture coordinates at all. A null entry leaves that kind
    // unmapped. Entry k holds u and v per corner, in the face's corner order.
    std::unique_ptr<std::unique_ptr<QxTexCoords>[]> texCoords;
    std::int32_t cornerCount = 0;   // length of the face's edge cycle
    QxMaterial* material = nullptr; // not owned; null means the figure's material
    QxTexture* texture = nullptr;   // not owned; null means none
};

class QxSDivMesh : public QxPolygonMesh {
public:
    explicit QxSDivMesh(int textureKindCount) : textureKindCount(textureKindCount) {}
    // Every face's texture coordinates go with its record, then the topology.
    ~QxSDivMesh() override;

    QxMeshVertex* newVertex() override;
    QxMeshEdge* newEdge() override;
    QxMeshFace* newFace() override;

    // Position and cusp flag.
    void copyVertexAttributes(const QxMeshVertex* src, QxMeshVertex* dst) override;
    // The crease flag.
    void copyEdgeAttributes(const QxMeshEdge* src, QxMeshEdge* dst) override;
    // Replaces the destination's texture coordinates by copies of the source's
    // first cornerCount entries per kind, then copies the corner count and the
    // partial material.
    void copyFaceAttributes(const QxMeshFace* src, QxMeshFace* dst) override;

    static QxSDivVertex* sdivVertex(QxMeshVertex* v) { return static_cast<QxSDivVertex*>(v); }
    static QxSDivEdge* sdivEdge(QxMeshEdge* e) { return static_cast<QxSDivEdge*>(e); }
    static QxSDivFace* sdivFace(QxMeshFace* f) { return static_cast<QxSDivFace*>(f); }

    // The length of every face's texture-coordinate array (7 for the shapes
    // of figures: one per texture kind).
    std::int32_t textureKindCount = 0;
};
