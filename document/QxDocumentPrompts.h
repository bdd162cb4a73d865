#pragma once
// How the document reaches the user: questions, messages, the save-path file
// dialog, the save-settings and paste dialogs, the clipboard and the load
// progress window. app/ implements it with Qt; tests script it.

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
};

class QxDocumentPrompts {
public:
    enum class Answer { yes, no, cancel };

    virtual ~QxDocumentPrompts() = default;

    // Warning icon. Yes/No/Cancel.
    virtual Answer askYesNoCancel(const std::u16string& text) = 0;
    // Warning icon, No is the default button.
    virtual bool askYesNo(const std::u16string& text) = 0;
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
};
