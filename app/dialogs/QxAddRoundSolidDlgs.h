#pragma once
// The add dialogs of the round solids over their forms: "円錐台の追加" (235),
// "円柱の追加" (190), "円盤の追加" (244), "角丸円柱の追加" (356) and
// "角丸円錐の追加" (357).

#include "app/dialogs/QxAddFigureDlg.h"

class QxAddCylinderForm;
class QxAddDiscForm;
class QxAddRoundedConeForm;
class QxAddRoundedCylinderForm;
class QxAddTruncatedConeForm;
class QGridLayout;

class QxAddTruncatedConeDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddTruncatedConeDlg(QxAddTruncatedConeForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};

class QxAddCylinderDlg : public QxAddFigureDlg {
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

// The rounded cylinder's and cone's common layout: both number their fields
// alike.
class QxAddRoundedSolidDlg : public QxAddFigureDlg {
    Q_OBJECT

protected:
    enum : int {
        originXId = 1140, originYId = 1141, originZId = 1142,
        angleXId = 1181, angleYId = 1183, angleZId = 1184,
        radiusId = 1143, heightId = 1121, roundingId = 1314,
        aroundId = 1111, roundingCountId = 1315, alongId = 1582, ringsId = 1583,
    };

    QxAddRoundedSolidDlg(QxAddFigureForm& form, QxMaterialChooser* chooser, QWidget* parent);
    QGridLayout* roundedSolidBody();
};

class QxAddRoundedCylinderDlg : public QxAddRoundedSolidDlg {
    Q_OBJECT

public:
    QxAddRoundedCylinderDlg(QxAddRoundedCylinderForm& form, QxMaterialChooser* chooser,
                            QWidget* parent = nullptr);
};

class QxAddRoundedConeDlg : public QxAddRoundedSolidDlg {
    Q_OBJECT

public:
    QxAddRoundedConeDlg(QxAddRoundedConeForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);
};
