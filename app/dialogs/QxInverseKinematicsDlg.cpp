/*
 * Connects the inverse kinematics form to a small option window. The install function registers a
 * maker that builds the dialog over the remembered parent; from then on the check box writes to
 * the form, and showFormValues copies the form's state back. A null form_ turns each of these
 * handlers into a no-op.
 */
#include "app/dialogs/QxInverseKinematicsDlg.h"

#include "operations/QxInverseKinematicsForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace {
// Read by the maker when a window is opened, not when it is installed, since that lambda captures
// nothing.
QWidget* inverseKinematicsParent = nullptr;
} // namespace

QxInverseKinematicsDlg::QxInverseKinematicsDlg(QxInverseKinematicsForm& form, QWidget* parent)
    : QxFormOptionDialog(QStringLiteral("インバースキネマティクス"), form, parent) {
    setObjectName(QStringLiteral("443"));
    QPushButton* close = makeOkButton(QStringLiteral("閉じる"));
    close->setDefault(true);
    fixJoints_ = new QCheckBox(QStringLiteral("関節を固定"), this);
    fixJoints_->setObjectName(QString::number(QxInverseKinematicsForm::fixJointsId));
    // clicked is emitted for the user's action and not for setChecked, so showFormValues does not
    // call back into the form.
    connect(fixJoints_, &QCheckBox::clicked, this, [this] { onFixJointsClicked(); });
    auto* top = new QHBoxLayout(this);
    top->addWidget(fixJoints_, 1);
    top->addWidget(close);
    showFormValues();
}

// Only tells the form; QDialog::accept is not called here, so ending the operation and the window
// is left to the form's side.
void QxInverseKinematicsDlg::accept() {
    if (form_)
        form_->pressClose();
}

void QxInverseKinematicsDlg::onFixJointsClicked() {
    if (form_)
        form_->setFixJoints(fixJoints_->isChecked());
}

void QxInverseKinematicsDlg::showFormValues() {
    if (form_)
        fixJoints_->setChecked(form_->fixJoints);
}

void installInverseKinematicsWindow(QWidget* dialogParent) {
    inverseKinematicsParent = dialogParent;
    installOptionWindow<QxInverseKinematicsForm>([](QxInverseKinematicsForm& form) {
        return showOptionDialog(new QxInverseKinematicsDlg(form, inverseKinematicsParent),
                                {form.windowPlace.x, form.windowPlace.y});
    });
}

// The maker goes first, so none is left registered that would build a dialog over the cleared
// parent.
void removeInverseKinematicsWindow() {
    installOptionWindow<QxInverseKinematicsForm>(nullptr);
    inverseKinematicsParent = nullptr;
}
