/*
 * Ties four form types to the functions that open their dialogs. Three go in as option windows
 * that share the parent given at install time; the fourth is a form dialog whose runner looks up
 * its parent at each run. Removal empties the same four slots, and the installed check is true
 * only when all of them are filled.
 */
#include "app/RegisterDuplicationOperations.h"

#include "app/QxAcceleratedOptionWindows.h"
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
        // Read at run time, not at installation, so the dialog goes over the window active at that
        // moment; Qt gives null when the application has no active window.
        return runCreateBlockDlg(form, QApplication::activeWindow());
    }
};

// A single runner, built on the first call and kept until the program ends, because
// installFormDialog receives its address and not a copy.
QxCreateBlockDialogRunner& createBlockRunner() {
    static QxCreateBlockDialogRunner runner;
    return runner;
}

} // namespace

void installDuplicationOperationWindows(QWidget* dialogParent) {
    installAcceleratedOptionWindow<QxFigureReproduceForm>(dialogParent, &openFigureReproduceDlg);
    installAcceleratedOptionWindow<QxSweepAlongPathForm>(dialogParent, &openSweepAlongPathDlg);
    installAcceleratedOptionWindow<QxCopyToVerticesForm>(dialogParent, &openCopyToVerticesDlg);
    installFormDialog<QxCreateBlockForm>(&createBlockRunner());
}

void removeDuplicationOperationWindows() {
    installFormDialog<QxCreateBlockForm>(nullptr);
    removeOptionWindows<QxCopyToVerticesForm, QxSweepAlongPathForm, QxFigureReproduceForm>();
}

bool duplicationOperationWindowsInstalled() {
    return optionWindowsInstalled<QxFigureReproduceForm, QxSweepAlongPathForm,
                                  QxCopyToVerticesForm>() &&
           isCommandFormInstalled<QxCreateBlockForm>();
}
