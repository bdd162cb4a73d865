/*
 * Shows the three coordinates held by a form in read-only fields, which the constructor fills and
 * each later showFormValues call rewrites. Copying asks the form for its text at the click, and
 * closing goes through the closeRequested path of QxMeasureToolDialog.
 */
#include "app/dialogs/QxMeasurePositionDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QxMeasurePositionDlg::QxMeasurePositionDlg(QxMeasurePositionForm& form, QWidget* parent)
    : QxMeasureToolDialog(QStringLiteral("位置の測定"), parent), form_(form) {
    static const char16_t* const names[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};
    static const int ids[3] = {1020, 1022, 1024};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(makeMeasureLabel(QString::fromUtf16(names[i]), this, 1670 + i), i, 0);
        fields_[i] = makeMeasureField(this, ids[i]);
        grid->addWidget(fields_[i], i, 1);
    }
    // The button column is built here because layOutBesideButtons expects a compact and a full
    // part, while this dialog has a single grid.
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(makeClipboardButton(this, [this] { return form_.clipboardText(); }));
    buttons->addWidget(makeCloseButton());
    buttons->addStretch(1);
    auto* top = new QHBoxLayout(this);
    top->addLayout(grid, 1);
    top->addLayout(buttons);
    // Follows the loop because the labels must already be children of the dialog.
    colorAxisLabels(this);
    showFormValues();
}

void QxMeasurePositionDlg::showFormValues() {
    // The order x, y, z matches the order in which the constructor filled fields_.
    const double values[3] = {form_.x, form_.y, form_.z};
    for (int i = 0; i < 3; ++i) {
        fields_[i]->setText(measureNumberText(values[i]));
    }
}
