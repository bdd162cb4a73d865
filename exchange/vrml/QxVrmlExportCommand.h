#pragma once
// Command 33749 "VRML(v1.0)(&V)..." of "ファイル(&F)" > "書き出し(&U)": the
// whole scene as a VRML 1.0 file through the shared export frame (option
// dialog 746 over the VRML block), its textures as PNG files beside it.

#include <string>

class CMy3DViewDoc;
class QxExportOutput;

namespace QxVrmlCommand {
inline constexpr int exportVrml = 33749;
} // namespace QxVrmlCommand

// "VRML(v1.0)ファイル (*.wrl)|*.wrl||", shared with the simple mesh output.
extern const char16_t* const vrmlExportFilter;

// Runs the save dialog and writes. A texture image that cannot be written
// ends the export with the image writer's message; the old file is kept and
// no recent entry is added.
void OnExportVrml(CMy3DViewDoc& document);
// Enabled while the document has a figure or an eye position.
bool OnUpdateExportVrml(CMy3DViewDoc& document);

// The writer the command runs: the whole file for the document's VRML
// options into `out`, textures beside `path`. Throws QxException<int> when
// a texture image cannot be written.
void writeVrmlFile(CMy3DViewDoc& document, QxExportOutput& out, const std::string& path);
