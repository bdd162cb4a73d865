#pragma once
// The dialogs document commands open, behind one Qt-free interface the
// program installs at start-up and tests script. Dialogs with values run on
// their forms through QxFormDialog<Form> (figures/core/QxFormDialog.h), one
// installed dialog per form type; the shared small windows go through
// QxCommandDialogs.

#include "figures/core/QxFormDialog.h"

#include <cstdint>
#include <memory>
#include <string>

// The modeless progress window (dialog 220, "計算中..."): created hidden,
// shown by the first call, closed when destroyed.
class QxCommandProgress {
public:
    virtual ~QxCommandProgress() = default;
    virtual void setTaskText(const std::u16string& text) = 0;
    virtual void setCounterText(const std::u16string& text) = 0;
    // A fraction, 1 meaning done: shows progressPercent(fraction) and
    // repaints at once.
    virtual void setProgress(double fraction) = 0;
};

// fraction × 100 truncated towards zero; anything outside 0…100 (negative
// values, NaN included) shows 100.
int progressPercent(double fraction);

class QxCommandDialogs {
public:
    virtual ~QxCommandDialogs() = default;

    // Dialog 242: the name proposed in `name`, the typed one there after OK
    // (empty names are accepted). False on Cancel.
    virtual bool inputName(const std::u16string& title, const std::u16string& prompt,
                           std::u16string& name) = 0;
    // Dialog 288: a multi-line report (lines separated by "\r\n").
    virtual void showMessageList(const std::u16string& title, const std::u16string& text) = 0;
    // Dialog 220, owned by the caller for the duration of the computation.
    virtual std::unique_ptr<QxCommandProgress> openProgress() = 0;
    // The colour dialog on a colour 0x00BBGGRR; false on Cancel.
    virtual bool chooseColor(std::uint32_t& colorBgr) = 0;
};

// Not owned; null uninstalls. Null while none is installed: commands that
// need one of these windows then do nothing.
void installCommandDialogs(QxCommandDialogs* dialogs);
QxCommandDialogs* commandDialogs();

// Runs the dialog installed for the form's type; false when none is
// installed or it was cancelled.
template <class Form>
bool runCommandForm(Form& form) {
    QxFormDialog<Form>* dialog = installedFormDialog<Form>();
    return dialog != nullptr && dialog->run(form);
}

template <class Form>
bool isCommandFormInstalled() {
    return installedFormDialog<Form>() != nullptr;
}
