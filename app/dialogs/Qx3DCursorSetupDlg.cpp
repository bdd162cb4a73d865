/*
 * Lays out three groups of three number edits under a row of mode radios and keeps them in step
 * with the form. The edits sit in one array of nine, indexed by group times three plus axis, in
 * the same order as the form's own fields. Mode and cube clicks first read the edits into the form
 * and then call its rule, while the "0" buttons call theirs straight away. The way back is
 * showFormValues, which writes the form's state into the widgets.
 */
#include "app/dialogs/Qx3DCursorSetupDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/controls/QxNumberText.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "interaction/Qx3DCursorSetupForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

Qx3DCursorSetupDlg::Qx3DCursorSetupDlg(Qx3DCursorSetupForm& form, QWidget* parent)
    : QxCollapsibleOptionDialog(form, QStringLiteral("三次元カーソルの設定"), parent) {
    auto* top = new QHBoxLayout;
    const char16_t* const modeTexts[3] = {u"移動", u"回転", u"拡大/縮小"};
    // Runs parallel to modeTexts, and the shared index is also the mode number given to chooseMode
    // and compared with form_->mode, so a reordering must touch both arrays and the form.
    const int modeIds[3] = {1547, 1499, 1548};
    for (int m = 0; m < 3; ++m) {
        modes_[m] = new QRadioButton(QString::fromUtf16(modeTexts[m]), this);
        modes_[m]->setObjectName(QString::number(modeIds[m]));
        top->addWidget(modes_[m]);
        // The signal is clicked, not toggled: setChecked in showFormValues does not emit it, so
        // showing the form never chooses a mode.
        connect(modes_[m], &QRadioButton::clicked, this, [this, m] {
            if (form_ == nullptr) {
                return;
            }
            // Must come before chooseMode, or the form would change mode with its old fields while
            // the typed numbers stood only in the edits.
            readFields();
            form_->chooseMode(m);
        });
    }
    auto* expand = new QxIconToggleButton(this);
    expand->setObjectName(QStringLiteral("1061"));
    top->addWidget(expand);
    top->addWidget(makeOkButton());
    top->addWidget(makeCancelButton());

    auto* lower = new QWidget(this);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    const char16_t* const groupTitles[3] = {u"中心", u"方向（度）", u"大きさ"};
    const int resetIds[3] = {1716, 1718, 1717};
    const char16_t* const axisTexts[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};
    for (int g = 0; g < 3; ++g) {
        auto* group = new QGroupBox(QString::fromUtf16(groupTitles[g]), lower);
        auto* grid = new QGridLayout(group);
        for (int k = 0; k < 3; ++k) {
            auto* label = new QLabel(QString::fromUtf16(axisTexts[k]), group);
            label->setObjectName(QString::number(1670 + 3 * g + k));
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto* edit = new Qx3DViewInputEdit(group);
            // For example the Y edit of the size group is 3 * 2 + 1 = 7, and its label above is
            // named 1677.
            const int index = 3 * g + k;
            edit->setObjectName(QString::number(Qx3DCursorSetupForm::fieldIds[index]));
            edit->valueKind = QxInputEdit::Real;
            edits_[index] = edit;
            grid->addWidget(label, k, 0);
            grid->addWidget(edit, k, 1);
        }
        auto* reset = makeButton(QStringLiteral("0"), resetIds[g], group);
        grid->addWidget(reset, 0, 2);
        connect(reset, &QPushButton::clicked, this, [this, g] {
            if (form_ == nullptr) {
                return;
            }
            // Values typed but not read are dropped.
            if (g == 0) {
                form_->resetCentre();
            } else if (g == 1) {
                form_->resetAngles();
            } else {
                form_->resetSizes();
            }
        });
        if (g == 2) {
            cube_ = new QCheckBox(QStringLiteral("立方体"), group);
            cube_->setObjectName(QStringLiteral("1790"));
            grid->addWidget(cube_, 1, 2);
            connect(cube_, &QCheckBox::clicked, this, [this](bool on) {
                if (form_ == nullptr) {
                    return;
                }
                readFields();
                form_->setCube(on);
            });
        }
        lowerLayout->addWidget(group);
    }
    auto* apply = makeButton(QStringLiteral("適用"), 1078, lower);
    lowerLayout->addWidget(apply, 0, Qt::AlignRight);
    colorAxisLabels(this);

    finishLayout(top, lower, apply, expand);
}

// Reads all nine edits, disabled ones included, and narrows each value to float. It does not test
// form_, so a caller has to do that first.
void Qx3DCursorSetupDlg::readFields() {
    for (int i = 0; i < 9; ++i) {
        form_->fields[i] =
            static_cast<float>(parseLeadingReal(edits_[i]->text().toStdU16String()));
    }
}

void Qx3DCursorSetupDlg::showFormValues() {
    if (form_ == nullptr) {
        return;
    }
    for (int i = 0; i < 9; ++i) {
        edits_[i]->setText(QString::fromStdU16String(formatReal(double(form_->fields[i]), 9)));
    }
    for (int m = 0; m < 3; ++m) {
        // Qt ignores unchecking the checked radio of an exclusive set. Going from mode 0 to 2, the
        // first pass therefore changes nothing, and checking radio 2 is what clears radio 0.
        modes_[m]->setChecked(form_->mode == m);
    }
    cube_->setChecked(form_->cube);
    // A cube has one edge length, so just the edit at sizeIndex stays open for typing.
    edits_[Qx3DCursorSetupForm::sizeIndex + 1]->setEnabled(!form_->cube);
    edits_[Qx3DCursorSetupForm::sizeIndex + 2]->setEnabled(!form_->cube);
}
