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

// Three coordinate fields under a titled group, labels from `firstLabel`.
QGroupBox* makeToolPointGroup(QWidget* parent, const QString& title, const int (&ids)[3],
                              int firstLabel, std::array<Qx3DViewInputEdit*, 3>& edits) {
    auto* group = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(group);
    const char* const names[3] = {"Ｘ：", "Ｙ：", "Ｚ："};
    for (int k = 0; k < 3; ++k) {
        edits[std::size_t(k)] = makeRealField(group, ids[k], QxInputEdit::Real);
        grid->addWidget(makeFieldLabel(group, QString::fromUtf8(names[k]), firstLabel + k), k, 0);
        grid->addWidget(edits[std::size_t(k)], k, 1);
    }
    return group;
}

void showToolPoint(const std::array<Qx3DViewInputEdit*, 3>& edits, const float values[3]) {
    for (int k = 0; k < 3; ++k)
        showRealField(*edits[std::size_t(k)], values[k]);
}

void readToolPoint(const std::array<Qx3DViewInputEdit*, 3>& edits, float values[3]) {
    for (int k = 0; k < 3; ++k)
        values[k] = readRealField(*edits[std::size_t(k)]);
}

QxIconToggleButton* makeToolExpand(QWidget* parent) {
    auto* expand = new QxIconToggleButton(parent);
    expand->setObjectName(QStringLiteral("1061"));
    return expand;
}

void showToolVisibility(QxOptionDialogBase& dialog, bool visible) {
    if (dialog.isVisible() != visible)
        dialog.setVisible(visible);
}

} // namespace

std::unique_ptr<QxOptionWindow> openHiddenOptionDialog(QxOptionDialogBase* dialog,
                                                       const QPoint& at) {
    dialog->move(at);
    return std::make_unique<QxOptionDialogHandle>(dialog);
}

// ---- Line ----------------------------------------------------------------------------

QxArrangeOnLineDlg::QxArrangeOnLineDlg(QxArrangeOnLineForm& form, QWidget* parent)
    : QxOptionDialogBase(QString::fromStdU16String(form.caption()), parent), form_(&form) {
    setObjectName(QStringLiteral("409"));
    auto* top = new QGridLayout;
    QPushButton* fit = makeButton(QStringLiteral("直線の自動決定"), QxArrangeOnLineForm::fitButton);
    top->addWidget(fit, 0, 0, 1, 3);
    const int axisIds[3] = {QxArrangeOnLineForm::xButton, QxArrangeOnLineForm::yButton,
                            QxArrangeOnLineForm::zButton};
    const char* const axisNames[3] = {"X", "Y", "Z"};
    for (int k = 0; k < 3; ++k) {
        auto* button = new QxAxisColorButton(QString::fromUtf8(axisNames[k]), this);
        button->axis = k;
        button->setObjectName(QString::number(axisIds[k]));
        button->setAutoDefault(false);
        top->addWidget(button, 1, k);
        connect(button, &QPushButton::clicked, this, [this, k] {
            if (form_ != nullptr)
                form_->setAxisLine(k);
        });
    }
    QPushButton* ok = makeOkButton();
    ok->setDefault(true);
    top->addWidget(ok, 0, 3);
    top->addWidget(makeCancelButton(), 1, 3);
    expand_ = makeToolExpand(this);
    top->addWidget(expand_, 2, 0);

    lower_ = new QWidget(this);
    auto* lowerLayout = new QGridLayout(lower_);
    lowerLayout->addWidget(makeToolPointGroup(lower_, QStringLiteral("第1点"),
                                              QxArrangeOnLineForm::point1Fields, 1670, point1_),
                           0, 0);
    lowerLayout->addWidget(makeToolPointGroup(lower_, QStringLiteral("第2点"),
                                              QxArrangeOnLineForm::point2Fields, 1673, point2_),
                           0, 1);
    QPushButton* apply = makeButton(QStringLiteral("適用"), QxArrangeOnLineForm::applyButton, lower_);
    lowerLayout->addWidget(apply, 1, 1, Qt::AlignRight);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lower_);

    form.fieldReader = [this] { return readControls(); };
    connect(fit, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr)
            form_->fitLine();
    });
    connect(apply, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr)
            form_->preview();
    });
    connect(expand_, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr) {
            form_->toggleCompact();
            showFormValues();
        }
    });
    colorAxisLabels(this);
    showFormValues();
}

