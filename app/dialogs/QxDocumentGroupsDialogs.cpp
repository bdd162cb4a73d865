/*
 * Puts a runner for the parts list on its form and takes it off again by installing null.
 */
#include "app/dialogs/QxDocumentGroupsDialogs.h"

#include "app/dialogs/QxBlockTableDlg.h"
#include "commands/document/QxPartDialogForms.h"
#include "figures/core/QxFormDialog.h"

#include <QApplication>

namespace {

// "パーツ一覧", modal over the active window.
class QxBlockTableDialogRunner : public QxFormDialog<QxBlockTableForm> {
public:
    bool run(QxBlockTableForm& form) override {
        // The active window is looked up on each run; if there is none, the dialog opens without a
        // parent.
        QxBlockTableDlg dialog(form.views, QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    }
};

QxBlockTableDialogRunner& blockTableRunner() {
    // Created on first use and kept until the program ends, so the installed pointer stays valid.
    static QxBlockTableDialogRunner runner;
    return runner;
}

} // namespace

void installDocumentGroupsDialogs() {
    installFormDialog<QxBlockTableForm>(&blockTableRunner());
}

void removeDocumentGroupsDialogs() {
    installFormDialog<QxBlockTableForm>(nullptr);
}
