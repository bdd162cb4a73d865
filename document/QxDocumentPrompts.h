#pragma once
// How the document reaches the user: questions, messages, the save-path file
// dialog, the save-settings and paste dialogs, the clipboard and the load
// progress window. app/ implements it with Qt; tests script it.

#include "document/QxExchangeOptions.h"
#include "document/QxFileProgressSink.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The modal progress window of one load. The sink may be used from any
// thread; run() returns once finish() has been called (from any thread).
class QxProgressSession {
public:
    virtual ~QxProgressSession() = default;
    virtual QxFileProgressSink& sink() = 0;
    // Shows the window; `start` runs once it is shown, `cancel` when the user
    // cancels (it only sets the stop flag: the work still ends with finish()).
    virtual void run(std::function<void()> start, std::function<void()> cancel) = 0;
    virtual void finish() = 0;
    // Called on the loader thread while the window runs: shows "読み込む
    // アニメーションの指定" over the clip ids on the user-interface thread and
    // waits for it; the index chosen (0 when the dialog was closed).
    virtual int chooseAnimationClip(const std::vector<std::u16string>& clipIds) {
        (void)clipIds;
        return 0;
    }
};

// The option dialog behind the "設定..." button of an export's save dialog:
// none, STL output (747), the common output dialog (746) over the DXF,
// Collada, 3DS or VRML block, or IGES output (741).
enum class QxExportOptionDialog { none, stl, dxf, collada, threeDs, vrml, iges };

class QxDocumentPrompts {
public:
    enum class Answer { yes, no, cancel };

    virtual ~QxDocumentPrompts() = default;

    // Warning icon. Yes/No/Cancel.
    virtual Answer askYesNoCancel(const std::u16string& text) = 0;
    // Warning icon, No is the default button.
    virtual bool askYesNo(const std::u16string& text) = 0;
    // Question icon, OK and Cancel; true for OK.
    virtual bool askOkCancel(const std::u16string& text) = 0;
    virtual void showError(const std::u16string& text) = 0;
    // An information box with an OK button.
    virtual void showMessage(const std::u16string& text) = 0;
    virtual void setStatusMessage(const std::u16string& text) = 0;
    // The save file dialog with a filter such as
    // "KalvenModellerファイル (*.kme)|*.kme||"; nothing when cancelled.
    virtual std::optional<std::string> chooseSavePath(const std::u16string& filter) = 0;
    // "保存の設定": false when cancelled, else the values are updated.
    virtual bool editSaveOptions(bool& savePreview, std::u16string& memo) = 0;
    // "図形の貼り付け": placement 0/1, fitting 0/1/2; false when cancelled.
    virtual bool choosePasteOptions(int& placement, int& fitting) = 0;
    // The clipboard under the format "KALVENMODELLER"; the bytes are the
    // block (u32 little-endian length, then the file).
    virtual bool setClipboardBlock(const std::vector<std::uint8_t>& block) = 0;
    virtual std::optional<std::vector<std::uint8_t>> clipboardBlock() = 0;
    virtual bool hasClipboardBlock() = 0;
    // The load progress window titled with the file's name.
    virtual std::unique_ptr<QxProgressSession> openProgress(const std::u16string& title) = 0;

    // ---- The File menu ----
    // chooseSavePath and chooseOpenPaths start in the program's last folder
    // and, after OK, remember the chosen file's folder as the last folder.
    //
    // The program's open dialog over `filter` (a "name|patterns|...||" list);
    // several files may be chosen. The chosen paths in the dialog's order,
    // empty when cancelled. The dialog's "設定..." button edits `options`.
    virtual std::vector<std::string> chooseOpenPaths(const std::u16string& filter,
                                                     QxExchangeOptions& options) {
        (void)filter;
        (void)options;
        return {};
    }
    // The open dialog for one existing file over `filter`, with the filter's
    // first extension as the default; nothing when cancelled.
    virtual std::optional<std::string> chooseOpenPath(const std::u16string& filter) {
        (void)filter;
        return std::nullopt;
    }
    // The path joins the front of the recent-file list (kept in the profile).
    virtual void addRecentFile(const std::string& path) { (void)path; }
    // The folder (ending in "/") where the file dialogs start next time.
    virtual void rememberLastFolder(const std::string& folder) { (void)folder; }
    // The document's path changed: the window title follows it.
    virtual void documentPathChanged() {}
    // The wait cursor (calls nest: each true is matched by one false).
    virtual void setWaitCursor(bool on) { (void)on; }
    // Starts another process of the program with these files (none: an empty
    // program) after writing the settings file and the pane layout. On
    // failure shows "このソフトウェアの新しいプロセスが開始できませんでした。" itself and
    // returns false.
    virtual bool startNewProcess(const std::vector<std::string>& paths) {
        (void)paths;
        return false;
    }
    // The save dialog of an export over `filter` with `defaultExtension`
    // (without the dot) added to a name typed without one; like
    // chooseSavePath it starts in the last folder and remembers the chosen
    // file's folder. With an option dialog its "設定..." button edits
    // `options` (OK writes the values, Cancel leaves them), whatever the save
    // dialog returns. Nothing when cancelled.
    virtual std::optional<std::string> chooseExportPath(const std::u16string& filter,
                                                        const std::u16string& defaultExtension,
                                                        QxExportOptionDialog optionDialog,
                                                        QxExchangeOptions& options) {
        (void)defaultExtension;
        (void)optionDialog;
        (void)options;
        return chooseSavePath(filter);
    }
    // "読み込む場所を指定": shows the kept choices (where 0 at the 3D cursor, 1
    // the file's coordinates; how 0 fit the size, 1 position only, 2 keep
    // the proportions) and stores the user's back. OK only: any close counts.
    virtual void chooseImportPlacement(int& where, int& how) {
        (void)where;
        (void)how;
    }
};
