#pragma once
// Command 32975 "DXF(&D)..." of "ファイル(&F)" > "書き出し(&U)": the
// document's figures as a DXF file through the shared export frame, with
// dialog 746 ("ファイル書き出しの設定") over the DXF options behind
// "設定...".

class CMy3DViewDoc;

inline constexpr int kFileExportDxfCommand = 32975;

// "dxfファイル (*.dxf)|*.dxf||" with the default extension "dxf".
extern const char16_t* const dxfExportFilter;

// Asks for the file (the options are stored whatever the dialog returns)
// and writes it; a file that cannot be written shows
// "ファイルが書き込みモードで開けません。" and keeps the old file.
void exportDxfFile(CMy3DViewDoc& document);
// Enabled while the document has at least one figure.
bool OnUpdateFileExportDxf(CMy3DViewDoc& document);
