#include "app/RegisterScaleCopyOperations.h"

#include "app/QxFrameAccelerators.h"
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
        return runReplaceBlockDlg(form, QApplication::activeWindow());
    }
};

QxReplaceBlockDialogRunner& replaceBlockRunner() {
    static QxReplaceBlockDialogRunner runner;
    return runner;
}

// The main window's shortcuts work while an option window has the focus.
std::unique_ptr<QxOptionWindow> withFrameAccelerators(std::unique_ptr<QxOptionWindow> window) {
    if (auto* handle = dynamic_cast<QxOptionDialogHandle*>(window.get());
        handle != nullptr && handle->window() != nullptr)
        installFrameAccelerators(handle->window());
    return window;
}

} // namespace

void installScaleCopyOperationWindows(QWidget* dialogParent) {
    installOptionWindow<QxScaleFiguresForm>([dialogParent](QxScaleFiguresForm& form) {
        return withFrameAccelerators(openScaleFiguresDlg(form, dialogParent));
    });
    installOptionWindow<QxCopyAlongPathForm>([dialogParent](QxCopyAlongPathForm& form) {
        return withFrameAccelerators(openCopyAlongPathDlg(form, dialogParent));
    });
    installFormDialog<QxReplaceBlockForm>(&replaceBlockRunner());
    installReplacePartUndoRecordMaker(&makeReplacePartRecord);
}

void removeScaleCopyOperationWindows() {
    installReplacePartUndoRecordMaker({});
    installFormDialog<QxReplaceBlockForm>(nullptr);
    installOptionWindow<QxCopyAlongPathForm>(nullptr);
    installOptionWindow<QxScaleFiguresForm>(nullptr);
}
