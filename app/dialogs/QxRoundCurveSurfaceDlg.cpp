#include "app/dialogs/QxRoundCurveSurfaceDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QHBoxLayout>
#include <QLabel>

#include <string>

QxRoundCurveSurfaceDlg::QxRoundCurveSurfaceDlg(QxRoundCurveSurfaceForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("400"));
    setWindowTitle(QStringLiteral("曲線/曲面の丸み付け"));
    distance_ = makeRealField(this, 1143, QxInputEdit::NonNegativeReal);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(makeFieldLabel(this, QStringLiteral("距離：")));
    layout->addWidget(distance_, 1);
    layout->addLayout(makeOkCancelColumn(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    showRealField(*distance_, form_.distance);
    colorAxisLabels(this);
}

void QxRoundCurveSurfaceDlg::accept() {
    form_.distance = readRealField(*distance_);
    std::u16string message;
    if (!form_.accept(message)) {
        showDialogMessage(this, QString::fromStdU16String(message));
        return;
    }
    QDialog::accept();
}

bool QxRoundCurveSurfaceDialogRunner::run(QxRoundCurveSurfaceForm& form) {
    QxRoundCurveSurfaceDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
