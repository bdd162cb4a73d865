#include "app/dialogs/QxNavigationDialogs.h"

#include "app/dialogs/QxMoveStepDlg.h"
#include "app/dialogs/QxRegisterCurrentEyePositionDlg.h"
#include "figures/core/QxFormDialog.h"
#include "interaction/QxMoveStepForm.h"
#include "view/QxRegisterEyePositionForm.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace {

class QxMoveStepDialogRunner : public QxFormDialog<QxMoveStepForm> {
public:
    explicit QxMoveStepDialogRunner(QWidget* parent) : parent_(parent) {}
    bool run(QxMoveStepForm& form) override {
        QxMoveStepDlg dialog(form, parent_);
        dialog.setObjectName(QStringLiteral("222"));
        return dialog.exec() == QDialog::Accepted;
    }

private:
    QPointer<QWidget> parent_;
};

class QxRegisterEyePositionDialogRunner : public QxRegisterEyePositionDialog {
public:
    explicit QxRegisterEyePositionDialogRunner(QWidget* parent) : parent_(parent) {}
    bool run(QxRegisterEyePositionForm& form) override {
        QxRegisterCurrentEyePositionDlg dialog(parent_);
        dialog.setObjectName(QStringLiteral("674"));
        dialog.name = QString::fromStdU16String(form.name);
        dialog.openingPosition = form.openWithDocument;
        if (dialog.exec() != QDialog::Accepted)
            return false;
        form.name = dialog.name.toStdU16String();
        form.openWithDocument = dialog.openingPosition;
        return true;
    }

private:
    QPointer<QWidget> parent_;
};

struct QxNavigationDialogRunners {
    explicit QxNavigationDialogRunners(QWidget* parent) : moveStep(parent), eyePosition(parent) {}
    QxMoveStepDialogRunner moveStep;
    QxRegisterEyePositionDialogRunner eyePosition;
};

std::unique_ptr<QxNavigationDialogRunners>& navigationRunners() {
    static std::unique_ptr<QxNavigationDialogRunners> runners;
    return runners;
}

} // namespace

void installNavigationDialogs(QWidget* dialogParent) {
    navigationRunners() = std::make_unique<QxNavigationDialogRunners>(dialogParent);
    installFormDialog<QxMoveStepForm>(&navigationRunners()->moveStep);
    installFormDialog<QxRegisterEyePositionForm>(&navigationRunners()->eyePosition);
}

void removeNavigationDialogs() {
    installFormDialog<QxRegisterEyePositionForm>(nullptr);
    installFormDialog<QxMoveStepForm>(nullptr);
    navigationRunners().reset();
}

bool navigationDialogsInstalled() {
    return installedFormDialog<QxMoveStepForm>() != nullptr &&
           installedFormDialog<QxRegisterEyePositionForm>() != nullptr;
}
