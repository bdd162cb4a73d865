#pragma once
// Command 33745 "IGES(&I)..." of "ファイル(&F)" > "書き出し(&U)": the
// document's figures, parts and metaball surface as an IGES file through the
// shared export frame, with dialog 741 ("IGES書き出しの設定") behind
// "設定...".

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>

class CMy3DViewDoc;

inline constexpr int kFileExportIgesCommand = 33745;

// "IGESファイル (*.igs;*.iges)|*.igs;*.iges||" with the default extension "igs".
extern const char16_t* const igesExportFilter;

// Shown when the part definitions alone pass the format's line limit.
extern const char16_t* const igesPartsTooLargeMessage;
// The notice after a write that left figures out for the line limit:
// "IGESファイルの各セクションは9999999行までです。入りきらない図形3個は出力されませんでした。"
std::u16string igesLeftOutNotice(std::size_t figures);

// Asks for the file (the three options are stored whatever the dialog
// returns) and writes it; a file that cannot be written shows
// "ファイルが書き込みモードで開けません。", keeps the old file and adds no
// recent entry. Figures past the format's line limit are left out and
// named in a notice after the write.
void OnFileExportIges(CMy3DViewDoc& document);
// Enabled while the document has at least one figure or one part.
bool OnUpdateFileExportIges(CMy3DViewDoc& document);

// The time the export declares in the file; the system clock unless a test
// set another (an empty function restores it).
void setIgesExportClock(std::function<std::time_t()> clock);
// The most lines a section of the file may take; the format's limit
// (9,999,999) unless a test set fewer (0 restores it).
void setIgesExportLineLimit(int lines);
std::time_t igesExportTime();
