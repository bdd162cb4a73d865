#pragma once

#include "app/dialogs/QxMetaKindPropertyDlg.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "metaball/QxMetaCurvePropertyForm.h"

class QCheckBox;

// "曲線メタボールの属性" (IDD 727): the shared colour, weight and softness rows,
// the draw check boxes "曲線" (1465) and "制御多角形" (1456) after the label
// "描画：", and the visible radius (1143, 4 decimals). The curve kind has no
// warp, so "変形..." is not shown. While the draw flags differ among the
// figures both boxes are clear with grey labels; a click sets them for all,
// and at least one of them always stays on.
class QxMetaCurvePropertyDlg : public QxMetaKindPropertyDlg {
    Q_OBJECT

public:
    QxMetaCurvePropertyDlg(QxMetaCurvePropertyForm& form, QxDocumentServices& document,
                           QxMaterialChooser* chooser, QWidget* parent = nullptr);

private:
    void refreshChecks();

    QxMetaCurvePropertyForm& curveForm_;
    QCheckBox* curve_ = nullptr;
    QCheckBox* polygon_ = nullptr;
};

// The dialog that QxMetaCurveFigure::editAttributes runs, showing
// QxMetaCurvePropertyDlg modally.
using QxMetaCurvePropertyDialogRunner =
    QxMetaPropertyDialogRunner<QxMetaCurvePropertyDialog, QxMetaCurvePropertyDlg,
                               QxMetaCurvePropertyForm>;
