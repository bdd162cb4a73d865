// The File menu's commands in the main window: open, new window, import,
// save, save as and the selection export, run by the document's handlers,
// and the ten recent-file entries.

#include "app/CMainFrame.h"

#include "app/CMy3DViewApp.h"
#include "app/QxRecentFileMenu.h"
#include "document/CMy3DViewDoc.h"
#include "exchange/QxExchangeReaders.h"
#include "exchange/QxFileMenuCommands.h"
#include "exchange/threeds/Qx3dsExportCommand.h"
#include "exchange/collada/QxColladaWriteCommand.h"
#include "exchange/csv/QxCsvExport.h"
#include "view/QxCommandRegistry.h"

#include <cstddef>

void CMainFrame::registerFileCommands() {
    namespace F = QxFileCommand;
    QxCommandRegistry& registry = commands();
    CMy3DViewDoc* document = &doc;

    registry.add({F::open, u"開く(&O)...", u"保存されたシーンを開きます。", u"開く", "Ctrl+O",
                  [document] { OnFileOpen(*document); }, nullptr});
    registry.add({F::newWindow, u"新規画面(&W)...",
                  u"新しい画面でこのソフトウェアをもう一つ起動します。", u"新規画面", "",
                  [document] { OnFileNewWindow(*document); }, nullptr});
    registry.add({F::import, u"読み込み(R)...", u"ファイルの図形を今のシーンに読み込みます。",
                  u"読み込み", "", [document] { OnFileImport(*document); }, nullptr});
    registry.add({F::save, u"上書き保存(&S)...", u"シーンを上書き保存します。", u"上書き保存",
                  "Ctrl+S", [document] { OnFileSave(*document); },
                  [document] {
                      return QxCommandState{canSaveDocument(*document), false};
                  }});
    registry.add({F::saveAs, u"名前をつけて保存(&A)...", u"シーンに名前をつけて保存します。",
                  u"名前をつけて保存", "", [document] { OnFileSaveAs(*document); }, nullptr});
    registry.add({F::exportSelection, u"選択された図形の書き出し(&O)...",
                  u"選択された図形をファイルに書き出します。", u"選択された図形の書き出し", "",
                  [document] { OnFileExportSelection(*document); },
                  [document] {
                      return QxCommandState{canExportSelection(*document), false};
                  }});

    // The exchange formats: their readers in the loader's table and the CSV
    // exports (their enable rules come with the document's frame commands).
    registerExchangeReaders();
    const auto addCsvExport = [&registry, document](int id, const char16_t* menuText,
                                                    void (*handler)(CMy3DViewDoc&)) {
        registry.add({id, menuText, u"", commandCaptionFromMenuText(menuText), "",
                      [document, handler] { handler(*document); }, nullptr});
    };
    addCsvExport(QxCsvCommand::exportPoints, u"点の書き出し(&P)...", &OnFileExportCsvPoints);
    addCsvExport(QxCsvCommand::exportLines, u"線の書き出し(L)...", &OnFileExportCsvLines);
    addCsvExport(QxCsvCommand::exportFaces, u"面の書き出し(&F)...", &OnFileExportCsvFaces);
    addCsvExport(QxCsvCommand::exportSelectedVertices, u"選択された図形の頂点の書き出し(&E)...",
                 &OnFileExportSelectedVertices);

    // "書き出し(&U)" > "3DS(&3)...".
    registry.add({Qx3dsCommand::export3ds, u"3DS(&3)...", u"シーンを3DSファイルに書き出します。",
                  u"3DS書き出し", "", [document] { OnFileExport3ds(*document); },
                  [document] { return QxCommandState{canExport3ds(*document), false}; }});
    // "書き出し(&U)" > "Collada(&C)...".
    registry.add({kFileExportColladaCommand, u"Collada(&C)...", u"シーンをColladaファイルに書き出します。",
                  u"Collada書き出し", "",
                  [document] { OnExportCollada(*document, CMy3DViewApp::productMajor, CMy3DViewApp::productMinor); },
                  [document] { return QxCommandState{OnUpdateExportCollada(*document), false}; }});

    // The entries take their texts from the recent list when the menu opens
    // (every visit of the update rules refreshes them).
    auto* recent = new QxRecentFileMenu(*this, app, doc);
    for (int i = 0; i < F::recentCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        registry.add({F::firstRecent + i, u"最近使ったファイル", u"このファイルを開きます。", u"",
                      "", [recent, index] { recent->openEntry(index); },
                      [recent, index] {
                          if (index == 0)
                              recent->refresh();
                          return QxCommandState{recent->hasEntry(index), false};
                      }});
    }
}
