/*
 * Adds a point figure to the document for a clicked or typed position, reading the dialog fields
 * first and showing the result in them afterwards.
 */
#include "interaction/QxAddPointForm.h"

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"

QxAddPointForm::Remembered& QxAddPointForm::remembered() {
    static Remembered values;
    return values;
}

QxAddPointForm::QxAddPointForm(QxViewManagerServices& views)
    : QxPlacingForm(views, remembered().collapsed), renderRadius(remembered().renderRadius) {
    holdUndoFloor();
}

QxAddPointForm::~QxAddPointForm() {
    remembered().renderRadius = renderRadius;
}

bool QxAddPointForm::addPoint(const Qx3DPoint& world) {
    if (!readFields())
        return false;
    // Set after readFields, which loads the typed values into position and would overwrite this
    // one.
    position = document().worldToUcs(world);
    // Not greater than 0 (a NaN included) is stored as 0.
    const float radius = renderRadius > 0.0f ? renderRadius : 0.0f;
    auto* figure = new QxPointFigure(world, material);
    figure->setRadius(radius);
    commitFigure(figure, u"点の追加");
    writeFields();
    return true;
}

bool QxAddPointForm::addTypedPoint() {
    if (!readFields())
        return false;
    // Converted to world before addPoint reads the fields a second time and sets position again
    // from the result.
    return addPoint(document().ucsToWorld(position));
}
