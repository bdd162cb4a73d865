#pragma once

#include "app/dialogs/QxFormRowsDlgBase.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "figures/basic/QxRoundCornersForm.h"

// "丸み付け" (IDD 265): the corner radius (1143) and the number of divisions
// (1111) of rounded polyline corners.
class QxRoundCornersDlg : public QxFormRowsDlgBase<QxRoundCornersForm> {
    Q_OBJECT

public:
    explicit QxRoundCornersDlg(QxRoundCornersForm& form, QWidget* parent = nullptr);
    void accept() override;
};

using QxRoundCornersDialogRunner =
    QxFormDialogRunner<QxRoundCornersDialog, QxRoundCornersDlg, QxRoundCornersForm>;
