#pragma once
// Working meshes of the mesh operations: a triangle mesh with two operations
// behind the last slot of the mesh, `assignFrom` and `getVolume`.
// QxBooleanMesh (32-bit attributes) is the working copy of the mesh boolean;
// QxCutWorkingMesh (8-bit attributes) is that of the mesh cut.

#include "figures/trimesh/QxTriangleMesh.h"

template <typename Mesh> class QxWorkingMeshT : public Mesh {
public:
    QxWorkingMeshT() = default;
    QxWorkingMeshT(const QxWorkingMeshT&) = default;
    ~QxWorkingMeshT() override = default;

    // `clear`, then `append` with tolerance 5e-05. Unlike `assign` it does not
    // check for self-assignment: pass another mesh.
    virtual void assignFrom(const QxTriangleMeshT<typename Mesh::Attribute>& other) {
        this->clear();
        this->append(other, 0.00005);
    }
    // The signed volume: positive for a closed mesh whose faces run
    // counter-clockwise seen from outside; 0 for an empty mesh.
    virtual double getVolume() const { return this->computeVolume(); }
};

class QxBooleanMesh : public QxWorkingMeshT<QxTriangleMesh32> {
public:
    QxBooleanMesh() = default;
    QxBooleanMesh(const QxBooleanMesh&) = default;
    ~QxBooleanMesh() override;
};

class QxCutWorkingMesh : public QxWorkingMeshT<QxTriangleMesh> {
public:
    QxCutWorkingMesh() = default;
    QxCutWorkingMesh(const QxCutWorkingMesh&) = default;
    ~QxCutWorkingMesh() override;
};
