/*
 * Adds two draw check boxes and a radius to the shared metaball rows. The form, not the boxes,
 * decides what is drawn: a click is passed to the form, and refreshChecks then sets both boxes
 * again from the form's flags. The form must therefore outlive the dialog.
 */
#include "app/dialogs/QxMetaCurvePropertyDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {

// Label colour of the draw check boxes while the flags differ.
const QColor varyingLabel(0x80, 0x80, 0x80);

} // namespace

QxMetaCurvePropertyDlg::QxMetaCurvePropertyDlg(QxMetaCurvePropertyForm& form,
                                               QxDocumentServices& document,
                                               QxMaterialChooser* chooser, QWidget* parent)
    : QxMetaKindPropertyDlg(form, document, chooser, QStringLiteral("曲線メタボールの属性"),
                            parent),
      curveForm_(form) {
    // The base constructor has already made the shared controls, so the warp button can be found
    // by its name here.
    if (auto* warpButton = findChild<QPushButton*>(QStringLiteral("1665")))
        warpButton->hide();

    curve_ = new QCheckBox(QStringLiteral("曲線"), this);
    curve_->setObjectName(QStringLiteral("1465"));
    polygon_ = new QCheckBox(QStringLiteral("制御多角形"), this);
    polygon_->setObjectName(QStringLiteral("1456"));
    // Qt sends clicked for a user's click but not for setChecked, so the refresh below does not
    // call back into the form.
    connect(curve_, &QCheckBox::clicked, this, [this](bool checked) {
        curveForm_.clickCurve(checked);
        // Both boxes are refreshed because the form may settle on a state other than the one
        // clicked, as when the only box still on is cleared.
        refreshChecks();
    });
    connect(polygon_, &QCheckBox::clicked, this, [this](bool checked) {
        curveForm_.clickControlPolygon(checked);
        refreshChecks();
    });
    auto* drawRow = new QHBoxLayout;
    drawRow->addWidget(curve_);
    drawRow->addWidget(polygon_);
    drawRow->addStretch(1);

    Qx3DViewInputEdit* radius = makeSizeEdit(this, 1143, 0.001);
    bind(radius, form.radius, &form.radiusVaries);

    body()->addWidget(rightLabel(QStringLiteral("描画：")), 0, 0);
    body()->addLayout(drawRow, 0, 1);
    body()->addWidget(rightLabel(QStringLiteral("半径：")), 1, 0);
    body()->addWidget(radius, 1, 1, Qt::AlignLeft);
    body()->addWidget(rightLabel(QStringLiteral("強度：")), 2, 0);
    body()->addWidget(weightEdit(), 2, 1, Qt::AlignLeft);
    refreshChecks();
    finishLayout();
}

// Needed after each click and once at construction, as the boxes hold no state of their own that
// counts.
void QxMetaCurvePropertyDlg::refreshChecks() {
    const bool varies = curveForm_.drawFlagsVary;
    // While the flags vary, a set drawCurve is still shown as a clear box, since it does not hold
    // for all the figures.
    curve_->setChecked(!varies && curveForm_.drawCurve);
    polygon_->setChecked(!varies && curveForm_.drawControlPolygon);
    for (QCheckBox* box : {curve_, polygon_}) {
        QPalette palette = box->palette();
        // The normal colour is read from the dialog, not from the box, whose own palette may still
        // hold the grey of an earlier call.
        palette.setColor(QPalette::WindowText,
                         varies ? varyingLabel : this->palette().color(QPalette::WindowText));
        box->setPalette(palette);
    }
}
