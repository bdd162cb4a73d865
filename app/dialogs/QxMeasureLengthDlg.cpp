/*
 * Shows a measured length, its two end points, their coordinate differences and the distance
 * within a chosen plane. The numbers flow one way, from the form to read-only fields, through
 * showFormValues. Only the plane and the collapsed state are written back, and each write is
 * followed by a refresh of what depends on it. The form is held by reference and must outlive the
 * dialog.
 */
#include "app/dialogs/QxMeasureLengthDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/dialogs/QxAxisLabelColours.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char16_t* const axisNames[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};

// Builds one X, Y, Z column and returns its box. The edits are stored through `fields`, which
// points at the caller's member array, so showFormValues can reach them later. Label ids count up
// from firstLabel: 1673 gives 1673, 1674 and 1675.
QGroupBox* pointGroup(const QString& title, const int ids[3], int firstLabel,
                      Qx3DViewInputEdit* fields[3], QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(makeMeasureLabel(QString::fromUtf16(axisNames[i]), box, firstLabel + i), i,
                        0);
        fields[i] = makeMeasureField(box, ids[i]);
        grid->addWidget(fields[i], i, 1);
    }
    return box;
}

} // namespace

QxMeasureLengthDlg::QxMeasureLengthDlg(QxMeasureLengthForm& form, QWidget* parent)
    : QxMeasureToolDialog(QStringLiteral("長さの測定"), parent), form_(form) {
    auto* compact = new QWidget(this);
    compact->setObjectName(QStringLiteral("1359"));
    auto* compactRow = new QHBoxLayout(compact);
    compactRow->setContentsMargins(0, 0, 0, 0);
    compactRow->addWidget(makeMeasureLabel(QStringLiteral("長さ："), compact));
    length_ = makeMeasureField(compact, 1168);
    compactRow->addWidget(length_, 1);
    toggle_ = new QxIconToggleButton(compact);
    toggle_->setObjectName(QStringLiteral("1061"));
    compactRow->addWidget(toggle_);

    full_ = new QWidget(this);
    full_->setObjectName(QStringLiteral("1362"));
    auto* fullLayout = new QVBoxLayout(full_);
    fullLayout->setContentsMargins(0, 0, 0, 0);
    static const int firstIds[3] = {1035, 1038, 1039};
    static const int secondIds[3] = {1025, 1026, 1027};
    static const int deltaIds[3] = {1042, 1046, 1049};
    auto* points = new QHBoxLayout;
    // The first label ids lie three apart, so the three groups use 1670 to 1678 without
    // overlapping.
    points->addWidget(pointGroup(QStringLiteral("第1点"), firstIds, 1670, first_, full_));
    points->addWidget(pointGroup(QStringLiteral("第2点"), secondIds, 1673, second_, full_));
    points->addWidget(pointGroup(QStringLiteral("座標距離："), deltaIds, 1676, delta_, full_));
    fullLayout->addLayout(points);
    auto* planeRow = new QHBoxLayout;
    plane_ = new QComboBox(full_);
    plane_->setObjectName(QStringLiteral("1360"));
    // The item order defines the index passed to form_.setPlane and read from form_.plane: 0 is
    // XY, 1 is YZ and 2 is ZX.
    plane_->addItems({QStringLiteral("XY"), QStringLiteral("YZ"), QStringLiteral("ZX")});
    planeRow->addWidget(plane_);
    planeRow->addWidget(makeMeasureLabel(QStringLiteral("平面距離："), full_));
    planeDistance_ = makeMeasureField(full_, 1361);
    planeRow->addWidget(planeDistance_, 1);
    fullLayout->addLayout(planeRow);

    layOutBesideButtons(compact, full_, [this] { return form_.clipboardText(); });

    // activated is emitted only for a user's choice, so the setCurrentIndex in showFormValues does
    // not come back here. The form takes the plane first, and the refresh then shows the distance
    // that belongs to it.
    connect(plane_, &QComboBox::activated, this, [this](int index) {
        form_.setPlane(index);
        showFormValues();
    });
    connect(toggle_, &QPushButton::clicked, this, [this] {
        form_.collapsed = !form_.collapsed;
        applyCollapsed();
    });
    // Receives nothing but the dialog, so it has to follow the creation of the labels.
    colorAxisLabels(this);
    showFormValues();
    applyCollapsed();
}

void QxMeasureLengthDlg::applyCollapsed() {
    collapseLowerParts(form_.collapsed, toggle_, {full_});
}

// Can be called again whenever the form has changed; it rewrites every field and leaves the
// collapsed state alone.
void QxMeasureLengthDlg::showFormValues() {
    length_->setText(measureNumberText(form_.length));
    const Qx3DPoint* points[3] = {&form_.first, &form_.second, &form_.delta};
    // Entry g here must match entry g of `points`: index 1, for example, writes form_.second into
    // second_. A reordering has to be made in both arrays.
    Qx3DViewInputEdit** fields[3] = {first_, second_, delta_};
    for (int g = 0; g < 3; ++g) {
        fields[g][0]->setText(measureNumberText(points[g]->x));
        fields[g][1]->setText(measureNumberText(points[g]->y));
        fields[g][2]->setText(measureNumberText(points[g]->z));
    }
    plane_->setCurrentIndex(form_.plane);
    planeDistance_->setText(measureNumberText(form_.planeDistance));
}
