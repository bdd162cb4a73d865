#pragma once
// The add dialogs of the round solids over their forms: "円錐台の追加" (235),
// "円柱の追加" (190), "円盤の追加" (244), "角丸円柱の追加" (356) and
// "角丸円錐の追加" (357).

#include "app/dialogs/QxAddFigureDlg.h"

class QxAddCylinderForm;
class QxAddDiscForm;
class QxAddRoundedSolidForm;
class QxAddTruncatedConeForm;
class QGridLayout;

// The truncated cone's and cylinder's common layout: the origin above the
// angles, the sizes with the two caps beside the origin and the counts
// ("分割数") beside the angles, label 2174 following the ring count.
class QxAddCappedRoundDlg : public QxAddFigureDlg {
    Q_OBJECT

protected:
    QxAddCappedRoundDlg(QxAddFigureForm& form, QxMaterialChooser* chooser, QWidget* parent);
    // Sets the body with `sizes` (label text, field id) above the caps.
    void setCappedRoundBody(std::initializer_list<std::pair<QString, int>> sizes);
};

class QxAddTruncatedConeDlg : public QxAddCappedRoundDlg {
    Q_OBJECT

public:
    QxAddTruncatedConeDlg(QxAddTruncatedConeForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};

class QxAddCylinderDlg : public QxAddCappedRoundDlg {
    Q_OBJECT

public:
    QxAddCylinderDlg(QxAddCylinderForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);

    // Reading the count around refuses values outside 3 to 360 first.
    void accept() override;

private:
    bool readAroundInRange();
};

class QxAddDiscDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddDiscDlg(QxAddDiscForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};

// "角丸円柱の追加" and "角丸円錐の追加": both forms number their fields alike,
// so one layout serves both.
class QxAddRoundedSolidDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddRoundedSolidDlg(QxAddRoundedSolidForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};

using QxAddRoundedCylinderDlg = QxAddRoundedSolidDlg;
using QxAddRoundedConeDlg = QxAddRoundedSolidDlg;
