#pragma once

#include "app/dialogs/QxFormRowsLayout.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "figures/curves/QxChamferCurveForm.h"

#include <QDialog>

// "曲線/曲面の面取り" (IDD 401): the chamfer distance (1168). The distance in
// the field when the dialog closes, by OK or Cancel, is offered next time.
class QxChamferCurveDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxChamferCurveDlg(QxChamferCurveForm& form, QWidget* parent = nullptr);
    void accept() override;
    void done(int result) override;

private:
    QxChamferCurveForm& form_;
    QxFormRowsLayout rows_;
};

using QxChamferCurveDialogRunner =
    QxFormDialogRunner<QxChamferCurveDialog, QxChamferCurveDlg, QxChamferCurveForm>;
