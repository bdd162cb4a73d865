/*
 * Declares a dialog that is fully set up by its constructor and keeps no state.
 */
#pragma once
// "平面の追加" (258) over QxAddPlaneForm.

#include "app/dialogs/QxAddFigureDlg.h"

class QxAddPlaneForm;

class QxAddPlaneDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddPlaneDlg(QxAddPlaneForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};
