#pragma once

#include "app/dialogs/QxFullAnimationDlg_DrawFrameBase.h"

#include <QDialog>

class QComboBox;
class QRadioButton;
class QSlider;
class QVBoxLayout;
class Qx3DViewInputEdit;
class QxAnimationCurveWindowSource;
class QxCurveRangeForm;
class QxCutRepeatCurveForm;
class QxExpandShrinkCurveForm;

// A preview of a curve-reshaping dialog: the source curves with the range
// (mode 0) or the results (mode 1) of its form.
class QxFullAnimationCurveRangePreview : public QxFullAnimationDlg_DrawFrameBase {
    Q_OBJECT

public:
    QxFullAnimationCurveRangePreview(QxCurveRangeForm& form, int previewMode, QWidget* parent);
    QxCurveDrawList buildDrawList(int clientWidth, int clientHeight, int outerWidth,
                                  int outerHeight) override;

private:
    QxCurveRangeForm& form_;
    int previewMode_;
};
using QxFullAnimationDlg_CutRepeat_DrawFrame = QxFullAnimationCurveRangePreview;
using QxFullAnimationDlg_ExpandShrink_DrawFrame = QxFullAnimationCurveRangePreview;

// The frame both reshaping dialogs share: the range preview 2240, the start
// slider 2231 with its edit 1917, the end slider 2232 with 1918, the dialog's
// own treatment controls, the result preview 2241, OK and "キャンセル".
class QxFullAnimationCurveRangeDlgBase : public QDialog {
    Q_OBJECT

public:
    void accept() override;

protected:
    QxFullAnimationCurveRangeDlgBase(QxCurveRangeForm& form, const QString& title,
                                      QWidget* parent);
    // Lays the controls out with the treatment controls in `middle`.
    void build(QLayout* middle);
    // After a change of the treatment: results, preview and OK.
    void treatmentChanged();
    void showValues();

    QxCurveRangeForm& form_;

private:
    QSlider* startSlider_ = nullptr;
    QSlider* endSlider_ = nullptr;
    Qx3DViewInputEdit* startEdit_ = nullptr;
    Qx3DViewInputEdit* endEdit_ = nullptr;
    QxFullAnimationCurveRangePreview* rangePreview_ = nullptr;
    QxFullAnimationCurveRangePreview* resultPreview_ = nullptr;
    QWidget* ok_ = nullptr;
};

// "アニメーション曲線の一部を切り出し/繰り返し" (dialog 716): the treatments
// before (2246) and after (2247) the range.
class QxFullAnimation_CutRepeatAnimationCurvePartDlg : public QxFullAnimationCurveRangeDlgBase {
    Q_OBJECT

public:
    QxFullAnimation_CutRepeatAnimationCurvePartDlg(QxCutRepeatCurveForm& form, QWidget* parent);
};

// "アニメーション曲線全体を一部に縮小/一部を全体に拡大" (dialog 715): shrink
// 1548 or expand 2233.
class QxFullAnimation_ExpandShrinkAnimationCurveDlg : public QxFullAnimationCurveRangeDlgBase {
    Q_OBJECT

public:
    QxFullAnimation_ExpandShrinkAnimationCurveDlg(QxExpandShrinkCurveForm& form, QWidget* parent);
};

// The editor's buttons 1864 and 1865: run the dialog on the editor's selected
// items; after OK the curve window and the views are redrawn. True on OK.
bool runCutRepeatAnimationCurveDlg(QxAnimationCurveWindowSource& editor, QWidget* parent);
bool runExpandShrinkAnimationCurveDlg(QxAnimationCurveWindowSource& editor, QWidget* parent);
