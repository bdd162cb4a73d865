#include "app/RegisterDuplicationOperations.h"

#include "app/QxFrameAccelerators.h"
#include "app/dialogs/QxCopyToVerticesDlg.h"
#include "app/dialogs/QxCreateBlockDlg.h"
#include "app/dialogs/QxFigureReproduceDlg.h"
#include "app/dialogs/QxSweepAlongPathDlg.h"
#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxPartDialogForms.h"
#include "figures/core/QxFormDialog.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxCopyToVerticesForm.h"
#include "operations/QxFigureReproduceForm.h"
#include "operations/QxSweepAlongPathForm.h"

#include <QApplication>

namespace {

// The part creation's dialog 655 over the active window.
class QxCreateBlockDialogRunner : public QxFormDialog<QxCreateBlockForm> {
public:
    bool run(QxCreateBlockForm& form) override {
        return runCreateBlockDlg(form, QApplication::activeWindow());
    }
};

QxCreateBlockDialogRunner& createBlockRunner() {
    static QxCreateBlockDialogRunner runner;
    return runner;
}

// The main window's shortcuts work while an option window has the focus.
std::unique_ptr<QxOptionWindow> duplicationWithFrameAccelerators(
    std::unique_ptr<QxOptionWindow> window) {
    if (auto* handle = dynamic_cast<QxOptionDialogHandle*>(window.get());
        handle != nullptr && handle->window() != nullptr)
        installFrameAccelerators(handle->window());
    return window;
}

} // namespace

void installDuplicationOperationWindows(QWidget* dialogParent) {
    installOptionWindow<QxFigureReproduceForm>([dialogParent](QxFigureReproduceForm& form) {
        return duplicationWithFrameAccelerators(openFigureReproduceDlg(form, dialogParent));
    });
    installOptionWindow<QxSweepAlongPathForm>([dialogParent](QxSweepAlongPathForm& form) {
        return duplicationWithFrameAccelerators(openSweepAlongPathDlg(form, dialogParent));
    });
    installOptionWindow<QxCopyToVerticesForm>([dialogParent](QxCopyToVerticesForm& form) {
        return duplicationWithFrameAccelerators(openCopyToVerticesDlg(form, dialogParent));
    });
    installFormDialog<QxCreateBlockForm>(&createBlockRunner());
}

void removeDuplicationOperationWindows() {
    installFormDialog<QxCreateBlockForm>(nullptr);
    installOptionWindow<QxCopyToVerticesForm>(nullptr);
    installOptionWindow<QxSweepAlongPathForm>(nullptr);
    installOptionWindow<QxFigureReproduceForm>(nullptr);
}

bool duplicationOperationWindowsInstalled() {
    return static_cast<bool>(optionWindowMaker<QxFigureReproduceForm>()) &&
           static_cast<bool>(optionWindowMaker<QxSweepAlongPathForm>()) &&
           static_cast<bool>(optionWindowMaker<QxCopyToVerticesForm>()) &&
           isCommandFormInstalled<QxCreateBlockForm>();
}
