#pragma once
// The 3DS writer: every document material, one textured material per
// (material, standard texture) pair the meshes use, one camera per eye
// position, every visible triangle mesh and every visible figure that
// converts into one, every visible light and the polygonized metaball field.
// Texture images become JPEG files beside the 3DS file. The document is
// never changed: the axis option turns the coordinates as they are written.

#include <string>

class CMy3DViewDoc;
class QxExportOutput;
class QxTriangleMeshFigure;

// Writes the document into `out`; the maps' JPEG files go into the folder of
// `path`. Throws QxException<int> when an image file cannot be written (with
// the image writer's message).
void write3dsFile(CMy3DViewDoc& document, QxExportOutput& out, const std::string& path);

// Whether the figure is too large for the format's 16-bit counts and is left
// out: more than 65535 triangles, or a mesh object (the whole mesh or one of
// its material and texture parts) of more than 65535 vertices.
bool exceeds3dsLimits(const QxTriangleMeshFigure& figure);
