/*
 * Declares a dialog with nothing but a constructor; its click handler lives there too.
 */
#pragma once
// "パイプの追加" (236) over QxAddPipeForm.

#include "app/dialogs/QxAddFigureDlg.h"

class QxAddPipeForm;

class QxAddPipeDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddPipeDlg(QxAddPipeForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};
