#pragma once

#include "app/dialogs/QxMetaKindPropertyDlg.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "metaball/QxMetaCylinderPropertyForm.h"

class QCheckBox;

// "円柱メタボールの属性": the cylinder attribute dialog, bound to a filled
// QxMetaCylinderPropertyForm that it edits in place. Beside the shared rows:
// "半径：" 1143, "高さ：" 1121, "丸みの大きさ：" 1445 (visible sizes, stepping
// stops at 0.001) and the end caps "上面" 1559 and "下面" 1560, grey while
// they differ among the figures; a click takes the box's state.
class QxMetaCylinderPropertyDlg : public QxMetaKindPropertyDlg {
    Q_OBJECT

public:
    // chooser may be null: "材質..." then stays disabled.
    QxMetaCylinderPropertyDlg(QxMetaCylinderPropertyForm& form, QxDocumentServices& document,
                              QxMaterialChooser* chooser, QWidget* parent = nullptr);

private:
    QCheckBox* makeCap(int id, const QString& text, bool& value, bool& varies);
};

// The dialog QxMetaCylinderFigure::editAttributes runs, showing
// QxMetaCylinderPropertyDlg modally.
using QxMetaCylinderPropertyDialogRunner =
    QxMetaPropertyDialogRunner<QxMetaCylinderPropertyDialog, QxMetaCylinderPropertyDlg,
                               QxMetaCylinderPropertyForm>;
