#include "app/dialogs/QxMakeMeshFromSurfaceDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

QxMakeMeshFromSurfaceDlg::QxMakeMeshFromSurfaceDlg(QxMakeMeshFromSurfaceForm& form,
                                                   QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("曲面から三角形メッシュ作成"));
    vertical_ = makeCountField(this, 1182, QxMakeMeshFromSurfaceForm::minimumDivisions);
    horizontal_ = makeCountField(this, 1453, QxMakeMeshFromSurfaceForm::minimumDivisions);
    for (Qx3DViewInputEdit* field : {vertical_, horizontal_}) {
        field->hasMaximum = true;
        field->intMaximum = QxMakeMeshFromSurfaceForm::maximumDivisions;
    }
    auto* group = new QGroupBox(QStringLiteral("一区間の分割数"), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(makeFieldLabel(group, QStringLiteral("縦：")), 0, 0);
    grid->addWidget(vertical_, 0, 1);
    grid->addWidget(makeFieldLabel(group, QStringLiteral("横：")), 1, 0);
    grid->addWidget(horizontal_, 1, 1);
    auto* top = new QHBoxLayout(this);
    top->addWidget(group, 1);
    top->addLayout(makeOkCancelColumn(this));
    showCountField(*vertical_, form_.verticalDivisions);
    showCountField(*horizontal_, form_.horizontalDivisions);
}

void QxMakeMeshFromSurfaceDlg::accept() {
    // OK by the keyboard leaves a field without losing its focus: clamp as
    // leaving it would.
    vertical_->normalizeText();
    horizontal_->normalizeText();
    form_.verticalDivisions = readCountField(*vertical_);
    form_.horizontalDivisions = readCountField(*horizontal_);
    form_.accept();
    QDialog::accept();
}
