#pragma once
// "注視点の設定" (dialog 198) over a QxGazePointForm: X, Y, Z 1020, 1022, 1024
// beside the axis-coloured labels 1670-1672, "適用" 1078, OK and Cancel.

#include "app/dialogs/QxCoordinateFields.h"
#include "app/dialogs/QxFormOptionDialog.h"
#include "view/QxGazePointForm.h"

class QxGazePointDlg : public QxFormOptionDialog<QxGazePointForm> {
    Q_OBJECT

public:
    QxGazePointDlg(QxGazePointForm& form, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void showFormValues() override;

private:
    QxCoordinateFields point_;
};

std::unique_ptr<QxOptionWindow> openGazePointDlg(QxGazePointForm& form, QWidget* parent);
