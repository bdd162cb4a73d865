#pragma once

#include "app/dialogs/QxMetaKindPropertyDlg.h"
#include "metaball/QxMetaEllipsoidPropertyForm.h"

// "楕球メタボールの属性": the shared rows plus the shown radii (1144, 1149,
// 1154), the angles and the shown roundness exponents (1156, 1157, 1159).
using QxMetaEllipsoidPropertyDlg = QxMetaKindRowsDlg<QxMetaEllipsoidPropertyForm>;
template <>
QxMetaEllipsoidPropertyDlg::QxMetaKindRowsDlg(QxMetaEllipsoidPropertyForm& form,
                                              QxDocumentServices& document,
                                              QxMaterialChooser* chooser, QWidget* parent);

using QxMetaEllipsoidPropertyDialogRunner = QxMetaKindRowsDialogRunner<QxMetaEllipsoidPropertyForm>;
