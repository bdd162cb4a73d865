#pragma once
// "平面（曲面で表現）の追加" (493) over QxAddNurbsPlaneForm: "中心",
// "方向（回転角度）", 1158 "横：", 1160 "縦：" and the division counts 1189
// "横の分割数：" and 1186 "縦の分割数：".

#include "app/dialogs/QxAddFigureDlg.h"

class QxAddNurbsPlaneForm;

class QxAddNurbsPlaneDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddNurbsPlaneDlg(QxAddNurbsPlaneForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};
