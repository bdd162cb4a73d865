#pragma once

#include "app/dialogs/QxMetaKindPropertyDlg.h"
#include "metaball/QxMetaConePropertyForm.h"

// "円錐メタボールの属性": the cone attribute dialog, bound to a filled
// QxMetaConePropertyForm that it edits in place. Beside the shared rows:
// "半径：" 1143, "高さ：" 1121 and "丸みの大きさ：" 1445 (visible sizes,
// stepping stops at 0.001).
using QxMetaConePropertyDlg = QxMetaKindRowsDlg<QxMetaConePropertyForm>;
template <>
QxMetaConePropertyDlg::QxMetaKindRowsDlg(QxMetaConePropertyForm& form, QxDocumentServices& document,
                                         QxMaterialChooser* chooser, QWidget* parent);

using QxMetaConePropertyDialogRunner = QxMetaKindRowsDialogRunner<QxMetaConePropertyForm>;
