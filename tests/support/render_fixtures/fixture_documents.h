#pragma once
// Pieces of the documents the render tests build, save and render.

#include "geometry/Qx3DPoint.h"

#include <cstdint>

class CMy3DViewDoc;
class QxMaterial;

// A new material of the document with this diffuse and ambient colour
// (packed, red in the low byte); the document owns it.
QxMaterial* addFixtureMaterial(CMy3DViewDoc& document, const char16_t* name, std::uint32_t color);

// The quad a, b, c, d as two triangle figures of the document, a b c and
// a c d, of the material.
void addFixtureQuad(CMy3DViewDoc& document, const Qx3DPoint& a, const Qx3DPoint& b,
                    const Qx3DPoint& c, const Qx3DPoint& d, QxMaterial* material);
