/*
 * Builds the line, plane and scale dialogs of the control-point move and routes their buttons to
 * the forms. The line and plane dialogs only lay out their controls; reading, showing, OK and
 * Cancel come from QxArrangeToolDlg. The scale dialog derives from the common base directly, so it
 * sets its own reader, copies its values both ways and closes through its form. Each constructor
 * ends by showing the form's values, which also decides whether the window is visible.
 */
#include "app/dialogs/QxControlPointToolDlgs.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxAxisColorButton.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "operations/QxArrangeOnLineForm.h"
#include "operations/QxArrangeOnPlaneForm.h"
#include "operations/QxScaleControlPointsForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Expects edits that have been created; the order is X, Y, Z, as in readToolPoint, so a value
// shown at index 1 is read back at index 1.
void showToolPoint(const std::array<Qx3DViewInputEdit*, 3>& edits, const float values[3]) {
    for (int k = 0; k < 3; ++k)
        showRealField(*edits[std::size_t(k)], values[k]);
}

void readToolPoint(const std::array<Qx3DViewInputEdit*, 3>& edits, float values[3]) {
    for (int k = 0; k < 3; ++k)
        values[k] = readRealField(*edits[std::size_t(k)]);
}

} // namespace

// Places the dialog and wraps it in a handle without showing it; showCollapseAndVisibility does
// that when the form's visible flag is set.
std::unique_ptr<QxOptionWindow> openHiddenOptionDialog(QxOptionDialogBase* dialog,
                                                       const QPoint& at) {
    dialog->move(at);
    return std::make_unique<QxOptionDialogHandle>(dialog);
}

// ---- Line ----------------------------------------------------------------------------

QxArrangeOnLineDlg::QxArrangeOnLineDlg(QxArrangeOnLineForm& form, QWidget* parent)
    : QxArrangeToolDlg(form, QStringLiteral("409"), parent) {
    auto* top = new QGridLayout;
    QPushButton* fit = makeButton(QStringLiteral("直線の自動決定"), QxArrangeOnLineForm::fitButton);
    top->addWidget(fit, 0, 0, 1, 3);
    const int axisIds[3] = {QxArrangeOnLineForm::xButton, QxArrangeOnLineForm::yButton,
                            QxArrangeOnLineForm::zButton};
    const char* const axisNames[3] = {"X", "Y", "Z"};
    for (int k = 0; k < 3; ++k) {
        auto* button = new QxAxisColorButton(QString::fromUtf8(axisNames[k]), this);
        // Index 0, 1, 2 stands for X, Y, Z both in the button and in the click below, so the Y
        // button calls setAxisLine(1).
        button->axis = k;
        button->setObjectName(QString::number(axisIds[k]));
        // Push buttons in a QDialog are auto-default, so a focused axis button would otherwise
        // answer Enter in place of OK.
        button->setAutoDefault(false);
        top->addWidget(button, 1, k);
        connectToForm<QxArrangeOnLineForm>(button, [k](QxArrangeOnLineForm& f) { f.setAxisLine(k); });
    }
    QPushButton* ok = makeOkButton();
    ok->setDefault(true);
    top->addWidget(ok, 0, 3);
    top->addWidget(makeCancelButton(), 1, 3);
    top->addWidget(makeExpandButton(), 2, 0);

    auto* lowerLayout = new QGridLayout(lower_);
    // Made before the second group on purpose: this one becomes point 0 of the form and the next
    // one point 1. Its labels get 1670 to 1672, those of the second group 1673 to 1675.
    lowerLayout->addWidget(makePointGroup(QStringLiteral("第1点"), QxArrangeOnLineForm::point1Fields, 1670),
                           0, 0);
    lowerLayout->addWidget(makePointGroup(QStringLiteral("第2点"), QxArrangeOnLineForm::point2Fields, 1673),
                           0, 1);
    QPushButton* apply = makeButton(QStringLiteral("適用"), QxArrangeOnLineForm::applyButton, lower_);
    lowerLayout->addWidget(apply, 1, 1, Qt::AlignRight);
    finishLayout(top, fit, apply);
}

// ---- Plane ---------------------------------------------------------------------------

