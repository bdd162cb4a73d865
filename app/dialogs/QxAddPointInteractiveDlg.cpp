/*
 * Shows the position and render radius of the point being placed and passes typed points to the
 * form. loadControls copies the form to the edits, readControls copies them back.
 */
#include "app/dialogs/QxAddPointInteractiveDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "interaction/QxAddPointForm.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

QxAddPointInteractiveDlg::QxAddPointInteractiveDlg(QxAddPointForm& form, QWidget* owner)
    : QxPlacingDialog(form, 157, QStringLiteral("点の追加"), owner), form_(form) {
    QGridLayout* grid = addFieldGrid(fullPart(), fullLayout());
    position_ = addPointFields(
        grid, {QxAddPointForm::xField, QxAddPointForm::yField, QxAddPointForm::zField}, 1670);
    radius_ = addRadiusField(grid, 3, QxAddPointForm::renderRadiusField);
    // The button hands over to the form, which does the adding; the dialog creates no point
    // itself.
    addAddButton(fullLayout(), QxAddPointForm::addButton, [this] { form_.addTypedPoint(); });
    addEndButtons(QStringLiteral("閉じる"), QString());
}

void QxAddPointInteractiveDlg::loadControls() {
    writePoint(position_, form_.position);
    writeNumber(radius_, form_.renderRadius);
}

// The position is read first, so when it fails the render radius in the form stays as it was.
bool QxAddPointInteractiveDlg::readControls() {
    if (!readPoint(position_, form_.position))
        return false;
    form_.renderRadius = readRadius(radius_);
    return true;
}
