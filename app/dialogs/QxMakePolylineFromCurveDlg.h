#pragma once

#include "app/dialogs/QxPropertyDialogRunner.h"
#include "interaction/QxMakePolylineFromCurveForm.h"

#include "app/dialogs/QxFormRowsLayout.h"

#include <QDialog>

// "曲線からポリラインを作成" (IDD 304) over a QxMakePolylineFromCurveForm:
// the divisions per span (1177, 1 to 1000).
class QxMakePolylineFromCurveDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxMakePolylineFromCurveDlg(QxMakePolylineFromCurveForm& form,
                                        QWidget* parent = nullptr);

    void accept() override;

private:
    QxMakePolylineFromCurveForm& form_;
    QxFormRowsLayout rows_;
};

// Shows QxMakePolylineFromCurveDlg modally for the command.
class QxMakePolylineFromCurveDialogRunner
    : public QxFormDialogRunner<QxMakePolylineFromCurveDialog, QxMakePolylineFromCurveDlg,
                                QxMakePolylineFromCurveForm> {
public:
    using QxFormDialogRunner::QxFormDialogRunner;
};