QxArrangeOnPlaneDlg::QxArrangeOnPlaneDlg(QxArrangeOnPlaneForm& form, QWidget* parent)
    : QxArrangeToolDlg(form, QStringLiteral("408"), parent) {
    auto* top = new QGridLayout;
    QPushButton* fit = makeButton(QStringLiteral("平面の自動決定"), QxArrangeOnPlaneForm::fitButton);
    top->addWidget(fit, 0, 0, 1, 4);
    const char* const rows[3] = {"X：", "Y：", "Z："};
    const char* const kinds[3] = {"最大", "最小", "平均"};
    for (int axis = 0; axis < 3; ++axis) {
        top->addWidget(makeFieldLabel(this, QString::fromUtf8(rows[axis]), 1679 + axis), axis + 1, 0);
        for (int kind = 0; kind < 3; ++kind) {
            // The axis picks the row and the kind the column, each shifted by one for the fit
            // button above and the labels at the left. Axis 1 with kind 2, the average of Y, sits
            // in row 2, column 3 and calls setAxisPlane(1, 2).
            QPushButton* button = makeButton(QString::fromUtf8(kinds[kind]),
                                             QxArrangeOnPlaneForm::axisButtons[axis][kind]);
            top->addWidget(button, axis + 1, kind + 1);
            connectToForm<QxArrangeOnPlaneForm>(
                button, [axis, kind](QxArrangeOnPlaneForm& f) { f.setAxisPlane(axis, kind); });
        }
    }
    QPushButton* ok = makeOkButton();
    ok->setDefault(true);
    top->addWidget(ok, 4, 3);
    top->addWidget(makeCancelButton(), 5, 3);
    top->addWidget(makeExpandButton(), 5, 0);

    auto* lowerLayout = new QGridLayout(lower_);
    const char* const titles[3] = {"第1点", "第2点", "第3点"};
    // Two groups to a row: points 0 and 1 fill row 0, and point 2 goes to row 1, column 0, which
    // leaves row 1, column 1 for the apply button. Three labels per point make the ids start at
    // 1670, 1673 and 1676.
    for (int k = 0; k < 3; ++k)
        lowerLayout->addWidget(makePointGroup(QString::fromUtf8(titles[k]),
                                              QxArrangeOnPlaneForm::pointFields[k], 1670 + 3 * k),
                               k / 2, k % 2);
    QPushButton* apply = makeButton(QStringLiteral("適用"), QxArrangeOnPlaneForm::applyButton, lower_);
    lowerLayout->addWidget(apply, 1, 1, Qt::AlignCenter);
    finishLayout(top, fit, apply);
}

// ---- Scale ---------------------------------------------------------------------------

