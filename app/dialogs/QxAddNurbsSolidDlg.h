#pragma once
// The NURBS solid dialogs of "曲線/曲面(&C)" over their forms: the position
// group ("中心", or "原点" for the cone, cylinder and pyramid), the angles in
// "方向（回転角度）" and the sizes of each solid. One layout serves all six;
// the named classes are the dialogs the program installs.

#include "app/dialogs/QxAddFigureDlg.h"

class QxAddNurbsSolidForm;
class QxAddNurbsSphereForm;
class QxAddNurbsTorusForm;
class QxAddNurbsConeForm;
class QxAddNurbsCylinderForm;
class QxAddNurbsBoxForm;
class QxAddNurbsPyramidForm;

class QxAddNurbsSolidDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddNurbsSolidDlg(QxAddNurbsSolidForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};

// 306 "球（曲面）の追加...": 1143 "半径：".
class QxAddNurbsSphereDlg : public QxAddNurbsSolidDlg {
public:
    QxAddNurbsSphereDlg(QxAddNurbsSphereForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};

// 307 "トーラス（曲面）の追加": 1169 "内径：", 1147 "外径：".
class QxAddNurbsTorusDlg : public QxAddNurbsSolidDlg {
public:
    QxAddNurbsTorusDlg(QxAddNurbsTorusForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};

// 344 "円錐（曲面）の追加": 1143 "半径：", 1121 "高さ：".
class QxAddNurbsConeDlg : public QxAddNurbsSolidDlg {
public:
    QxAddNurbsConeDlg(QxAddNurbsConeForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};

// 346 "円柱（曲面）の追加": as the cone.
class QxAddNurbsCylinderDlg : public QxAddNurbsSolidDlg {
public:
    QxAddNurbsCylinderDlg(QxAddNurbsCylinderForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};

// 345 "直方体（曲面）の追加": 1158, 1160, 1162 in the group "大きさ".
class QxAddNurbsBoxDlg : public QxAddNurbsSolidDlg {
public:
    QxAddNurbsBoxDlg(QxAddNurbsBoxForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};

// 347 "四角錐（曲面）の追加": 1168 "底面の一辺：", 1121 "高さ：".
class QxAddNurbsPyramidDlg : public QxAddNurbsSolidDlg {
public:
    QxAddNurbsPyramidDlg(QxAddNurbsPyramidForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};
