#pragma once
// Command 33133 "3DS(&3)..." of "ファイル(&F)" > "書き出し(&U)": the scene as
// a 3DS file through the shared export frame, its maps as JPEG files beside
// it.

class CMy3DViewDoc;

namespace Qx3dsCommand {
inline constexpr int export3ds = 33133;
} // namespace Qx3dsCommand

// Warns once when a visible triangle mesh is too large for the format
// ("三角形数が65535を超える三角形メッシュがありました。…"), then runs the save
// dialog (option dialog 746 over the 3DS block) and writes. A map image that
// cannot be written ends the export with the image writer's message; the
// old file is kept and no recent entry is added.
void OnFileExport3ds(CMy3DViewDoc& document);

// Enabled when a triangle, triangle mesh, NURBS surface, subdivision
// surface or height map is visible, the metaball field has an element, or
// the document has an eye position (lights alone do not enable it).
bool canExport3ds(CMy3DViewDoc& document);
