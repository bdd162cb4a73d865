#pragma once
// "パーツ図形の追加" (510) over QxAddBlockRefForm: the part list, origin, sizes
// and angles; no colour, material, output type or 1209.

#include "app/dialogs/QxAddFigureDlg.h"

class QxAddBlockRefForm;

class QxAddBlockRefDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddBlockRefDlg(QxAddBlockRefForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};
