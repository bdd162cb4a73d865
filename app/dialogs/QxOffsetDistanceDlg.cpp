#include "app/dialogs/QxOffsetDistanceDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QHBoxLayout>
#include <QLabel>

QxOffsetDistanceDlg::QxOffsetDistanceDlg(QxOffsetDistanceForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QString::fromStdU16String(form.caption));
    distance_ = makeRealField(this, 1334, QxInputEdit::Real);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(makeFieldLabel(this, QStringLiteral("オフセット量：")));
    layout->addWidget(distance_, 1);
    layout->addLayout(makeOkCancelColumn(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    showRealField(*distance_, form_.distance);
    colorAxisLabels(this);
}

void QxOffsetDistanceDlg::accept() {
    form_.distance = readRealField(*distance_);
    if (form_.accept())
        QDialog::accept();
}

bool QxOffsetDistanceDialogRunner::run(QxOffsetDistanceForm& form) {
    QxOffsetDistanceDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
