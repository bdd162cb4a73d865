#pragma once
// Command 33688 "Collada(&C)..." of "ファイル(&F)" > "書き出し(&U)": the whole
// scene as one Collada file through the shared export frame, with dialog 746
// ("ファイル書き出しの設定") over the Collada output options behind "設定...".

class CMy3DViewDoc;

inline constexpr int kFileExportColladaCommand = 33688;

// "Colladaファイル (*.dae)|*.dae||" with the default extension "dae".
extern const char16_t* const colladaExportFilter;

// Asks for the file (the options are stored whatever the dialog returns) and
// writes it with its images beside it. A file that cannot be written shows
// "ファイルが書き込みモードで開けません。", an image that cannot be written its
// own message; the old file is kept and nothing enters the recent list. The
// program's version goes into the file's authoring tool.
void OnExportCollada(CMy3DViewDoc& document, int versionMajor, int versionMinor);
// Enabled while the document has a figure or an eye position.
bool OnUpdateExportCollada(CMy3DViewDoc& document);
