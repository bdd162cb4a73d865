#pragma once

#include "app/dialogs/QxPropertyDialogRunner.h"
#include "interaction/QxMakeSDivSurfaceForm.h"

#include "app/dialogs/QxFormRowsDlgBase.h"

// "細分割曲面作成" (IDD 403) over a QxMakeSDivSurfaceForm: quadrilaterals
// from neighbouring triangles (1577) with their allowed angle (1581 between
// the labels 1579 and 1580, enabled only while 1577 is on) and creases from
// the triangles' angles (2261). The form remembers its values on every close.
class QxMakeSDivSurfaceDlg : public QxFormRowsDlgBase<QxMakeSDivSurfaceForm> {
    Q_OBJECT

public:
    explicit QxMakeSDivSurfaceDlg(QxMakeSDivSurfaceForm& form, QWidget* parent = nullptr);

    void accept() override;
    void done(int result) override;

private:
    void readFields();
    void refreshEnabled();
};

// Shows QxMakeSDivSurfaceDlg modally for the command.
using QxMakeSDivSurfaceDialogRunner =
    QxFormDialogRunner<QxMakeSDivSurfaceDialog, QxMakeSDivSurfaceDlg, QxMakeSDivSurfaceForm>;
