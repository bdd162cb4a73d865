/*
 * Runs two modal dialogs that reshape animation curves over a chosen range of frames, on a common
 * frame with two previews, a slider and an edit for each end of the range, and an OK row. A
 * changed control passes its value to the form, and showValues then writes the form's state back
 * to the widgets, so the controls do not adjust one another directly. Each derived constructor
 * makes its own treatment controls and finishes with build, which creates the widgets showValues
 * needs. The run functions put the form over the editor and redraw the editor's windows only after
 * OK.
 */
#include "app/dialogs/QxFullAnimation_CurveRangeDlgs.h"

#include "animation/QxAnimationCurveRangeForms.h"
#include "animation/QxAnimationCurveWindowSource.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxNumberText.h"
#include "app/dialogs/QxOkCancelRow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {

QLabel* curveRangeRightLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QSlider* curveRangeSlider(int id, QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::number(id));
    slider->setTickPosition(QSlider::NoTicks);
    slider->setPageStep(10);
    return slider;
}

Qx3DViewInputEdit* curveRangeFrameEdit(int id, int minimum, int maximum, QWidget* parent) {
    auto* edit = new Qx3DViewInputEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->valueKind = QxInputEdit::NonNegativeInteger;
    // Limits are set only for a range that is not empty. Ten frames give 1 to 9 for the start and
    // 2 to 10 for the end; a single frame gives 1 to 0 and 2 to 1, and neither edit gets limits.
    if (maximum >= minimum) {
        edit->hasMinimum = true;
        edit->intMinimum = minimum;
        edit->hasMaximum = true;
        edit->intMaximum = maximum;
    }
    edit->setMaximumWidth(60);
    return edit;
}

}  // namespace

// ---- previews ------------------------------------------------------------------------

QxFullAnimationCurveRangePreview::QxFullAnimationCurveRangePreview(QxCurveRangeForm& form,
                                                                           int previewMode,
                                                                           QWidget* parent)
    : QxFullAnimationDlg_DrawFrameBase(parent), form_(form), previewMode_(previewMode) {
    setMinimumSize(375, 81);
}

// The preview holds no curves of its own but asks the form at each rebuild, so a refresh after a
// change of the form is enough to bring it up to date.
QxCurveDrawList QxFullAnimationCurveRangePreview::buildDrawList(int clientWidth,
                                                                    int clientHeight,
                                                                    int outerWidth,
                                                                    int outerHeight) {
    return form_.paintPreview(previewMode_, clientWidth, clientHeight, outerWidth, outerHeight);
}

// ---- the shared frame ---------------------------------------------------------------------

QxFullAnimationCurveRangeDlgBase::QxFullAnimationCurveRangeDlgBase(QxCurveRangeForm& form,
                                                                     const QString& title,
                                                                     QWidget* parent)
    : QDialog(parent), form_(form) {
    // The other widgets stay null until build runs, since the treatment controls it lays out are
    // made by the derived constructor, which runs after this one.
    setWindowTitle(title);
}

