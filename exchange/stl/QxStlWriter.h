#pragma once
// The STL writers: the visible surface figures of the document (triangles,
// triangle meshes, NURBS surfaces, subdivision surfaces and height maps as
// triangles), then the polygonized metaball field, as binary or ASCII STL.
// With `TopZtoY` the corners and normals are written turned from Z-up to
// Y-up (x' = y, y' = z, z' = x); the document's figures are never moved.

#include "document/QxExchangeOptions.h"

#include <cstdint>
#include <string>

class CMy3DViewDoc;
class QxExportOutput;
class QxTriangleMeshFigure;

// The 80 header bytes of a binary file named `fileName` (UTF-8, no
// folder): the low 8 bits of each UTF-16 code unit of the name, cut after
// 80, padded with blanks.
std::string makeStlHeader(const std::string& fileName);

// One 50-byte record per face of the figure's mesh (attribute 0).
void writeStlBinaryFacets(const QxTriangleMeshFigure& figure, QxExportOutput& out, bool turnToYUp);
// The seven ASCII lines of every face of the figure's mesh ("\r\n" ends).
void writeStlFacets(const QxTriangleMeshFigure& figure, QxExportOutput& out, bool turnToYUp);

// Whether the export has something to write: a visible triangle, triangle
// mesh, NURBS surface, subdivision surface or height map by the document's
// visible counts, or a metaball element.
bool hasStlExportFigures(const CMy3DViewDoc& document);

// Writes the whole file for the options (Binary, TopZtoY,
// WriteSDivSurfaceByLattice); `fileName` names the binary header.
void writeStlFile(CMy3DViewDoc& document, const QxExchangeOptions::Stl& options,
                  const std::string& fileName, QxExportOutput& out);
