/*
 * Defines the defaulted destructors of two mesh classes out of line.
 */
#include "figures/QxBooleanMesh.h"

QxBooleanMesh::~QxBooleanMesh() = default;
QxCutWorkingMesh::~QxCutWorkingMesh() = default;
