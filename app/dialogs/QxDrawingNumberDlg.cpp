/*
 * Asks for the number of elements to draw at once, exchanging it with the opener through the
 * public member count.
 */
#include "app/dialogs/QxDrawingNumberDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QHBoxLayout>
#include <QLabel>

QxDrawingNumberDlg::QxDrawingNumberDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("マルチスレッド描画"));
    count_ = makeRealField(this, 1195, QxInputEdit::NonNegativeInteger);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(makeFieldLabel(this, QStringLiteral("一度に描画する要素の数：")));
    layout->addWidget(count_, 1);
    layout->addLayout(makeOkCancelColumn(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    colorAxisLabels(this);
}

// The field is filled here and not in the constructor, because the opener sets count after
// construction.
int QxDrawingNumberDlg::exec() {
    showCountField(*count_, count);
    return QDialog::exec();
}

void QxDrawingNumberDlg::accept() {
    const int value = readCountField(*count_);
    // A refused value leaves count unchanged and the dialog open; 0 is refused, 1 is the smallest
    // value taken.
    if (value <= 0) {
        showDialogMessage(this, QStringLiteral("1以上の値を指定して下さい。"));
        return;
    }
    count = value;
    QDialog::accept();
}
