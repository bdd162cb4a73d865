/*
 * Gathers three corners in user coordinates, by click or from the fields, and commits them as one
 * triangle. nextCorner runs 0, 1, 2 and back to 0, and the handler reads it to choose its preview.
 */
#include "interaction/QxAddTriangleForm.h"

#include "document/CMy3DViewDoc.h"
#include "geometry/Qx3DTriangle.h"
#include "mesh/QxTriangleFigure.h"

QxAddTriangleForm::Remembered& QxAddTriangleForm::remembered() {
    static Remembered values;
    return values;
}

QxAddTriangleForm::QxAddTriangleForm(QxViewManagerServices& views)
    : QxPlacingForm(views, remembered().collapsed) {
    readsFieldsBeforeMaterial = false;
    holdUndoFloor();
}

QxAddTriangleForm::~QxAddTriangleForm() = default;

Qx3DPoint QxAddTriangleForm::cornerWorld(int i) const {
    return document().ucsToWorld(corners[static_cast<std::size_t>(i)]);
}

void QxAddTriangleForm::addClickedPoint(const Qx3DPoint& world) {
    const int corner = nextCorner;
    corners[static_cast<std::size_t>(corner)] = document().worldToUcs(world);
    nextCorner = (corner + 1) % 3;
    writeFields();
    activateField(cornerFields[static_cast<std::size_t>(nextCorner)][0]);
    // Tests the saved index, since nextCorner has already wrapped to 0 by now.
    if (corner == 2)
        commitTriangle();
}

void QxAddTriangleForm::stepBack() {
    if (nextCorner == 0)
        return;
    // Only the index moves back; the corner keeps its value until the next click overwrites it.
    --nextCorner;
    activateField(cornerFields[static_cast<std::size_t>(nextCorner)][0]);
}

bool QxAddTriangleForm::addTypedTriangle() {
    if (!readFields())
        return false;
    commitTriangle();
    nextCorner = 0;
    return true;
}

void QxAddTriangleForm::focusCornerGroup(int i) {
    if (i < 0 || i > 2)
        return;
    // After corner 2 takes the focus, a single click commits the triangle with corners 0 and 1 as
    // they stand.
    nextCorner = i;
    readFields();
}

void QxAddTriangleForm::commitTriangle() {
    commitFigure(new QxTriangleFigure(Qx3DTriangle(cornerWorld(0), cornerWorld(1), cornerWorld(2)),
                                      material),
                 u"三角形の追加");
}
