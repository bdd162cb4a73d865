/*
 * Asks for one distance and closes with acceptance only when the form takes the typed text.
 */
#include "app/dialogs/QxAlignVerticesDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxNumberText.h"
#include "app/controls/QxStandardMessages.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QHBoxLayout>
#include <QLabel>

QxAlignVerticesDlg::QxAlignVerticesDlg(QxAlignVerticesForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("頂点の位置を合わせる"));
    setObjectName(QString::number(dialogId));
    distance_ = makeRealField(this, distanceId, QxInputEdit::Real);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(makeFieldLabel(this, QStringLiteral("頂点を合わせる最大距離：")));
    layout->addWidget(distance_, 1);
    layout->addLayout(makeOkCancelColumn(this));
    // Ties the window to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // A float edit shows the float's six significant digits (0.01, not
    // 0.0099999998).
    distance_->setText(QString::fromStdU16String(formatReal(double(form_.distance), 6)));
}

// The form judges the raw text. When it returns false, the message is shown and the early return
// skips QDialog::accept, so the text stays in the field to be corrected.
void QxAlignVerticesDlg::accept() {
    if (!form_.acceptText(distance_->text().toStdU16String())) {
        showDialogMessage(this, numberMessage());
        return;
    }
    QDialog::accept();
}
