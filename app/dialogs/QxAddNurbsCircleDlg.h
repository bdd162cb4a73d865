#pragma once
// "円（曲線）の追加" (301) over QxAddNurbsCircleForm: "中心", 1143 "半径："
// and "方向（回転角度）".

#include "app/dialogs/QxAddFigureDlg.h"

class QxAddNurbsCircleForm;

class QxAddNurbsCircleDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddNurbsCircleDlg(QxAddNurbsCircleForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};
