/*
 * Declares only a constructor for the layout; everything else comes from QxAddFigureDlg.
 */
#pragma once
// "角丸直方体の追加" (247) over QxAddRoundedBoxForm.

#include "app/dialogs/QxAddFigureDlg.h"

class QxAddRoundedBoxForm;

class QxAddRoundedBoxDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddRoundedBoxDlg(QxAddRoundedBoxForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};
