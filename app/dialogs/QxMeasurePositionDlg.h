#pragma once

#include "app/dialogs/QxMeasureDialogParts.h"
#include "interaction/QxMeasurePositionForm.h"

// "位置の測定" (IDD 259): the measured point (1020, 1022, 1024) in the
// current user coordinate system, labels 1670-1672 in the axis colours.
class QxMeasurePositionDlg : public QxMeasureToolDialog {
    Q_OBJECT

public:
    QxMeasurePositionDlg(QxMeasurePositionForm& form, QWidget* parent = nullptr);
    void showFormValues() override;

private:
    QxMeasurePositionForm& form_;
    Qx3DViewInputEdit* fields_[3] = {};
};
