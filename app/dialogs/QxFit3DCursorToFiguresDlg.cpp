#include "app/dialogs/QxFit3DCursorToFiguresDlg.h"

#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

QxFit3DCursorToFiguresDlg::QxFit3DCursorToFiguresDlg(QxFit3DCursorForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("712"));
    setWindowTitle(QStringLiteral("三次元カーソルを図形にフィット"));
    alongFigures_ = new QRadioButton(QStringLiteral("図形の方向に合わせる"), this);
    alongFigures_->setObjectName(QStringLiteral("2218"));
    alongAxes_ = new QRadioButton(QStringLiteral("座標の方向に合わせる"), this);
    alongAxes_->setObjectName(QStringLiteral("2219"));
    (form_.mode == QxFit3DCursorForm::alignWithAxes ? alongAxes_ : alongFigures_)
        ->setChecked(true);

    auto* radios = new QVBoxLayout;
    radios->addWidget(alongFigures_);
    radios->addWidget(alongAxes_);
    radios->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(radios, 1);
    layout->addLayout(makeOkCancelColumn(this, QStringLiteral("キャンセル")));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void QxFit3DCursorToFiguresDlg::done(int result) {
    form_.mode = alongAxes_->isChecked() ? QxFit3DCursorForm::alignWithAxes
                                         : QxFit3DCursorForm::alignWithFigures;
    QDialog::done(result);
}

bool QxFit3DCursorDialogRunner::run(QxFit3DCursorForm& form) {
    QxFit3DCursorToFiguresDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
