#pragma once
// The modeless dialog of the crease and cusp tools as their handlers see it:
// a window with two action buttons and "閉じる". The user interface installs
// the opener at start-up; without one (headless runs) a tool works without
// its dialog.

#include <functional>
#include <memory>

enum class QxSDivToolKind {
    crease, // "折り目の設定": "折り目をつける" / "折り目解除"
    cusp,   // "尖点の設定": "尖らせる" / "尖点解除"
};

// What the dialog's buttons do. `close` ("閉じる" and Escape) ends the tool,
// which destroys the dialog: the window must outlive the call.
struct QxSDivToolDialogActions {
    std::function<void()> set;
    std::function<void()> clear;
    std::function<void()> close;
};

// One open dialog; destroying it closes the window, after which no action
// is called any more.
class QxSDivToolDialog {
public:
    virtual ~QxSDivToolDialog() = default;
    virtual void enableButtons(bool setButton, bool clearButton) = 0;
};

// Opens the kind's dialog, shown, with both action buttons disabled.
using QxSDivToolDialogOpener =
    std::function<std::unique_ptr<QxSDivToolDialog>(QxSDivToolKind, QxSDivToolDialogActions)>;
void setSDivToolDialogOpener(QxSDivToolDialogOpener opener);
const QxSDivToolDialogOpener& getSDivToolDialogOpener();
