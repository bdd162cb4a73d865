/*
 * Declares a dialog that adds only a constructor to QxAddFigureDlg; the base supplies the rest.
 */
#pragma once
// "フラクタル山の追加" (253) over QxAddFractalMountainForm.

#include "app/dialogs/QxAddFigureDlg.h"

class QxAddFractalMountainForm;

class QxAddFractalMountainDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddFractalMountainDlg(QxAddFractalMountainForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};
