/*
 * Declares only a constructor; the behaviour after construction is inherited from QxAddFigureDlg.
 */
#pragma once
// "四角錘の追加" (191) over QxAddPyramidForm.

#include "app/dialogs/QxAddFigureDlg.h"

class QxAddPyramidForm;

class QxAddPyramidDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddPyramidDlg(QxAddPyramidForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};
