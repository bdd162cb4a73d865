/*
 * Declares three independent dialogs that share a base; only the star keeps a reference to its
 * form.
 */
#pragma once
// "星の追加" (353), "螺旋の追加" (256) and "長方形の追加" (296) over their
// polyline forms.

#include "app/dialogs/QxAddFigureDlg.h"

class QxAddRectangleForm;
class QxAddSpiralForm;
class QxAddStarForm;

class QxAddStarDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddStarDlg(QxAddStarForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);

private:
    // Button 1558 "内径の再計算".
    void recomputeInnerRadius();

    // The same form the base receives, kept under its own type so that recomputeInnerRadius can be
    // called. It must outlive the dialog.
    QxAddStarForm& star_;
};

class QxAddSpiralDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddSpiralDlg(QxAddSpiralForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};

class QxAddRectangleDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddRectangleDlg(QxAddRectangleForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};
