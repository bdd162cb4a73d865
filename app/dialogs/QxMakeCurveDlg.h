#pragma once

#include "app/dialogs/QxPropertyDialogRunner.h"
#include "interaction/QxMakeCurveForm.h"

#include "app/dialogs/QxFormRowsDlgBase.h"

// "曲線を作成" (IDD 333) over a QxMakeCurveForm: the four kinds of curve
// (1503, 1505, 1507, 1738) and the tolerance (1739), enabled only for the
// last kind. OK stays open while the form refuses the values.
class QxMakeCurveDlg : public QxFormRowsDlgBase<QxMakeCurveForm> {
    Q_OBJECT

public:
    explicit QxMakeCurveDlg(QxMakeCurveForm& form, QWidget* parent = nullptr);

    void accept() override;

private:
    void readFields();
    void refreshEnabled();
};

// Shows QxMakeCurveDlg modally for the command.
using QxMakeCurveDialogRunner =
    QxFormDialogRunner<QxMakeCurveDialog, QxMakeCurveDlg, QxMakeCurveForm>;