void QxFullAnimationCurveRangeDlgBase::build(QLayout* middle) {
    const int frames = form_.frameCount();
    auto* layout = new QVBoxLayout(this);
    auto* rangeBox = new QGroupBox(QStringLiteral("範囲の指定"), this);
    auto* rangeLayout = new QGridLayout(rangeBox);
    rangePreview_ = new QxFullAnimationCurveRangePreview(form_, 0, rangeBox);
    rangePreview_->setObjectName(QStringLiteral("2240"));
    rangeLayout->addWidget(rangePreview_, 0, 1);
    startSlider_ = curveRangeSlider(2231, rangeBox);
    // The two ranges are shifted by one frame so that a start at its maximum still has a later
    // end: with 10 frames, 9 and 10. How the two positions limit each other is left to the form.
    startSlider_->setRange(1, frames - 1);
    endSlider_ = curveRangeSlider(2232, rangeBox);
    endSlider_->setRange(2, frames);
    startEdit_ = curveRangeFrameEdit(1917, 1, frames - 1, rangeBox);
    endEdit_ = curveRangeFrameEdit(1918, 2, frames, rangeBox);
    rangeLayout->addWidget(curveRangeRightLabel(QStringLiteral("開始"), rangeBox), 1, 0);
    rangeLayout->addWidget(startSlider_, 1, 1);
    rangeLayout->addWidget(startEdit_, 1, 2);
    rangeLayout->addWidget(curveRangeRightLabel(QStringLiteral("終了"), rangeBox), 2, 0);
    rangeLayout->addWidget(endSlider_, 2, 1);
    rangeLayout->addWidget(endEdit_, 2, 2);
    layout->addWidget(rangeBox);
    // The layout takes ownership of middle, which the derived constructor created without a
    // parent.
    layout->addLayout(middle);
    auto* resultBox = new QGroupBox(QStringLiteral("結果"), this);
    auto* resultLayout = new QVBoxLayout(resultBox);
    resultPreview_ = new QxFullAnimationCurveRangePreview(form_, 1, resultBox);
    resultPreview_->setObjectName(QStringLiteral("2241"));
    resultLayout->addWidget(resultPreview_);
    layout->addWidget(resultBox);
    const QxOkCancelRow buttons = makeOkCancelRow(this, QStringLiteral("キャンセル"));
    ok_ = buttons.ok;
    layout->addLayout(buttons.layout);

    // Connected only after the ranges are set: setRange moves a new slider from 0 to its minimum,
    // and that valueChanged would otherwise reach the form before open and call showValues with
    // widgets still missing.
    connect(startSlider_, &QSlider::valueChanged, this, [this](int value) {
        form_.startSliderMoved(value);
        showValues();
    });
    connect(endSlider_, &QSlider::valueChanged, this, [this](int value) {
        form_.endSliderMoved(value);
        showValues();
    });
    // editingFinished comes on Enter or when the focus leaves, not at each key, so typing 12 does
    // not first set the start to 1. It can also come with the text unchanged.
    connect(startEdit_, &QLineEdit::editingFinished, this, [this] {
        form_.startEditLeft(parseLeadingInteger(startEdit_->text().toStdU16String()));
        showValues();
    });
    connect(endEdit_, &QLineEdit::editingFinished, this, [this] {
        form_.endEditLeft(parseLeadingInteger(endEdit_->text().toStdU16String()));
        showValues();
    });

    // The form is opened before the first showValues, so the widgets start from the state that
    // open leaves.
    form_.open();
    showValues();
}

// The caller must have given the form the new treatment already; this only shows the outcome.
void QxFullAnimationCurveRangeDlgBase::treatmentChanged() {
    showValues();
}

void QxFullAnimationCurveRangeDlgBase::showValues() {
    {
        // Without the blockers, setValue would emit valueChanged and run the slider handlers,
        // which call the form and showValues again while the end slider still has its old
        // position. They are released at the closing brace.
        const QSignalBlocker blockStart(startSlider_);
        const QSignalBlocker blockEnd(endSlider_);
        startSlider_->setValue(form_.startSliderPosition);
        endSlider_->setValue(form_.endSliderPosition);
    }
    // setText does not emit editingFinished, so the edits need no blocker.
    startEdit_->setText(QString::number(form_.startFrame));
    endEdit_->setText(QString::number(form_.endFrame));
    rangePreview_->refresh();
    resultPreview_->refresh();
    ok_->setEnabled(form_.okEnabled());
}

void QxFullAnimationCurveRangeDlgBase::accept() {
    // The form has no way to refuse here; showValues instead keeps the OK button disabled while
    // okEnabled is false.
    form_.accept();
    QDialog::accept();
}

// ---- cut out and repeat ---------------------------------------------------------------------

