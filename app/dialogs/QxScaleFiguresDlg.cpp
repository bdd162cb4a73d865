/*
 * Keeps a modeless window and its QxScaleFiguresForm in step. Typed text reaches the form through
 * readFields(), the check boxes and buttons call the form's own methods, and showFormValues() then
 * writes the form back into the controls and lets updateUi() set what is enabled. The showing_
 * flag breaks the loop between the two directions. form_ can be null, so the handlers test it
 * before use.
 */
#include "app/dialogs/QxScaleFiguresDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int scaleTimesLabelIds[3] = {2224, 2225, 2226};
} // namespace

QxScaleFiguresDlg::QxScaleFiguresDlg(QxScaleFiguresForm& form, QWidget* parent)
    : QxFormOptionDialog(QStringLiteral("図形の拡大/縮小"), form, parent),
      centre_(this, QStringLiteral("拡大中心"), QxScaleFiguresForm::centreIds, 1673) {
    setObjectName(QString::number(QxScaleFiguresForm::dialogId));
    directional_ = new QCheckBox(QStringLiteral("方向と大きさで拡大"), this);
    directional_->setObjectName(QString::number(QxScaleFiguresForm::directionalId));
    toggle_ = new QxIconToggleButton(this);
    toggle_->setObjectName(QString::number(QxScaleFiguresForm::collapseId));

    auto* factorGrid = new QGridLayout;
    const QString axisNames[3] = {QStringLiteral("Ｘ："), QStringLiteral("Ｙ："),
                                  QStringLiteral("Ｚ：")};
    for (int k = 0; k < 3; ++k) {
        factors_[k] = makeRealField(this, QxScaleFiguresForm::factorIds[k], QxInputEdit::Real);
        timesLabels_[k] = new QLabel(QStringLiteral("倍"), this);
        timesLabels_[k]->setObjectName(QString::number(scaleTimesLabelIds[k]));
        factorGrid->addWidget(makeFieldLabel(this, axisNames[k], 1670 + k, k), k, 0);
        factorGrid->addWidget(factors_[k], k, 1);
        factorGrid->addWidget(timesLabels_[k], k, 2);
        connect(factors_[k], &QLineEdit::textChanged, this, [this] { readFields(); });
    }
    apply_ = makeButton(QStringLiteral("適用"), QxScaleFiguresForm::applyId);
    auto* close = makeButton(QStringLiteral("閉じる"), 2);
    neutral_ = makeButton(QStringLiteral("1"), QxScaleFiguresForm::neutralId);
    sameRatio_ = new QCheckBox(QStringLiteral("同じ拡大率"), this);
    sameRatio_->setObjectName(QString::number(QxScaleFiguresForm::sameRatioId));

    specifyCentre_ = new QCheckBox(QStringLiteral("指定"), this);
    specifyCentre_->setObjectName(QString::number(QxScaleFiguresForm::specifyCentreId));
    figuresCentre_ = makeButton(QStringLiteral("図形中心"), QxScaleFiguresForm::figuresCentreId);
    for (Qx3DViewInputEdit* edit : centre_.edits)
        connect(edit, &QLineEdit::textChanged, this, [this] { readFields(); });

    // clicked comes only from the user, not from setChecked(), so showFormValues() can set the
    // boxes without running these handlers again.
    connect(directional_, &QCheckBox::clicked, this, [this](bool on) {
        if (!form_)
            return;
        // The fields are read while the form is still in its old mode, so the typed numbers are
        // taken as that mode's values before setDirectional() switches; what the form then holds
        // is shown again.
        readFields();
        form_->setDirectional(on);
        showFormValues();
    });
    connect(toggle_, &QPushButton::clicked, this, [this] {
        if (!form_)
            return;
        form_->compact = !form_->compact;
        showCollapsed();
    });
    connect(apply_, &QPushButton::clicked, this, [this] {
        if (!form_)
            return;
        readFields();
        form_->apply();
        showFormValues();
    });
    // Closing by this button takes the same path as reject(), so it ends the operation through the
    // form.
    connect(close, &QPushButton::clicked, this, &QxScaleFiguresDlg::reject);
    connect(neutral_, &QPushButton::clicked, this, [this] {
        if (!form_)
            return;
        form_->resetToNeutral();
        showFormValues();
    });
    connect(sameRatio_, &QCheckBox::clicked, this, [this](bool on) {
        if (!form_)
            return;
        readFields();
        form_->setSameRatio(on);
        showFormValues();
    });
    connect(specifyCentre_, &QCheckBox::clicked, this, [this](bool on) {
        if (!form_)
            return;
        readFields();
        form_->setSpecifyCentre(on);
        showFormValues();
    });
    connect(figuresCentre_, &QPushButton::clicked, this, [this] {
        if (!form_)
            return;
        form_->centreToFigures();
        showFormValues();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(directional_, 1);
    top->addWidget(toggle_);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(apply_);
    buttons->addWidget(close);
    buttons->addWidget(neutral_);
    buttons->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(factorGrid, 1);
    middle->addLayout(buttons);

    // What lies in this widget is hidden or shown as one by showCollapsed(). The constructor's
    // initialiser list built centre_ before this widget existed, so its group has to be moved in
    // here.
    lowerPart_ = new QWidget(this);
    auto* lower = new QVBoxLayout(lowerPart_);
    lower->setContentsMargins(0, 0, 0, 0);
    centre_.group->setParent(lowerPart_);
    lower->addWidget(centre_.group);
    auto* centreButtons = new QHBoxLayout;
    centreButtons->addWidget(specifyCentre_);
    centreButtons->addWidget(figuresCentre_);
    lower->addLayout(centreButtons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addWidget(sameRatio_);
    layout->addWidget(lowerPart_);
    // The window keeps to its size hint, so it shrinks and grows by itself when lowerPart_ is
    // hidden or shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    colorAxisLabels(this);
    // These come last because they touch controls created throughout the constructor.
    showFormValues();
    showCollapsed();
}

void QxScaleFiguresDlg::readFields() {
    // While showFormValues() fills the edits, each change signals back here. If the form holds 2,
    // 3, 4 and the edits still show 1, 1, 1, setting the first edit would otherwise store 2, 1, 1
    // and lose the other two values.
    if (showing_ || !form_)
        return;
    for (int k = 0; k < 3; ++k)
        form_->factors[k] = readRealField(*factors_[k]);
    const std::array<float, 3> centre = centre_.floatValues();
    for (int k = 0; k < 3; ++k)
        form_->centre[k] = centre[k];
}

void QxScaleFiguresDlg::showFormValues() {
    if (!form_)
        return;
    showing_ = true;
    for (int k = 0; k < 3; ++k)
        showRealField(*factors_[k], form_->factors[k]);
    centre_.show(std::array<float, 3>{form_->centre[0], form_->centre[1], form_->centre[2]});
    directional_->setChecked(form_->directional);
    sameRatio_->setChecked(form_->sameRatio);
    specifyCentre_->setChecked(form_->specifyCentre);
    // Cleared only after the last control is set; from here on a text change counts as typing
    // again.
    showing_ = false;
    updateUi();
}

void QxScaleFiguresDlg::updateUi() {
    // form_ is used without a test, so a caller must have checked it, as showFormValues() does.
    const bool directional = form_->directional;
    // The same-ratio setting counts only for factors. With directional on, Y and Z stay editable
    // even if sameRatio is still true, since the three numbers are then a vector.
    const bool followX = !directional && form_->sameRatio;
    factors_[1]->setEnabled(!followX);
    factors_[2]->setEnabled(!followX);
    sameRatio_->setVisible(!directional);
    for (QLabel* label : timesLabels_)
        label->setVisible(!directional);
    // The caption is the value that leaves figures unchanged: 0 for a vector's components, 1 for
    // factors.
    neutral_->setText(directional ? QStringLiteral("0") : QStringLiteral("1"));
    // Read-only rather than disabled, so the centre's coordinates can still be selected and copied
    // when they can't be typed.
    for (Qx3DViewInputEdit* edit : centre_.edits)
        edit->setReadOnly(!form_->specifyCentre);
    figuresCentre_->setEnabled(form_->specifyCentre);
    apply_->setEnabled(!form_->specifyCentre);
}

void QxScaleFiguresDlg::showCollapsed() {
    if (form_)
        collapseLowerParts(form_->compact, toggle_, {lowerPart_});
}

// Both end the operation, which hides and deletes this window later.
void QxScaleFiguresDlg::accept() {
    // QDialog::accept() is not called, so the window does not hide itself here; with a null form_
    // the call does nothing.
    if (form_)
        form_->close();
}

void QxScaleFiguresDlg::reject() {
    if (form_)
        form_->close();
}

void QxScaleFiguresDlg::keyPressEvent(QKeyEvent* event) {
    // Both Enter keys are handled before the base class sees them, so they end the operation
    // instead of pressing a default button. Modifiers are not looked at, so Ctrl+Enter does the
    // same.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QxOptionDialogBase::keyPressEvent(event);
}

std::unique_ptr<QxOptionWindow> openScaleFiguresDlg(QxScaleFiguresForm& form, QWidget* parent) {
    return showAtFormPlace<QxScaleFiguresDlg>(form, parent);
}
