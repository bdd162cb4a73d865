/*
 * Reuses the move-direction dialog as it is, replacing its caption after the base constructor has
 * run.
 */
#include "app/dialogs/QxRotationAxisDlg.h"

QxRotationAxisDlg::QxRotationAxisDlg(QxRotationAxisForm& form, QWidget* parent)
    : QxMoveDirectionDlg(form, parent) {
    setWindowTitle(QStringLiteral("回転軸を指定"));
}

std::unique_ptr<QxOptionWindow> openRotationAxisDlg(QxRotationAxisForm& form, QWidget* parent) {
    return showAtFormPlace<QxRotationAxisDlg>(form, parent);
}
