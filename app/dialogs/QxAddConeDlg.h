/*
 * Declares the cone form's dialog, which adds only a constructor to QxAddFigureDlg.
 */
#pragma once
// "円錐の追加" (192) over QxAddConeForm.

#include "app/dialogs/QxAddFigureDlg.h"

class QxAddConeForm;

class QxAddConeDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddConeDlg(QxAddConeForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};
