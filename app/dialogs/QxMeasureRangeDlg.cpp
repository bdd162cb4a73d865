/*
 * Shows the coordinate range of the selected figures and its widths in a modal dialog that
 * runMeasureRangeDialog runs to its end. It derives from QDialog directly, so it closes itself and
 * needs no closeRequested. The fields are filled while the dialog is built and not refreshed
 * later; the form is only read, once then and again at each copy.
 */
#include "app/dialogs/QxMeasureRangeDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMeasureDialogParts.h"
#include "interaction/QxMeasurementText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A read-only edit of the default text kind showing the value.
Qx3DViewInputEdit* valueEdit(QWidget* parent, int id, double value) {
    auto* edit = new Qx3DViewInputEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setReadOnly(true);
    // Uses 15 significant digits where measureNumberText uses 9: 0.123456789012 appears in full
    // here but as 0.123456789 in a field filled through measureNumberText.
    edit->setText(QString::fromStdU16String(formatGeneralNumber(value, 15)));
    return edit;
}

} // namespace

QxMeasureRangeDlg::QxMeasureRangeDlg(const QxMeasureRangeForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("座標範囲の測定"));
    static const char16_t* const names[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};
    static const int minimumIds[3] = {1035, 1038, 1039};
    static const int maximumIds[3] = {1025, 1026, 1027};
    static const int widthIds[3] = {1044, 1047, 1050};

    auto* rangeBox = new QGroupBox(QStringLiteral("選択されている図形の座標範囲"), this);
    auto* rangeGrid = new QGridLayout(rangeBox);
    auto* widthBox = new QGroupBox(QStringLiteral("幅"), this);
    auto* widthGrid = new QGridLayout(widthBox);
    // One index serves both boxes. For Y (i = 1) the range row has label 1671 with fields 1038 and
    // 1026, and the width row has label 1674 with field 1047.
    for (int i = 0; i < 3; ++i) {
        const QString name = QString::fromUtf16(names[i]);
        rangeGrid->addWidget(makeMeasureLabel(name, rangeBox, 1670 + i), i, 0);
        rangeGrid->addWidget(valueEdit(rangeBox, minimumIds[i], form_.minimum[i]), i, 1);
        rangeGrid->addWidget(new QLabel(QStringLiteral("から"), rangeBox), i, 2);
        rangeGrid->addWidget(valueEdit(rangeBox, maximumIds[i], form_.maximum[i]), i, 3);
        rangeGrid->addWidget(new QLabel(QStringLiteral("まで"), rangeBox), i, 4);
        widthGrid->addWidget(makeMeasureLabel(name, widthBox, 1673 + i), i, 0);
        // The width comes from the form as it stands; it is not computed here from the minimum and
        // maximum.
        widthGrid->addWidget(valueEdit(widthBox, widthIds[i], form_.width[i]), i, 1);
    }
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("1"));
    // As the default button it also answers Enter.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(close);
    // The lambda reads form_ at the click, so the form must stay alive while the dialog is open.
    buttons->addWidget(makeClipboardButton(this, [this] { return form_.clipboardText(); }));
    buttons->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(rangeBox);
    left->addWidget(widthBox);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    // Both boxes must be complete by now, since the labels are reached through the dialog.
    colorAxisLabels(this);
}

// exec returns only once the dialog is closed, so the form and the local dialog need to last no
// longer than this call. The result is dropped because nothing can be edited, and every way of
// closing means the same.
void runMeasureRangeDialog(const QxMeasureRangeForm& form, QWidget* parent) {
    QxMeasureRangeDlg dialog(form, parent);
    dialog.exec();
}
