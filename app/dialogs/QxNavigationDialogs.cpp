/*
 * Connects two navigation forms to their modal Qt dialogs. Each runner builds its dialog on the
 * stack, runs it and returns true only when it was accepted. The group type installs, removes and
 * queries the two runners together, so the free functions at the end need only one call each.
 */
#include "app/dialogs/QxNavigationDialogs.h"

#include "app/dialogs/QxFormDialogGroup.h"
#include "app/dialogs/QxMoveStepDlg.h"
#include "app/dialogs/QxRegisterCurrentEyePositionDlg.h"
#include "interaction/QxMoveStepForm.h"
#include "view/QxRegisterEyePositionForm.h"

namespace {

class QxMoveStepDialogRunner : public QxParentedFormDialog<QxMoveStepForm> {
public:
    using QxParentedFormDialog::QxParentedFormDialog;
    bool run(QxMoveStepForm& form) override {
        // This dialog works on the form itself, so nothing has to be copied back after OK.
        QxMoveStepDlg dialog(form, dialogParent());
        dialog.setObjectName(QStringLiteral("222"));
        return dialog.exec() == QDialog::Accepted;
    }
};

class QxRegisterEyePositionDialogRunner : public QxParentedFormDialog<QxRegisterEyePositionForm> {
public:
    using QxParentedFormDialog::QxParentedFormDialog;
    bool run(QxRegisterEyePositionForm& form) override {
        QxRegisterCurrentEyePositionDlg dialog(dialogParent());
        dialog.setObjectName(QStringLiteral("674"));
        // This dialog is not given the form, so the values are copied in before exec() and out
        // only after OK; Cancel leaves the form unchanged.
        dialog.name = QString::fromStdU16String(form.name);
        dialog.openingPosition = form.openWithDocument;
        if (dialog.exec() != QDialog::Accepted)
            return false;
        form.name = dialog.name.toStdU16String();
        form.openWithDocument = dialog.openingPosition;
        return true;
    }
};

using QxNavigationDialogRunners =
    QxFormDialogGroup<QxMoveStepDialogRunner, QxRegisterEyePositionDialogRunner>;

} // namespace

void installNavigationDialogs(QWidget* dialogParent) {
    QxNavigationDialogRunners::install(dialogParent);
}

void removeNavigationDialogs() {
    QxNavigationDialogRunners::remove();
}

bool navigationDialogsInstalled() {
    return QxNavigationDialogRunners::installed();
}
