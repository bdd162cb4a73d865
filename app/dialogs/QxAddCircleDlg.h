/*
 * Declares the circle form's dialog, which adds only a constructor to QxAddFigureDlg.
 */
#pragma once
// "円の追加" (205) over QxAddCircleForm.

#include "app/dialogs/QxAddFigureDlg.h"

class QxAddCircleForm;

class QxAddCircleDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddCircleDlg(QxAddCircleForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};
