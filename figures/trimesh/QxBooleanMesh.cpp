/*
 * Defines the destructors of both working meshes out of line.
 */
#include "figures/trimesh/QxBooleanMesh.h"

QxBooleanMesh::~QxBooleanMesh() = default;
QxCutWorkingMesh::~QxCutWorkingMesh() = default;
