#pragma once
// Command 33215 "VRML(v1.0)出力...": the visible triangle meshes in a simple
// VRML 1.0 layout of their own (one top-level Separator per mesh, or per
// material and texture part of a textured mesh, with ShapeHints, "%f"
// numbers and textures named "<base>_<n>.png" in order of first use). No
// option dialog, no axis change and no recent-file entry.

#include <string>

class CMy3DViewDoc;
class QxExportOutput;

namespace QxVrmlCommand {
inline constexpr int simpleVrmlOutput = 33215;
} // namespace QxVrmlCommand

// The message of a file that cannot be written.
extern const char16_t* const simpleVrmlCannotOpenMessage; // "ファイルを開くことができませんでした。"

// Runs the save dialog and writes; the old file is kept on any failure
// ("ファイルを開くことができませんでした。", or the image writer's message).
void OnVrmlOutput(CMy3DViewDoc& document);
// Enabled while a triangle mesh is visible.
bool OnUpdateVrmlOutput(const CMy3DViewDoc& document);

// The file's bytes; texture images go beside `path`. Throws
// QxException<int> when an image cannot be written.
void writeSimpleVrmlFile(CMy3DViewDoc& document, QxExportOutput& out, const std::string& path);
