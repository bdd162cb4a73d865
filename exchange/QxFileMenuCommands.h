#pragma once
// The File menu's commands for native documents and everything the loader
// reads: open, new window, import placed at the 3D cursor, save, save as and
// export of the selected figures. They run on the user-interface thread and
// reach dialogs, message boxes, the wait cursor, the recent-file list and
// process starts through the document's prompts, and the views through its
// view manager. Every path restores the views' update bracket, the wait
// cursor and (export) the animation position.

#include "document/QxWqzFileIO.h"

#include <string>

class CMy3DViewDoc;

namespace QxFileCommand {
inline constexpr int open = 57601;
inline constexpr int newWindow = 33671;
inline constexpr int import = 32776;
inline constexpr int save = 33049;
inline constexpr int saveAs = 32774;
inline constexpr int exportSelection = 33132;
// The recent-file entries: firstRecent + 0 … firstRecent + 9.
inline constexpr int firstRecent = 57616;
inline constexpr int recentCount = 10;
} // namespace QxFileCommand

// The open and import dialog's filter (ten types; the file-type index counts
// from 1 in this order: all readable, native, DXF, Collada, 3DS, VRML, OBJ,
// STL, IGES, CSV).
extern const char16_t* const fileOpenFilter;
// The filter of Save, Save as, Export selection, New's and the close's save
// dialog; its default extension is "kme".
extern const char16_t* const nativeSaveFilter;

// Messages.
extern const char16_t* const cannotWriteMessage;      // "ファイルが書き込みモードで開けません。"

void OnFileOpen(CMy3DViewDoc& document);
void OnFileNewWindow(CMy3DViewDoc& document);
void OnFileImport(CMy3DViewDoc& document);
void OnFileSave(CMy3DViewDoc& document);
void OnFileSaveAs(CMy3DViewDoc& document);
void OnFileExportSelection(CMy3DViewDoc& document);

// Enabling rules: Save while the changed flag is set; Export selection while
// at least one figure is visible. Open, New window, Import and Save as are
// always enabled.
bool canSaveDocument(const CMy3DViewDoc& document);
bool canExportSelection(const CMy3DViewDoc& document);

// True when Save writes without asking: a non-empty path whose extension
// (after the last ".") is "kme" in any case.
bool savesWithoutDialog(const std::string& path);

// Test hook: the block compressor Export selection's writer uses (empty: the
// writer's own). Lets a test make the compression fail.
void setExportSelectionCompressor(QxBlockCompressor compressor);
