/*
 * Lets the user add polyline vertices by typing and take them back. The form owns the position,
 * the radius and the closed flag; loadControls and readControls copy them to and from the widgets.
 * The step buttons call the form directly.
 */
#include "app/dialogs/QxAddPolylineInteractiveDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "interaction/QxAddPolylineForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QxAddPolylineInteractiveDlg::QxAddPolylineInteractiveDlg(QxAddPolylineForm& form, QWidget* owner)
    : QxPlacingDialog(form, 186, QStringLiteral("ポリラインの追加"), owner), form_(form) {
    closed_ = new QCheckBox(QStringLiteral("閉じたポリライン"), this);
    closed_->setObjectName(QString::number(QxAddPolylineForm::closedCheck));
    // The check box goes into the compact layout, apart from the coordinates and step buttons in
    // the full one.
    compactLayout()->addWidget(closed_);

    QGridLayout* grid = addFieldGrid(fullPart(), fullLayout());
    position_ = addPointFields(
        grid, {QxAddPolylineForm::xField, QxAddPolylineForm::yField, QxAddPolylineForm::zField},
        1670);
    radius_ = addRadiusField(grid, 3, QxAddPolylineForm::renderRadiusField);

    auto* steps = new QHBoxLayout;
    // Kept as a member because loadControls enables or disables it; the other button needs no
    // later access.
    back_ = makeButton(QStringLiteral("前へ"), QxAddPolylineForm::backButton);
    QPushButton* next = makeButton(QStringLiteral("次へ"), QxAddPolylineForm::nextButton);
    steps->addWidget(back_);
    steps->addWidget(next);
    fullLayout()->addLayout(steps);
    // A click does nothing while the dialog is detached, so no vertex reaches the form then. The
    // same check guards the way back.
    connect(next, &QPushButton::clicked, this, [this] {
        if (!isDetached())
            form_.addTypedVertex();
    });
    connect(back_, &QPushButton::clicked, this, [this] {
        if (!isDetached())
            form_.takeBackVertex();
    });
    addEndButtons(QStringLiteral("OK"), QStringLiteral("ｷｬﾝｾﾙ"));
}

void QxAddPolylineInteractiveDlg::loadControls() {
    closed_->setChecked(form_.closed);
    writePoint(position_, form_.position);
    writeNumber(radius_, form_.renderRadius);
    // The form decides whether there is a vertex to take back, so the button is refreshed with
    // each load.
    back_->setEnabled(form_.canTakeBack());
}

// Stops at a position that cannot be read, leaving both the radius and the closed flag in the form
// unchanged.
bool QxAddPolylineInteractiveDlg::readControls() {
    if (!readPoint(position_, form_.position))
        return false;
    form_.renderRadius = readRadius(radius_);
    form_.closed = closed_->isChecked();
    return true;
}
