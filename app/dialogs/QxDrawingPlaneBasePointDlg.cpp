/*
 * Edits the base point of the drawing plane through a form, with two mode radios in the top row
 * and the coordinates in a lower panel. User actions go to the form, and showFormValues brings its
 * mode and coordinates back into the controls. Handlers test form_ for null before using it.
 */
#include "app/dialogs/QxDrawingPlaneBasePointDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/controls/QxNumberText.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "interaction/QxDrawingPlaneBasePointForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QxDrawingPlaneBasePointDlg::QxDrawingPlaneBasePointDlg(QxDrawingPlaneBasePointForm& form,
                                                       QWidget* parent)
    : QxCollapsibleOptionDialog(form, QStringLiteral("描画平面の基準点の移動"), parent) {
    auto* top = new QHBoxLayout;
    const char16_t* const modeTexts[2] = {u"移動", u"直接指定"};
    const int modeIds[2] = {1547, 2102};
    for (int m = 0; m < 2; ++m) {
        modes_[m] = new QRadioButton(QString::fromUtf16(modeTexts[m]), this);
        modes_[m]->setObjectName(QString::number(modeIds[m]));
        top->addWidget(modes_[m]);
        connect(modes_[m], &QRadioButton::clicked, this, [this, m] {
            // Clicking the radio of the current mode does nothing, so the form sees only real
            // changes of mode.
            if (form_ != nullptr && form_->mode != m) {
                // Stores the typed coordinates first, so that chooseMode works on what the fields
                // show.
                readFields();
                form_->chooseMode(m);
            }
        });
    }
    auto* expand = new QxIconToggleButton(this);
    expand->setObjectName(QStringLiteral("1061"));
    top->addWidget(expand);

    auto* lower = new QWidget(this);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(QStringLiteral("基準点"), lower);
    auto* grid = new QGridLayout(group);
    const char16_t* const axisTexts[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};
    for (int k = 0; k < 3; ++k) {
        auto* label = new QLabel(QString::fromUtf16(axisTexts[k]), group);
        // The labels get the ids 1670, 1671 and 1672, while the ids of the edits come from the
        // form's own table.
        label->setObjectName(QString::number(1670 + k));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edits_[k] = new Qx3DViewInputEdit(group);
        edits_[k]->setObjectName(QString::number(QxDrawingPlaneBasePointForm::fieldIds[k]));
        edits_[k]->valueKind = QxInputEdit::Real;
        grid->addWidget(label, k, 0);
        grid->addWidget(edits_[k], k, 1);
    }
    lowerLayout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    auto* apply = makeButton(QStringLiteral("適用"), 1333, lower);
    auto* initial = makeButton(QStringLiteral("初期位置"), 2104, lower);
    // OK and Cancel sit in the top row, outside the lower panel that holds the coordinates and the
    // other two buttons.
    top->addWidget(makeOkButton());
    top->addWidget(makeCancelButton());
    for (QPushButton* b : {apply, initial}) {
        buttons->addWidget(b);
    }
    lowerLayout->addLayout(buttons);
    colorAxisLabels(this);

    // The typed coordinates are not read first, unlike on a mode change, since this command goes
    // back to the opening state.
    connect(initial, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr) {
            form_->backToOpening();
        }
    });
    finishLayout(top, lower, apply, expand);
}

// Uses form_ without a test, so the caller must have made sure it is not null, as the mode radios
// do.
void QxDrawingPlaneBasePointDlg::readFields() {
    for (int k = 0; k < 3; ++k) {
        form_->fields[k] = parseLeadingReal(edits_[k]->text().toStdU16String());
    }
}

void QxDrawingPlaneBasePointDlg::showFormValues() {
    if (form_ == nullptr) {
        return;
    }
    for (int k = 0; k < 3; ++k) {
        edits_[k]->setText(QString::fromStdU16String(formatReal(form_->fields[k], 9)));
    }
    // setChecked does not emit clicked, so showing the form's mode does not call chooseMode again.
    // With mode 1 the second radio is checked.
    for (int m = 0; m < 2; ++m) {
        modes_[m]->setChecked(form_->mode == m);
    }
}
