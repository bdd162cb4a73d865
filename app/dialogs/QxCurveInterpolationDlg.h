#pragma once

#include "app/dialogs/QxFormRowsDlgBase.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "figures/basic/QxCurveInterpolationForm.h"

// "曲線で補間" (IDD 196): split by a division count (1300, field 1177,
// 1 ... 10000) or by a division parameter (1301, field 1302); the field of
// the other mode is disabled.
class QxCurveInterpolationDlg : public QxFormRowsDlgBase<QxCurveInterpolationForm> {
    Q_OBJECT

public:
    explicit QxCurveInterpolationDlg(QxCurveInterpolationForm& form, QWidget* parent = nullptr);
    void accept() override;

private:
    void updateEnabling();
};

using QxCurveInterpolationDialogRunner =
    QxFormDialogRunner<QxCurveInterpolationDialog, QxCurveInterpolationDlg,
                       QxCurveInterpolationForm>;
