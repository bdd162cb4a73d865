#pragma once

#include "app/dialogs/QxMetaKindPropertyDlg.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "metaball/QxMetaBoxPropertyForm.h"

// "直方体メタボールの属性" and, for a pyramid form, "四角錐メタボールの属性":
// the shared rows plus the shown widths (1158, 1160, 1162; the pyramid labels
// the third "高さ："), the corner "丸みの大きさ：" (1445) and the angles.
class QxMetaBoxPropertyDlg : public QxMetaKindPropertyDlg {
    Q_OBJECT

public:
    QxMetaBoxPropertyDlg(QxMetaBoxPropertyForm& form, QxDocumentServices& document,
                         QxMaterialChooser* chooser, QWidget* parent = nullptr);
};

// The dialog that the box and pyramid editAttributes run, showing
// QxMetaBoxPropertyDlg modally.
using QxMetaBoxPropertyDialogRunner =
    QxMetaPropertyDialogRunner<QxMetaBoxPropertyDialog, QxMetaBoxPropertyDlg,
                               QxMetaBoxPropertyForm>;
