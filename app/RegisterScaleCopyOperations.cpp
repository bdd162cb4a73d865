/*
 * Installs two option windows, the part replacement dialog and the function that makes its undo
 * record, and takes them out in reverse order. The option windows use the given parent, while the
 * replacement dialog finds its own at each run.
 */
#include "app/RegisterScaleCopyOperations.h"

#include "app/QxAcceleratedOptionWindows.h"
#include "app/dialogs/QxCopyAlongPathDlg.h"
#include "app/dialogs/QxReplaceBlockDlg.h"
#include "app/dialogs/QxScaleFiguresDlg.h"
#include "commands/document/QxPartDialogForms.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxFormDialog.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxReplacePartUndoRecord.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxCopyAlongPathHandler.h"
#include "operations/QxScaleFiguresHandler.h"

#include <QApplication>

#include <memory>

namespace {

class QxReplaceBlockDialogRunner : public QxFormDialog<QxReplaceBlockForm> {
public:
    bool run(QxReplaceBlockForm& form) override {
        // Looks up the active window at each run, so no parent pointer is stored that could go
        // stale.
        return runReplaceBlockDlg(form, QApplication::activeWindow());
    }
};

// Kept for the whole program, since the installation below passes on its address.
QxReplaceBlockDialogRunner& replaceBlockRunner() {
    static QxReplaceBlockDialogRunner runner;
    return runner;
}

} // namespace

void installScaleCopyOperationWindows(QWidget* dialogParent) {
    installAcceleratedOptionWindow<QxScaleFiguresForm>(dialogParent, &openScaleFiguresDlg);
    installAcceleratedOptionWindow<QxCopyAlongPathForm>(dialogParent, &openCopyAlongPathDlg);
    installFormDialog<QxReplaceBlockForm>(&replaceBlockRunner());
    installReplacePartUndoRecordMaker(&makeReplacePartRecord);
}

void removeScaleCopyOperationWindows() {
    // Takes out the record maker and the dialog before the option windows, mirroring the
    // installation.
    installReplacePartUndoRecordMaker({});
    installFormDialog<QxReplaceBlockForm>(nullptr);
    removeOptionWindows<QxCopyAlongPathForm, QxScaleFiguresForm>();
}
