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

// The dialog installed for one solid's form.
template <class Form>
class QxAddNurbsSolidDlgFor : public QxAddNurbsSolidDlg {
public:
    QxAddNurbsSolidDlgFor(Form& form, QxMaterialChooser* chooser, QWidget* parent = nullptr)
        : QxAddNurbsSolidDlg(form, chooser, parent) {}
};

// 306 "球（曲面）の追加...": 1143 "半径：".
using QxAddNurbsSphereDlg = QxAddNurbsSolidDlgFor<QxAddNurbsSphereForm>;
// 307 "トーラス（曲面）の追加": 1169 "内径：", 1147 "外径：".
using QxAddNurbsTorusDlg = QxAddNurbsSolidDlgFor<QxAddNurbsTorusForm>;
// 344 "円錐（曲面）の追加": 1143 "半径：", 1121 "高さ：".
using QxAddNurbsConeDlg = QxAddNurbsSolidDlgFor<QxAddNurbsConeForm>;
// 346 "円柱（曲面）の追加": as the cone.
using QxAddNurbsCylinderDlg = QxAddNurbsSolidDlgFor<QxAddNurbsCylinderForm>;
// 345 "直方体（曲面）の追加": 1158, 1160, 1162 in the group "大きさ".
using QxAddNurbsBoxDlg = QxAddNurbsSolidDlgFor<QxAddNurbsBoxForm>;
// 347 "四角錐（曲面）の追加": 1168 "底面の一辺：", 1121 "高さ：".
using QxAddNurbsPyramidDlg = QxAddNurbsSolidDlgFor<QxAddNurbsPyramidForm>;
