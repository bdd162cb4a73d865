#pragma once

#include "app/dialogs/QxPropertyDialogRunner.h"
#include "figures/curves/QxRoundCurveSurfaceForm.h"

#include "app/dialogs/QxFormRowsLayout.h"

#include <QDialog>

// "曲線/曲面の丸み付け" (IDD 400): the rounding distance (1143).
class QxRoundCurveSurfaceDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxRoundCurveSurfaceDlg(QxRoundCurveSurfaceForm& form, QWidget* parent = nullptr);
    void accept() override;

private:
    QxRoundCurveSurfaceForm& form_;
    QxFormRowsLayout rows_;
};

using QxRoundCurveSurfaceDialogRunner =
    QxFormDialogRunner<QxRoundCurveSurfaceDialog, QxRoundCurveSurfaceDlg, QxRoundCurveSurfaceForm>;
