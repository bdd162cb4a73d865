/*
 * Declares the box form's dialog, which adds only a constructor to QxAddFigureDlg.
 */
#pragma once
// "直方体の追加" (174) over QxAddBoxForm.

#include "app/dialogs/QxAddFigureDlg.h"

class QxAddBoxForm;

class QxAddBoxDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddBoxDlg(QxAddBoxForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};
