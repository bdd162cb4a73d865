/*
 * Ties the distance dialog to its form and, through the alias at the end, to the shared runner
 * template.
 */
#pragma once

#include "app/dialogs/QxPropertyDialogRunner.h"
#include "figures/curves/QxRoundCurveSurfaceForm.h"

#include "app/dialogs/QxFormRowsDlgBase.h"

// "曲線/曲面の丸み付け" (IDD 400): the rounding distance (1143).
class QxRoundCurveSurfaceDlg : public QxFormRowsDlgBase<QxRoundCurveSurfaceForm> {
    Q_OBJECT

public:
    explicit QxRoundCurveSurfaceDlg(QxRoundCurveSurfaceForm& form, QWidget* parent = nullptr);
    // Stores the typed distance in the form and closes only when the form accepts it.
    void accept() override;
};

using QxRoundCurveSurfaceDialogRunner =
    QxFormDialogRunner<QxRoundCurveSurfaceDialog, QxRoundCurveSurfaceDlg, QxRoundCurveSurfaceForm>;
