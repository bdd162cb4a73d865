#pragma once
// "視点位置を指定" (dialog 250) over a QxEyeDirectionForm: the eye point
// 1326-1328 in "視点の場所" and the direction 1329-1331 in "注視点までの距離"
// beside the axis-coloured labels 1670-1675, OK and Cancel. Focusing a
// group's field chooses which point the next click gives.

#include "app/dialogs/QxCoordinateFields.h"
#include "app/dialogs/QxFormOptionDialog.h"
#include "view/QxEyeDirectionForm.h"

class QxEyeDirectionDlg : public QxFormOptionDialog<QxEyeDirectionForm> {
    Q_OBJECT

public:
    QxEyeDirectionDlg(QxEyeDirectionForm& form, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void showFormValues() override;

private:
    void readFields();

    QxCoordinateFields eye_;
    QxCoordinateFields direction_;
};

std::unique_ptr<QxOptionWindow> openEyeDirectionDlg(QxEyeDirectionForm& form, QWidget* parent);
