/*
 * Asks how texts are to be decomposed and whether nested parts are expanded too. The constructor
 * sets the controls from the form, and the form stays untouched by them until accept passes both
 * choices to it in one call. The form decides whether the dialog may close, and the destructor has
 * it remember its values. The form is held by reference and has to outlive the dialog.
 */
#include "app/dialogs/QxDecomposeTextFigureDlg.h"

#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

QxDecomposeTextFigureDlg::QxDecomposeTextFigureDlg(QxDecomposeTextFigureForm& form,
                                                   QWidget* parent)
    : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("686"));
    setWindowTitle(QStringLiteral("分解の設定"));
    setModal(true);

    auto* modes = new QGroupBox(QStringLiteral("文字列の分解方法"), this);
    curves_ = new QRadioButton(QStringLiteral("曲線に分解"), modes);
    curves_->setObjectName(QStringLiteral("1767"));
    polylines_ = new QRadioButton(QStringLiteral("ポリラインに分解"), modes);
    polylines_->setObjectName(QStringLiteral("1816"));
    // The group ids are the form's mode constants, but accept checks polylines_ itself and does
    // not ask the group.
    auto* pair = new QButtonGroup(this);
    pair->addButton(curves_, QxDecomposeTextFigureForm::curvesMode);
    pair->addButton(polylines_, QxDecomposeTextFigureForm::polylinesMode);
    auto* modeColumn = new QVBoxLayout(modes);
    modeColumn->addWidget(curves_);
    modeColumn->addWidget(polylines_);

    expandParts_ = new QCheckBox(QStringLiteral("パーツ図形がなくなるまで分解"), this);
    expandParts_->setObjectName(QStringLiteral("2340"));

    auto* fields = new QVBoxLayout;
    fields->addWidget(modes);
    fields->addWidget(expandParts_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(makeOkCancelColumn(this, QStringLiteral("キャンセル")));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    (form_.textDecomposeMode == QxDecomposeTextFigureForm::polylinesMode ? polylines_ : curves_)
        ->setChecked(true);
    // Ticks made after this point stay in the control, so a cancelled dialog leaves
    // form_.decomposeNestedParts as it was.
    expandParts_->setChecked(form_.decomposeNestedParts);
}

// Runs after OK and cancel alike. After a cancel the form still holds the values it had, as the
// controls were not passed on, so those are the ones remembered.
QxDecomposeTextFigureDlg::~QxDecomposeTextFigureDlg() {
    form_.rememberValues();
}

// A false result from the form keeps the dialog open with the controls as the user left them.
// Curves is the fallback whenever the polyline radio is not checked.
void QxDecomposeTextFigureDlg::accept() {
    const int mode = polylines_->isChecked() ? QxDecomposeTextFigureForm::polylinesMode
                                             : QxDecomposeTextFigureForm::curvesMode;
    if (form_.accept(mode, expandParts_->isChecked()))
        QDialog::accept();
}
