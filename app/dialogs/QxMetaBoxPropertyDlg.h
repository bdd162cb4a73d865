#pragma once

#include "app/dialogs/QxMetaKindPropertyDlg.h"
#include "metaball/QxMetaBoxPropertyForm.h"

// "直方体メタボールの属性" and, for a pyramid form, "四角錐メタボールの属性":
// the shared rows plus the shown widths (1158, 1160, 1162; the pyramid labels
// the third "高さ："), the corner "丸みの大きさ：" (1445) and the angles.
using QxMetaBoxPropertyDlg = QxMetaKindRowsDlg<QxMetaBoxPropertyForm>;
template <>
QxMetaBoxPropertyDlg::QxMetaKindRowsDlg(QxMetaBoxPropertyForm& form, QxDocumentServices& document,
                                        QxMaterialChooser* chooser, QWidget* parent);

using QxMetaBoxPropertyDialogRunner = QxMetaKindRowsDialogRunner<QxMetaBoxPropertyForm>;
