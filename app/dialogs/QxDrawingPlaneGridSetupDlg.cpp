/*
 * Shows the grid form's spacing and line count in two edits when the dialog opens, and writes them
 * back, clamped to the form's limits, only on OK.
 */
#include "app/dialogs/QxDrawingPlaneGridSetupDlg.h"

#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include <algorithm>

QxDrawingPlaneGridSetupDlg::QxDrawingPlaneGridSetupDlg(QxDrawingPlaneGridForm& form,
                                                       QWidget* parent)
    : QxFormRowsDlgBase(form, QStringLiteral("描画平面のグリッドの設定"), parent, 649) {
    rows_.layout()->setRowStretch(2, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(rows_.layout(), 1);
    layout->addLayout(makeOkCancelColumn(this, QStringLiteral("キャンセル")));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    rows_.showReal(QxDrawingPlaneGridForm::spacingId, form_.spacing);
    // The unsigned count is capped before the cast, so 4000000000 shows as 100000000 instead of
    // turning into a negative int.
    rows_.showCount(QxDrawingPlaneGridForm::countId,
                    int(std::min<unsigned>(form_.count, 100000000u)));
}

QxDrawingPlaneGridSetupDlg::~QxDrawingPlaneGridSetupDlg() = default;

void QxDrawingPlaneGridSetupDlg::accept() {
    form_.spacing = rows_.readReal(QxDrawingPlaneGridForm::spacingId);
    const int count = rows_.readCount(QxDrawingPlaneGridForm::countId);
    // A negative entry becomes 0; a plain cast would turn -5 into 4294967291.
    form_.count = count > 0 ? static_cast<unsigned>(count) : 0u;
    form_.clampToLimits();
    QDialog::accept();
}
