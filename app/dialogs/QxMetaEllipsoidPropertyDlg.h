#pragma once

#include "app/dialogs/QxMetaKindPropertyDlg.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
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
using QxMetaEllipsoidPropertyDialogRunner =
    QxMetaPropertyDialogRunner<QxMetaEllipsoidPropertyDialog, QxMetaEllipsoidPropertyDlg,
                               QxMetaEllipsoidPropertyForm>;