QxFullAnimation_CutRepeatAnimationCurvePartDlg::QxFullAnimation_CutRepeatAnimationCurvePartDlg(
    QxCutRepeatCurveForm& form, QWidget* parent)
    : QxFullAnimationCurveRangeDlgBase(
          form, QStringLiteral("アニメーション曲線の一部を切り出し/繰り返し"), parent) {
    // The position in this list is the mode number given to the form: 0 "変更なし", 1 "一定", 2 "繰り返し",
    // 3 "反転繰り返し".
    const QStringList modes = {QStringLiteral("変更なし"), QStringLiteral("一定"),
                               QStringLiteral("繰り返し"), QStringLiteral("反転繰り返し")};
    auto* middle = new QHBoxLayout;
    auto* before = new QComboBox(this);
    before->setObjectName(QStringLiteral("2246"));
    before->addItems(modes);
    auto* after = new QComboBox(this);
    after->setObjectName(QStringLiteral("2247"));
    after->addItems(modes);
    middle->addWidget(curveRangeRightLabel(QStringLiteral("選択範囲の前："), this));
    middle->addWidget(before);
    middle->addWidget(curveRangeRightLabel(QStringLiteral("選択範囲の後："), this));
    middle->addWidget(after);
    // The initial modes are set before the signals are connected. A change reported now would lead
    // through treatmentChanged to showValues, whose widgets are still null until build runs.
    before->setCurrentIndex(form.beforeMode);
    after->setCurrentIndex(form.afterMode);
    // Both modes are sent whichever list changed. The lambda uses the constructor's form because
    // form_ has only the base type; it refers to the caller's object, which must outlive the
    // dialog.
    auto changed = [this, &form, before, after] {
        form.setTreatments(before->currentIndex(), after->currentIndex());
        treatmentChanged();
    };
    connect(before, &QComboBox::currentIndexChanged, this, changed);
    connect(after, &QComboBox::currentIndexChanged, this, changed);
    build(middle);
}

// ---- expand and shrink ------------------------------------------------------------------------

QxFullAnimation_ExpandShrinkAnimationCurveDlg::QxFullAnimation_ExpandShrinkAnimationCurveDlg(
    QxExpandShrinkCurveForm& form, QWidget* parent)
    : QxFullAnimationCurveRangeDlgBase(
          form, QStringLiteral("アニメーション曲線全体を一部に縮小/一部を全体に拡大"), parent) {
    auto* middle = new QHBoxLayout;
    auto* shrink = new QRadioButton(QStringLiteral("全体を選択範囲に縮小"), this);
    shrink->setObjectName(QStringLiteral("1548"));
    auto* expand = new QRadioButton(QStringLiteral("選択範囲を全体に拡大"), this);
    expand->setObjectName(QStringLiteral("2233"));
    auto* group = new QButtonGroup(this);
    // The button ids are the mode numbers passed to setScaleMode: 0 shrinks and 1 expands. A
    // scaleMode other than 1 starts with shrink checked.
    group->addButton(shrink, 0);
    group->addButton(expand, 1);
    (form.scaleMode == 1 ? expand : shrink)->setChecked(true);
    middle->addWidget(shrink);
    middle->addWidget(expand);
    middle->addStretch();
    connect(group, &QButtonGroup::idClicked, this, [this, &form](int mode) {
        form.setScaleMode(mode);
        treatmentChanged();
    });
    // Comes last, as in the other dialog, because it places the finished row and fills the widgets
    // from the form.
    build(middle);
}

// ---- running them ------------------------------------------------------------------------------

namespace {

// Runs after the dialog has closed with OK, when the form's accept has already been called.
void curveRangeDialogAccepted(QxAnimationCurveWindowSource& editor) {
    editor.refreshCurveWindow();
    editor.redrawViews();
}

}  // namespace

bool runCutRepeatAnimationCurveDlg(QxAnimationCurveWindowSource& editor, QWidget* parent) {
    // The form is declared before the dialog, so it is destroyed after it; the dialog and its
    // previews keep references to it.
    QxCutRepeatCurveForm form(editor);
    QxFullAnimation_CutRepeatAnimationCurvePartDlg dialog(form, parent);
    // Cancelling or closing the window ends here, without redrawing the editor.
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    curveRangeDialogAccepted(editor);
    return true;
}

// Follows the same course as runCutRepeatAnimationCurveDlg, including the order in which form and
// dialog are declared.
bool runExpandShrinkAnimationCurveDlg(QxAnimationCurveWindowSource& editor, QWidget* parent) {
    QxExpandShrinkCurveForm form(editor);
    QxFullAnimation_ExpandShrinkAnimationCurveDlg dialog(form, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    curveRangeDialogAccepted(editor);
    return true;
}
