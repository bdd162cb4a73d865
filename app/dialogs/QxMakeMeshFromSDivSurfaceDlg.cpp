#include "app/dialogs/QxMakeMeshFromSDivSurfaceDlg.h"

#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>

QxMakeMeshFromSDivSurfaceDlg::QxMakeMeshFromSDivSurfaceDlg(QxMakeMeshFromSDivSurfaceForm& form,
                                                           QWidget* parent)
    : QxFormRowsDlgBase(form, QStringLiteral("細分割曲面から三角形メッシュ作成"), parent) {
    layOutBesideOkCancel(this, rows_.layout());
    rows_.checkChoice(QxMakeMeshFromSDivSurfaceForm::sourcesId,
                      form_.source == QxMakeMeshFromSDivSurfaceForm::ControlMesh
                          ? QxMakeMeshFromSDivSurfaceForm::ControlMesh
                          : QxMakeMeshFromSDivSurfaceForm::SubdividedShape);
}

void QxMakeMeshFromSDivSurfaceDlg::accept() {
    form_.source = rows_.checkedChoice(QxMakeMeshFromSDivSurfaceForm::sourcesId) ==
                           QxMakeMeshFromSDivSurfaceForm::ControlMesh
                       ? QxMakeMeshFromSDivSurfaceForm::ControlMesh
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
