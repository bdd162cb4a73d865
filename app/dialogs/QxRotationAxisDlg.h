#pragma once
// "回転軸を指定" (dialog 223) over a QxRotationAxisForm: the axis 1020, 1022,
// 1024 beside the axis-coloured labels 1670-1672, "三次元カーソルのＺ軸"
// 1380, OK and Cancel. The move-direction dialog's controls and rules under
// its own caption.

#include "app/dialogs/QxMovePickDialogs.h"
#include "view/QxRotationAxisForm.h"

class QxRotationAxisDlg : public QxMoveDirectionDlg {
    Q_OBJECT

public:
    QxRotationAxisDlg(QxRotationAxisForm& form, QWidget* parent = nullptr);
};

std::unique_ptr<QxOptionWindow> openRotationAxisDlg(QxRotationAxisForm& form, QWidget* parent);
