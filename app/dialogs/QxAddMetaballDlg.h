#pragma once
// The eight metaball add dialogs (275, 280, 281, 297, 299, 354, 467, 469) as
// one family over QxAddMetaballForm: the centre (the segment's start and end
// points), the member's sizes and angles, "強度：" 1394 and the softness
// slider 1396 between "硬い" and "柔らかい" (0 … 100, a line 1, a page 10)
// with its read-only value 1397, on the add-dialog frame's colour row,
// "設定の保存" and buttons.

#include "app/dialogs/QxAddFigureDlg.h"

class QxAddMetaballForm;
class QScrollBar;

class QxAddMetaballDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddMetaballDlg(QxAddMetaballForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);

private:
    QLayout* memberBody();
    QLayout* softnessRow();
    // The slider's action: the typed fields are read (a field without a
    // number shows the message), the slider moves and every field shows the
    // values again.
    void scrollSoftness(int sliderAction);

    QxAddMetaballForm& metaball_;
    QScrollBar* softnessBar_ = nullptr;
};

// The members' names.
using QxAddMetaBallDlg = QxAddMetaballDlg;
using QxAddMetaEllipsoidDlg = QxAddMetaballDlg;
using QxAddMetaLineDlg = QxAddMetaballDlg;
using QxAddMetaBoxDlg = QxAddMetaballDlg;
using QxAddMetaTorusDlg = QxAddMetaballDlg;
using QxAddMetaCylinderDlg = QxAddMetaballDlg;
using QxAddMetaPyramidDlg = QxAddMetaballDlg;
using QxAddMetaConeDlg = QxAddMetaballDlg;
