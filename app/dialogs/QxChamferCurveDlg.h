#pragma once

#include "app/dialogs/QxFormRowsDlgBase.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "figures/curves/QxChamferCurveForm.h"

// "曲線/曲面の面取り" (IDD 401): the chamfer distance (1168). The distance in
// the field when the dialog closes, by OK or Cancel, is offered next time.
class QxChamferCurveDlg : public QxFormRowsDlgBase<QxChamferCurveForm> {
    Q_OBJECT

public:
    explicit QxChamferCurveDlg(QxChamferCurveForm& form, QWidget* parent = nullptr);
    void accept() override;
    void done(int result) override;
};

using QxChamferCurveDialogRunner =
    QxFormDialogRunner<QxChamferCurveDialog, QxChamferCurveDlg, QxChamferCurveForm>;
