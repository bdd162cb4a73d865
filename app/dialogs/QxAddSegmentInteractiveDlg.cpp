/*
 * Lets a segment be typed or placed by clicks, with the form holding the values. The constructor
 * puts the points in the full part and the radius and add button in the compact part. loadControls
 * copies the form into the widgets and readControls copies them back. The event filter tells the
 * form which point has the focus.
 */
#include "app/dialogs/QxAddSegmentInteractiveDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "interaction/QxAddSegmentForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

QxAddSegmentInteractiveDlg::QxAddSegmentInteractiveDlg(QxAddSegmentForm& form, QWidget* owner)
    : QxPlacingDialog(form, 158, QStringLiteral("線分の追加"), owner), form_(form) {
    const int startIds[3] = {QxAddSegmentForm::startXField, QxAddSegmentForm::startYField,
                             QxAddSegmentForm::startZField};
    const int endIds[3] = {QxAddSegmentForm::endXField, QxAddSegmentForm::endYField,
                           QxAddSegmentForm::endZField};

    endAsVector_ = new QCheckBox(QStringLiteral("終点をベクトルで表示"), fullPart());
    endAsVector_->setObjectName(QString::number(QxAddSegmentForm::endAsVectorCheck));
    fullLayout()->addWidget(endAsVector_);

    auto* startGroup = new QGroupBox(QStringLiteral("始点"), fullPart());
    // Gets no title here, because its caption depends on the form and is set in loadControls.
    endGroup_ = new QGroupBox(fullPart());
    endGroup_->setObjectName(QString::number(QxAddSegmentForm::endGroup));
    auto* startGrid = new QGridLayout(startGroup);
    auto* endGrid = new QGridLayout(endGroup_);
    // Created in turn, x of the start, x of the end, y of the start …, as
    // the tab order goes.
    for (int c = 0; c < 3; ++c) {
        start_[std::size_t(c)] = addNumberField(startGrid, c, axisText(c), startIds[c], false,
                                                1670 + c);
        end_[std::size_t(c)] = addNumberField(endGrid, c, axisText(c), endIds[c], false, 1673 + c);
        // The filter lets eventFilter see when one of the coordinate fields takes the focus.
        start_[std::size_t(c)]->installEventFilter(this);
        end_[std::size_t(c)]->installEventFilter(this);
    }
    fullLayout()->addWidget(startGroup);
    fullLayout()->addWidget(endGroup_);

    radius_ = addRadiusField(addFieldGrid(this, compactLayout()), 0,
                             QxAddSegmentForm::renderRadiusField);
    addAddButton(compactLayout(), QxAddSegmentForm::addButton, [this] { form_.addTypedSegment(); });
    // The form switches first and the widgets are then refilled from it, so the tick, the group
    // caption and the numbers agree. A detached dialog leaves the form alone.
    connect(endAsVector_, &QCheckBox::clicked, this, [this](bool on) {
        if (isDetached())
            return;
        form_.switchEndAsVector(on);
        showFormValues();
    });
    addEndButtons(QStringLiteral("閉じる"), QString());
}

// Passes false for a start field and true for an end field; focus in other widgets changes
// nothing. Focus changes during loading are ignored, as the user did not cause them. The event
// always goes on to the base class, so the field still gets its focus.
bool QxAddSegmentInteractiveDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && !isDetached() && !isLoading()) {
        const bool inStart = std::find(start_.begin(), start_.end(), watched) != start_.end();
        const bool inEnd = std::find(end_.begin(), end_.end(), watched) != end_.end();
        if (inStart || inEnd)
            form_.focusPointGroup(inEnd);
    }
    return QxPlacingDialog::eventFilter(watched, event);
}

void QxAddSegmentInteractiveDlg::loadControls() {
    writePoint(start_, form_.startPoint);
    writePoint(end_, form_.endPoint);
    writeNumber(radius_, form_.renderRadius);
    endAsVector_->setChecked(form_.endAsVector);
    endGroup_->setTitle(QString::fromStdU16String(form_.endGroupCaption()));
}

// Both points are read into locals before the form is touched. If the start is valid but the end
// is not, the result is false and the form keeps its old start, end and radius.
bool QxAddSegmentInteractiveDlg::readControls() {
    Qx3DPoint start;
    Qx3DPoint end;
    if (!readPoint(start_, start) || !readPoint(end_, end))
        return false;
    form_.startPoint.set(start.x, start.y, start.z);
    form_.endPoint.set(end.x, end.y, end.z);
    form_.renderRadius = readRadius(radius_);
    return true;
}
