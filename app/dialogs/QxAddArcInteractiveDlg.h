/*
 * Declares the arc form's window: the base template supplies the form pointer, and this class adds
 * the controls and moves values between them and the form.
 */
#pragma once
// The option dialog "円/円弧の追加" of the arc operation over its form.

#include "app/dialogs/QxPlacingOptionDialog.h"

#include <memory>

class CMy3DViewDoc;
class QLabel;
class QRadioButton;
class Qx3DViewInputEdit;
class QxAddArcForm;
class QxPlacingMaterialRow;
class QxMaterialChooser;

class QxAddArcInteractiveDlg : public QxPlacingOptionDialog<QxAddArcForm> {
    Q_OBJECT

public:
    QxAddArcInteractiveDlg(QxAddArcForm& form, CMy3DViewDoc& document,
                           QxMaterialChooser* chooser, QWidget* parent);

    void pressOk() override;
    void showFormValues() override;

    // Installs the maker that opens this dialog for every arc operation.
    static void install(CMy3DViewDoc& document, QxMaterialChooser* chooser, QWidget* parent,
                        QxOptionDialogOrigin origin);

protected:
    void reject() override;

private:
    // Controls to form; showFormValues goes the other way.
    void readFields();
    void updateDivisionEnabling();

    // The widgets belong to their Qt parents, so these pointers are never deleted here.
    Qx3DViewInputEdit* centre_[3] = {};
    Qx3DViewInputEdit* radius_ = nullptr;
    Qx3DViewInputEdit* startAngle_ = nullptr;
    Qx3DViewInputEdit* endAngle_ = nullptr;
    Qx3DViewInputEdit* divisions_ = nullptr;
    // Kept as a member so that it is greyed out together with divisions_.
    QLabel* divisionLabel_ = nullptr;
    QRadioButton* threePoints_ = nullptr;
    QRadioButton* centreAndTwo_ = nullptr;
    QRadioButton* arcFigure_ = nullptr;
    QRadioButton* polyline_ = nullptr;
    QxPlacingMaterialRow* materials_ = nullptr;
};
