#pragma once

#include "app/dialogs/QxMetaKindPropertyDlg.h"
#include "metaball/QxMetaLinePropertyForm.h"

// "線分メタボールの属性": the shared rows plus the start (1140-1142, group
// "始点") and end (1161, 1163, 1164, group "終点") points and the visible
// radii at the start (1143) and at the end (1408).
using QxMetaLinePropertyDlg = QxMetaKindRowsDlg<QxMetaLinePropertyForm>;
template <>
QxMetaLinePropertyDlg::QxMetaKindRowsDlg(QxMetaLinePropertyForm& form, QxDocumentServices& document,
                                         QxMaterialChooser* chooser, QWidget* parent);

using QxMetaLinePropertyDialogRunner = QxMetaKindRowsDialogRunner<QxMetaLinePropertyForm>;
