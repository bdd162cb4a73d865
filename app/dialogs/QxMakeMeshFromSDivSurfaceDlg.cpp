#include "app/dialogs/QxMakeMeshFromSDivSurfaceDlg.h"

#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

QxMakeMeshFromSDivSurfaceDlg::QxMakeMeshFromSDivSurfaceDlg(QxMakeMeshFromSDivSurfaceForm& form,
                                                           QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("細分割曲面から三角形メッシュ作成"));
    shape_ = new QRadioButton(QStringLiteral("分割形状から作成"), this);
    shape_->setObjectName(QStringLiteral("1712"));
    controlMesh_ = new QRadioButton(QStringLiteral("制御格子から作成"), this);
    controlMesh_->setObjectName(QStringLiteral("1713"));
    auto* group = new QButtonGroup(this);
    group->addButton(shape_, QxMakeMeshFromSDivSurfaceForm::SubdividedShape);
    group->addButton(controlMesh_, QxMakeMeshFromSDivSurfaceForm::ControlMesh);
    auto* left = new QVBoxLayout;
    left->addWidget(shape_);
    left->addWidget(controlMesh_);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(makeOkCancelColumn(this));
    (form_.source == QxMakeMeshFromSDivSurfaceForm::ControlMesh ? controlMesh_ : shape_)
        ->setChecked(true);
}

void QxMakeMeshFromSDivSurfaceDlg::accept() {
    form_.source = controlMesh_->isChecked() ? QxMakeMeshFromSDivSurfaceForm::ControlMesh
                                             : QxMakeMeshFromSDivSurfaceForm::SubdividedShape;
    QDialog::accept();
}

void QxMakeMeshFromSDivSurfaceDlg::done(int result) {
    form_.close();
    QDialog::done(result);
}

bool QxMakeMeshFromSDivSurfaceDialogRunner::run(QxMakeMeshFromSDivSurfaceForm& form) {
    QxMakeMeshFromSDivSurfaceDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
