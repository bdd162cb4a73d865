#pragma once

#include "app/dialogs/QxFormRowsLayout.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "figures/basic/QxRoundCornersForm.h"

#include <QDialog>

// "丸み付け" (IDD 265): the corner radius (1143) and the number of divisions
// (1111) of rounded polyline corners.
class QxRoundCornersDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxRoundCornersDlg(QxRoundCornersForm& form, QWidget* parent = nullptr);
    void accept() override;

private:
    QxRoundCornersForm& form_;
    QxFormRowsLayout rows_;
};

using QxRoundCornersDialogRunner =
    QxFormDialogRunner<QxRoundCornersDialog, QxRoundCornersDlg, QxRoundCornersForm>;
