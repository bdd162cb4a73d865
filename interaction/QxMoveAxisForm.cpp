/*
 * Holds the two axis points in shown coordinates, converting from world on the way in and back on
 * the way out. The outcome is left in accepted, and endOperation then ends the operation.
 */
#include "interaction/QxMoveAxisForm.h"

#include <algorithm>
#include <iterator>

QxMoveAxisForm::QxMoveAxisForm(QxCurrentSystem system) : system_(std::move(system)) {}

void QxMoveAxisForm::setFirstPoint(const Qx3DPoint& world) {
    first = QxFormCoordinates::shownPoint(system_, world);
}

void QxMoveAxisForm::setSecondPoint(const Qx3DPoint& world) {
    second = QxFormCoordinates::shownPoint(system_, world);
}

Qx3DPoint QxMoveAxisForm::getFirstPoint() const {
    return QxFormCoordinates::worldPoint(system_, first);
}

Qx3DPoint QxMoveAxisForm::getSecondPoint() const {
    return QxFormCoordinates::worldPoint(system_, second);
}

// Compares the shown values, not the world points they came from.
bool QxMoveAxisForm::pointsDiffer() const { return first != second; }

void QxMoveAxisForm::end() {
    if (endOperation)
        endOperation();
}

std::u16string QxMoveAxisForm::pressOk() {
    if (!pointsDiffer())
        return u"第1点と第2点には違う点を指定して下さい。";
    // Must be set before end(), since whoever ends the operation may read it during that call.
    accepted = true;
    end();
    return {};
}

void QxMoveAxisForm::pressCancel() {
    accepted = false;
    end();
}

void QxMoveAxisForm::fieldFocused(int controlId) {
    // An id from neither group leaves the choice as it was.
    if (std::ranges::find(firstPointIds, controlId) != std::end(firstPointIds))
        nextIsFirst = true;
    else if (std::ranges::find(secondPointIds, controlId) != std::end(secondPointIds))
        nextIsFirst = false;
}
