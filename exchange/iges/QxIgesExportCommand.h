#pragma once
// Command 33745 "IGES(&I)..." of "ファイル(&F)" > "書き出し(&U)": the
// document's figures, parts and metaball surface as an IGES file through the
// shared export frame, with dialog 741 ("IGES書き出しの設定") behind
// "設定...".

#include <ctime>
#include <functional>

class CMy3DViewDoc;

inline constexpr int kFileExportIgesCommand = 33745;

// "IGESファイル (*.igs;*.iges)|*.igs;*.iges||" with the default extension "igs".
extern const char16_t* const igesExportFilter;

// Asks for the file (the three options are stored whatever the dialog
// returns) and writes it; a file that cannot be written shows
// "ファイルが書き込みモードで開けません。", keeps the old file and adds no
// recent entry.
void OnFileExportIges(CMy3DViewDoc& document);
// Enabled while the document has at least one figure or one part.
bool OnUpdateFileExportIges(CMy3DViewDoc& document);

// The time the export declares in the file; the system clock unless a test
// set another (an empty function restores it).
void setIgesExportClock(std::function<std::time_t()> clock);
std::time_t igesExportTime();
