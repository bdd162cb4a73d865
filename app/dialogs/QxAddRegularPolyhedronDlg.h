/*
 * Declares only a constructor that fills the body; reading and accepting are left to
 * QxAddFigureDlg.
 */
#pragma once
// "正多面体の追加" (420) over QxAddRegularPolyhedronForm.

#include "app/dialogs/QxAddFigureDlg.h"

class QxAddRegularPolyhedronForm;

class QxAddRegularPolyhedronDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddRegularPolyhedronDlg(QxAddRegularPolyhedronForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};
