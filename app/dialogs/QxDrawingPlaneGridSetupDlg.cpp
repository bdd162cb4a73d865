#include "app/dialogs/QxDrawingPlaneGridSetupDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include <algorithm>

QxDrawingPlaneGridSetupDlg::QxDrawingPlaneGridSetupDlg(QxDrawingPlaneGridForm& form,
                                                       QWidget* parent)
    : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("649"));
    setWindowTitle(QStringLiteral("描画平面のグリッドの設定"));
    spacing_ = makeRealField(this, 1244, QxInputEdit::NonNegativeReal);
    spacing_->hasMinimum = true;
    spacing_->realMinimum = double(QxDrawingPlaneGridForm::minimumSpacing);
    count_ = makeCountField(this, 1195, int(QxDrawingPlaneGridForm::minimumCount));

    auto* grid = new QGridLayout;
    grid->addWidget(makeFieldLabel(this, QStringLiteral("グリッドの間隔：")), 0, 0);
    grid->addWidget(spacing_, 0, 1);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("表示する一辺のグリッド数：")), 1, 0);
    grid->addWidget(count_, 1, 1);
    grid->setRowStretch(2, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(makeOkCancelColumn(this, QStringLiteral("キャンセル")));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    showRealField(*spacing_, form_.spacing);
    showCountField(*count_, int(std::min<unsigned>(form_.count, 100000000u)));
}

void QxDrawingPlaneGridSetupDlg::accept() {
    form_.spacing = readRealField(*spacing_);
    const int count = readCountField(*count_);
    form_.count = count > 0 ? static_cast<unsigned>(count) : 0u;
    form_.clampToLimits();
    QDialog::accept();
}

bool QxDrawingPlaneGridDialogRunner::run(QxDrawingPlaneGridForm& form) {
    QxDrawingPlaneGridSetupDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
