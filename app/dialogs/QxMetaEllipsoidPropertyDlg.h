#pragma once

#include "app/dialogs/QxMetaKindPropertyDlg.h"
#include "metaball/QxMetaEllipsoidPropertyForm.h"

// "楕球メタボールの属性": the shared rows plus the shown radii (1144, 1149,
// 1154), the angles and the shown roundness exponents (1156, 1157, 1159).
class QxMetaEllipsoidPropertyDlg : public QxMetaKindPropertyDlg {
    Q_OBJECT

public:
    QxMetaEllipsoidPropertyDlg(QxMetaEllipsoidPropertyForm& form, QxDocumentServices& document,
                               QxMaterialChooser* chooser, QWidget* parent = nullptr);
};

// The dialog that QxMetaEllipsoidFigure::editAttributes runs, showing
// QxMetaEllipsoidPropertyDlg modally.
class QxMetaEllipsoidPropertyDialogRunner : public QxMetaEllipsoidPropertyDialog {
public:
    explicit QxMetaEllipsoidPropertyDialogRunner(QWidget* parent = nullptr,
                                                 QxMaterialChooser* chooser = nullptr)
        : parent_(parent), chooser_(chooser) {}
    bool run(QxMetaEllipsoidPropertyForm& form, QxDocumentServices& document) override;

private:
    QWidget* parent_;
    QxMaterialChooser* chooser_;
};
