#pragma once

#include "app/dialogs/QxPropertyDialogRunner.h"
#include "interaction/QxMakePolylineFromCurveForm.h"

#include "app/dialogs/QxFormRowsDlgBase.h"

// "曲線からポリラインを作成" (IDD 304) over a QxMakePolylineFromCurveForm:
// the divisions per span (1177, 1 to 1000).
class QxMakePolylineFromCurveDlg : public QxFormRowsDlgBase<QxMakePolylineFromCurveForm> {
    Q_OBJECT

public:
    explicit QxMakePolylineFromCurveDlg(QxMakePolylineFromCurveForm& form,
                                        QWidget* parent = nullptr);

    void accept() override;
};

// Shows QxMakePolylineFromCurveDlg modally for the command.
using QxMakePolylineFromCurveDialogRunner =
    QxFormDialogRunner<QxMakePolylineFromCurveDialog, QxMakePolylineFromCurveDlg,
                       QxMakePolylineFromCurveForm>;
