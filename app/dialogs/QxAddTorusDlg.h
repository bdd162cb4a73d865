/*
 * Declares a figure dialog that adds only its constructor; how it runs is left to QxAddFigureDlg.
 */
#pragma once
// "トーラスの追加" (193) over QxAddTorusForm.

#include "app/dialogs/QxAddFigureDlg.h"

class QxAddTorusForm;

class QxAddTorusDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddTorusDlg(QxAddTorusForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};
