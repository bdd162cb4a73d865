/*
 * Declares only a constructor, which also connects the division type to the count's visibility.
 */
#pragma once
// "球の追加" (188) over QxAddSphereForm.

#include "app/dialogs/QxAddFigureDlg.h"

class QxAddSphereForm;

class QxAddSphereDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddSphereDlg(QxAddSphereForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};