QxScaleControlPointsDlg::QxScaleControlPointsDlg(QxScaleControlPointsForm& form, QWidget* parent)
    : QxControlPointToolDlg(form, QStringLiteral("426"), parent) {
    using F = QxScaleControlPointsForm;
    auto* top = new QGridLayout;
    byDirection_ = new QCheckBox(QStringLiteral("方向と大きさで拡大"), this);
    byDirection_->setObjectName(QString::number(F::scaleByDirectionBox));
    top->addWidget(byDirection_, 0, 0, 1, 4);
    const char* const names[3] = {"Ｘ：", "Ｙ：", "Ｚ："};
    for (int k = 0; k < 3; ++k) {
        values_[std::size_t(k)] = makeRealField(this, F::valueFields[k], QxInputEdit::Real);
        top->addWidget(makeFieldLabel(this, QString::fromUtf8(names[k]), 1670 + k), k + 1, 0);
        top->addWidget(values_[std::size_t(k)], k + 1, 1);
        // Kept in a member, unlike the axis labels, because showFormValues hides and shows it with
        // the mode.
        timesLabels_[std::size_t(k)] = makeFieldLabel(this, QStringLiteral("倍"), 2224 + k);
        top->addWidget(timesLabels_[std::size_t(k)], k + 1, 2);
    }
    apply_ = makeButton(QStringLiteral("適用"), F::applyButton);
    top->addWidget(apply_, 1, 3);
    QPushButton* close = makeButton(QStringLiteral("閉じる"), F::closeButton);
    top->addWidget(close, 2, 3);
    sameRatio_ = new QCheckBox(QStringLiteral("同じ拡大率"), this);
    sameRatio_->setObjectName(QString::number(F::sameRatioBox));
    top->addWidget(sameRatio_, 4, 0, 1, 2);
    // The text is only a start value; showFormValues replaces it with the form's resetText.
    reset_ = makeButton(QStringLiteral("1"), F::resetButton);
    top->addWidget(reset_, 4, 2);
    top->addWidget(makeExpandButton(), 4, 3);

    // The part that the expand button hides. It is this class's own member, as QxArrangeToolDlg is
    // not among its bases.
    lower_ = new QGroupBox(QStringLiteral("拡大中心"), this);
    auto* lowerLayout = new QGridLayout(lower_);
    for (int k = 0; k < 3; ++k) {
        centre_[std::size_t(k)] = makeRealField(lower_, F::centreFields[k], QxInputEdit::Real);
        lowerLayout->addWidget(makeFieldLabel(lower_, QString::fromUtf8(names[k]), 1673 + k), k, 0);
        lowerLayout->addWidget(centre_[std::size_t(k)], k, 1);
    }
    specifyCentre_ = new QCheckBox(QStringLiteral("指定"), lower_);
    specifyCentre_->setObjectName(QString::number(F::specifyCentreBox));
    lowerLayout->addWidget(specifyCentre_, 0, 2);
    selectionCentre_ = makeButton(QStringLiteral("選択中心"), F::selectionCentreButton, lower_);
    lowerLayout->addWidget(selectionCentre_, 2, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lower_);

    // Captures this dialog; detach clears it again before the form is forgotten.
    form.fieldReader = [this] { return readControls(); };
    connectToForm<F>(apply_, &F::apply);
    connectToForm<F>(close, &F::close);
    connectToForm<F>(reset_, &F::reset);
    // The boxes are bound to clicked, which setChecked does not emit. So showFormValues can set
    // them from the form without running the toggles again; a binding to toggled would feed each
    // refresh back into the form.
    connectToForm<F>(byDirection_, &F::toggleScaleByDirection);
    connectToForm<F>(sameRatio_, &F::toggleSameRatio);
    connectToForm<F>(specifyCentre_, &F::toggleSpecifyCentre);
    connectToForm<F>(selectionCentre_, &F::useSelectionCentre);
    colorAxisLabels(this);
    // Last, since it touches the controls made above, the expand button included.
    showFormValues();
}

QxScaleControlPointsForm* QxScaleControlPointsDlg::scaleForm() const {
    // The cast holds because the constructor takes no other kind of form; after detach the result
    // is null.
    return static_cast<QxScaleControlPointsForm*>(form_);
}

bool QxScaleControlPointsDlg::readControls() {
    QxScaleControlPointsForm* form = scaleForm();
    if (form == nullptr)
        return false;
    // Copies both triples and two of the boxes into the form. The third box, specifyCentre_, is
    // not read here: its clicks reach the form through toggleSpecifyCentre.
    readToolPoint(values_, form->values);
    readToolPoint(centre_, form->centre);
    form->sameRatio = sameRatio_->isChecked();
    form->scaleByDirection = byDirection_->isChecked();
    return true;
}

void QxScaleControlPointsDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    const QxScaleControlPointsForm& f = *scaleForm();
    showToolPoint(values_, f.values);
    showToolPoint(centre_, f.centre);
    byDirection_->setChecked(f.scaleByDirection);
    sameRatio_->setChecked(f.sameRatio);
    specifyCentre_->setChecked(f.specifyCentre);
    // Only Y and Z follow the form; nothing here disables the X field.
    values_[1]->setEnabled(f.yzEnabled());
    values_[2]->setEnabled(f.yzEnabled());
    // The ratio box and the three times labels share one condition, so they appear and vanish
    // together.
    sameRatio_->setVisible(f.factorControlsShown());
    for (QLabel* label : timesLabels_)
        label->setVisible(f.factorControlsShown());
    reset_->setText(QString::fromStdU16String(f.resetText()));
    // One flag rules both ways of changing the centre: typing into the fields and the button that
    // takes the selection's centre.
    for (Qx3DViewInputEdit* edit : centre_)
        edit->setReadOnly(!f.centreEditable);
    selectionCentre_->setEnabled(f.centreEditable);
    apply_->setEnabled(f.applyEnabled);
    // Comes after the values are set, so a window that appears here already shows the current
    // ones.
    showCollapseAndVisibility(lower_);
}

// Enter lands here too, since accept calls reject. The form's close decides what happens to the
// window; QDialog::reject is not called here.
void QxScaleControlPointsDlg::reject() {
    onForm<QxScaleControlPointsForm>(&QxScaleControlPointsForm::close);
}
