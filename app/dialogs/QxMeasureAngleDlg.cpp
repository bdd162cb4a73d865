/*
 * Shows a measured angle and its projections on three planes, and lets the user choose how the
 * angle is given. showFormValues copies the form's ready-made strings into the widgets. A mode
 * choice travels the other way through chooseMode, which stores it in the form and reports it
 * through the angleModeChanged callback. The collapsed state lives in the form too, so the form
 * must outlive the dialog.
 */
#include "app/dialogs/QxMeasureAngleDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconToggleButton.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QxMeasureAngleDlg::QxMeasureAngleDlg(QxMeasureAngleForm& form, QWidget* parent)
    : QxMeasureToolDialog(QStringLiteral("角度の測定"), parent), form_(form) {
    auto* compact = new QWidget(this);
    compact->setObjectName(QStringLiteral("1063"));
    auto* compactLayout = new QVBoxLayout(compact);
    compactLayout->setContentsMargins(0, 0, 0, 0);
    static const char16_t* const modeNames[3] = {u"3点で指定", u"2点の法線で指定",
                                                 u"2本の線分で指定"};
    static const int modeIds[3] = {2218, 2227, 2228};
    auto* modeRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        modes_[i] = new QRadioButton(QString::fromUtf16(modeNames[i]), compact);
        modes_[i]->setObjectName(QString::number(modeIds[i]));
        modeRow->addWidget(modes_[i]);
        // A change of mode emits toggled twice, once from the button going off and once from the
        // one going on. Only the latter is passed on, so each change reaches chooseMode once.
        connect(modes_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) {
                chooseMode(i);
            }
        });
    }
    toggle_ = new QxIconToggleButton(compact);
    toggle_->setObjectName(QStringLiteral("1061"));
    modeRow->addWidget(toggle_);
    compactLayout->addLayout(modeRow);
    auto* angleBox = new QGroupBox(QStringLiteral("角度"), compact);
    auto* angleRow = new QHBoxLayout(angleBox);
    degrees_ = makeMeasureField(angleBox, 1429);
    radians_ = makeMeasureField(angleBox, 1430);
    angleRow->addWidget(degrees_, 1);
    angleRow->addWidget(new QLabel(QStringLiteral("度"), angleBox));
    angleRow->addWidget(radians_, 1);
    angleRow->addWidget(new QLabel(QStringLiteral("ラジアン"), angleBox));
    compactLayout->addWidget(angleBox);

    full_ = new QWidget(this);
    full_->setObjectName(QStringLiteral("1065"));
    auto* fullLayout = new QVBoxLayout(full_);
    fullLayout->setContentsMargins(0, 0, 0, 0);
    static const char16_t* const planeNames[3] = {u"ＸＹ平面での角度", u"ＹＺ平面での角度",
                                                  u"ＺＸ平面での角度"};
    for (int p = 0; p < 3; ++p) {
        auto* box = new QGroupBox(QString::fromUtf16(planeNames[p]), full_);
        auto* row = new QHBoxLayout(box);
        for (int k = 0; k < 2; ++k) {
            auto* edit = new QLineEdit(box);
            // p selects the plane and k the unit, 0 for degrees and 1 for radians. The YZ plane in
            // radians (p = 1, k = 1) gets id 1434 and slot 3 of projected_. form_.projected has to
            // use the same order, since showFormValues copies it index by index.
            edit->setObjectName(QString::number(1431 + 2 * p + k));
            edit->setReadOnly(true);
            projected_[2 * p + k] = edit;
            row->addWidget(edit, 1);
            row->addWidget(new QLabel(k == 0 ? QStringLiteral("度") : QStringLiteral("ラジアン"),
                                      box));
        }
        fullLayout->addWidget(box);
    }

    layOutBesideButtons(compact, full_, [this] { return form_.clipboardText(); });

    // The flag in the form is flipped first, because applyCollapsed derives the layout from it and
    // not from the button.
    connect(toggle_, &QPushButton::clicked, this, [this] {
        form_.collapsed = !form_.collapsed;
        applyCollapsed();
    });
    // Both calls need every widget in place, so they come last.
    showFormValues();
    applyCollapsed();
}

// Choosing the current mode again does nothing. Otherwise the form is updated before the callback
// runs, so a handler finds the new mode in the form and gets the old one as its argument: going
// from mode 0 to mode 2 stores 2 and passes 0.
void QxMeasureAngleDlg::chooseMode(int mode) {
    const int previous = form_.angleMode;
    if (mode == previous) {
        return;
    }
    form_.angleMode = mode;
    // The callback is optional; calling an empty std::function would throw.
    if (form_.angleModeChanged) {
        form_.angleModeChanged(previous);
    }
}

void QxMeasureAngleDlg::applyCollapsed() {
    collapseLowerParts(form_.collapsed, toggle_, {full_});
}

void QxMeasureAngleDlg::showFormValues() {
    // A mode outside 0 to 2 leaves the buttons as they are. The blocker keeps this change from
    // being reported as a user's choice. Qt unchecks the previous button by itself, and the
    // toggled(false) it emits is ignored by the constructor's slot.
    if (form_.angleMode >= 0 && form_.angleMode < 3 && !modes_[form_.angleMode]->isChecked()) {
        const QSignalBlocker blocker(modes_[form_.angleMode]);
        modes_[form_.angleMode]->setChecked(true);
    }
    degrees_->setText(QString::fromStdU16String(form_.degrees));
    radians_->setText(QString::fromStdU16String(form_.radians));
    for (int i = 0; i < 6; ++i) {
        projected_[i]->setText(QString::fromStdU16String(form_.projected[static_cast<std::size_t>(i)]));
    }
}