bool QxArrangeOnLineDlg::readControls() {
    if (form_ == nullptr)
        return false;
    readToolPoint(point1_, form_->point1);
    readToolPoint(point2_, form_->point2);
    return true;
}

void QxArrangeOnLineDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    showToolPoint(point1_, form_->point1);
    showToolPoint(point2_, form_->point2);
    collapseLowerParts(form_->compact, expand_, {lower_});
    showToolVisibility(*this, form_->visible);
}

void QxArrangeOnLineDlg::detach() {
    if (form_ != nullptr)
        form_->fieldReader = nullptr;
    form_ = nullptr;
}

void QxArrangeOnLineDlg::pressOk() {
    if (form_ != nullptr)
        form_->ok();
}

void QxArrangeOnLineDlg::reject() {
    if (form_ != nullptr)
        form_->cancel();
}

// ---- Plane ---------------------------------------------------------------------------

QxArrangeOnPlaneDlg::QxArrangeOnPlaneDlg(QxArrangeOnPlaneForm& form, QWidget* parent)
    : QxOptionDialogBase(QString::fromStdU16String(form.caption()), parent), form_(&form) {
    setObjectName(QStringLiteral("408"));
    auto* top = new QGridLayout;
    QPushButton* fit = makeButton(QStringLiteral("平面の自動決定"), QxArrangeOnPlaneForm::fitButton);
    top->addWidget(fit, 0, 0, 1, 4);
    const char* const rows[3] = {"X：", "Y：", "Z："};
    const char* const kinds[3] = {"最大", "最小", "平均"};
    for (int axis = 0; axis < 3; ++axis) {
        top->addWidget(makeFieldLabel(this, QString::fromUtf8(rows[axis]), 1679 + axis), axis + 1, 0);
        for (int kind = 0; kind < 3; ++kind) {
            QPushButton* button = makeButton(QString::fromUtf8(kinds[kind]),
                                             QxArrangeOnPlaneForm::axisButtons[axis][kind]);
            top->addWidget(button, axis + 1, kind + 1);
            connect(button, &QPushButton::clicked, this, [this, axis, kind] {
                if (form_ != nullptr)
                    form_->setAxisPlane(axis, kind);
            });
        }
    }
    QPushButton* ok = makeOkButton();
    ok->setDefault(true);
    top->addWidget(ok, 4, 3);
    top->addWidget(makeCancelButton(), 5, 3);
    expand_ = makeToolExpand(this);
    top->addWidget(expand_, 5, 0);

    lower_ = new QWidget(this);
    auto* lowerLayout = new QGridLayout(lower_);
    const char* const titles[3] = {"第1点", "第2点", "第3点"};
    for (int k = 0; k < 3; ++k)
        lowerLayout->addWidget(makeToolPointGroup(lower_, QString::fromUtf8(titles[k]),
                                                  QxArrangeOnPlaneForm::pointFields[k], 1670 + 3 * k,
                                                  points_[std::size_t(k)]),
                               k / 2, k % 2);
    QPushButton* apply = makeButton(QStringLiteral("適用"), QxArrangeOnPlaneForm::applyButton, lower_);
    lowerLayout->addWidget(apply, 1, 1, Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lower_);

    form.fieldReader = [this] { return readControls(); };
    connect(fit, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr)
            form_->fitPlane();
    });
    connect(apply, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr)
            form_->preview();
    });
    connect(expand_, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr) {
            form_->toggleCompact();
            showFormValues();
        }
    });
    colorAxisLabels(this);
    showFormValues();
}

bool QxArrangeOnPlaneDlg::readControls() {
    if (form_ == nullptr)
        return false;
    for (int k = 0; k < 3; ++k)
        readToolPoint(points_[std::size_t(k)], form_->points[k]);
    return true;
}

void QxArrangeOnPlaneDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    for (int k = 0; k < 3; ++k)
        showToolPoint(points_[std::size_t(k)], form_->points[k]);
    collapseLowerParts(form_->compact, expand_, {lower_});
    showToolVisibility(*this, form_->visible);
}

void QxArrangeOnPlaneDlg::detach() {
    if (form_ != nullptr)
        form_->fieldReader = nullptr;
    form_ = nullptr;
}

void QxArrangeOnPlaneDlg::pressOk() {
    if (form_ != nullptr)
        form_->ok();
}

void QxArrangeOnPlaneDlg::reject() {
    if (form_ != nullptr)
        form_->cancel();
}

// ---- Scale ---------------------------------------------------------------------------

QxScaleControlPointsDlg::QxScaleControlPointsDlg(QxScaleControlPointsForm& form, QWidget* parent)
    : QxOptionDialogBase(QString::fromStdU16String(form.caption()), parent), form_(&form) {
    setObjectName(QStringLiteral("426"));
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
    reset_ = makeButton(QStringLiteral("1"), F::resetButton);
    top->addWidget(reset_, 4, 2);
    expand_ = makeToolExpand(this);
    top->addWidget(expand_, 4, 3);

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

    form.fieldReader = [this] { return readControls(); };
    // Each button runs its form call unless the operation let the window go.
    auto run = [this](auto action) {
        return [this, action] {
            if (form_ != nullptr)
                action(*form_);
        };
    };
    connect(apply_, &QPushButton::clicked, this, run([](F& f) { f.apply(); }));
    connect(close, &QPushButton::clicked, this, run([](F& f) { f.close(); }));
    connect(reset_, &QPushButton::clicked, this, run([](F& f) { f.reset(); }));
    connect(byDirection_, &QCheckBox::clicked, this, run([](F& f) { f.toggleScaleByDirection(); }));
    connect(sameRatio_, &QCheckBox::clicked, this, run([](F& f) { f.toggleSameRatio(); }));
    connect(specifyCentre_, &QCheckBox::clicked, this, run([](F& f) { f.toggleSpecifyCentre(); }));
    connect(selectionCentre_, &QPushButton::clicked, this, run([](F& f) { f.useSelectionCentre(); }));
    connect(expand_, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr) {
            form_->toggleCompact();
            showFormValues();
        }
    });
    colorAxisLabels(this);
    showFormValues();
}

bool QxScaleControlPointsDlg::readControls() {
    if (form_ == nullptr)
        return false;
    readToolPoint(values_, form_->values);
    readToolPoint(centre_, form_->centre);
    form_->sameRatio = sameRatio_->isChecked();
    form_->scaleByDirection = byDirection_->isChecked();
    return true;
}

void QxScaleControlPointsDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    const QxScaleControlPointsForm& f = *form_;
    showToolPoint(values_, f.values);
    showToolPoint(centre_, f.centre);
    byDirection_->setChecked(f.scaleByDirection);
    sameRatio_->setChecked(f.sameRatio);
    specifyCentre_->setChecked(f.specifyCentre);
    values_[1]->setEnabled(f.yzEnabled());
    values_[2]->setEnabled(f.yzEnabled());
    sameRatio_->setVisible(f.factorControlsShown());
    for (QLabel* label : timesLabels_)
        label->setVisible(f.factorControlsShown());
    reset_->setText(QString::fromStdU16String(f.resetText()));
    for (Qx3DViewInputEdit* edit : centre_)
        edit->setReadOnly(!f.centreEditable);
    selectionCentre_->setEnabled(f.centreEditable);
    apply_->setEnabled(f.applyEnabled);
    collapseLowerParts(f.compact, expand_, {lower_});
    showToolVisibility(*this, f.visible);
}

void QxScaleControlPointsDlg::detach() {
    if (form_ != nullptr)
        form_->fieldReader = nullptr;
    form_ = nullptr;
}

void QxScaleControlPointsDlg::reject() {
    if (form_ != nullptr)
        form_->close();
}
