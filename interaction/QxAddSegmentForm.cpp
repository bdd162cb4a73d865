/*
 * Collects a start and an end point in user coordinates, from clicks or typed fields, and commits
 * each pair as a line segment. expectingEnd tells which point the next click sets, and endAsVector
 * tells whether endPoint holds a position or an offset from startPoint. Both input paths end in
 * commitSegment, which takes world positions from startWorld and endWorld.
 */
#include "interaction/QxAddSegmentForm.h"

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "geometry/Qx3DSegment.h"

QxAddSegmentForm::Remembered& QxAddSegmentForm::remembered() {
    static Remembered values;
    return values;
}

QxAddSegmentForm::QxAddSegmentForm(QxViewManagerServices& views)
    : QxPlacingForm(views, remembered().collapsed), renderRadius(remembered().renderRadius),
      endAsVector(remembered().endAsVector) {
    holdUndoFloor();
}

QxAddSegmentForm::~QxAddSegmentForm() {
    remembered().renderRadius = renderRadius;
    remembered().endAsVector = endAsVector;
}

Qx3DPoint QxAddSegmentForm::startWorld() const {
    return document().ucsToWorld(startPoint);
}

Qx3DPoint QxAddSegmentForm::endWorld() const {
    // The offset is added before the conversion because ucsToWorld is given a position: start
    // (1,0,0) with vector (0,2,0) converts the point (1,2,0).
    return document().ucsToWorld(endAsVector ? startPoint + endPoint : endPoint);
}

void QxAddSegmentForm::addClickedPoint(const Qx3DPoint& world) {
    if (expectingEnd == 0) {
        startPoint = document().worldToUcs(world);
        writeFields();
        expectingEnd = 1;
        return;
    }
    expectingEnd = 0;
    const Qx3DPoint end = document().worldToUcs(world);
    // Stored in the reading endWorld expects, so the segment ends at the clicked point in either
    // mode.
    endPoint = endAsVector ? end - startPoint : end;
    commitSegment();
    writeFields();
}

void QxAddSegmentForm::stepBack() {
    if (expectingEnd != 1)
        return;
    expectingEnd = 0;
    activateField(startXField);
}

bool QxAddSegmentForm::addTypedSegment() {
    if (!readFields())
        return false;
    commitSegment();
    expectingEnd = 0;
    return true;
}

void QxAddSegmentForm::focusPointGroup(bool endGroup) {
    expectingEnd = endGroup ? 1 : 0;
    readFields();
}

void QxAddSegmentForm::switchEndAsVector(bool on) {
    const bool previous = endAsVector;
    // Read while the old mode still holds, so that endPoint is up to date before it is converted.
    // With X values start 1 and end 4, switching on stores 3 and switching off restores 4; an
    // unchanged switch converts nothing.
    if (!readFields())
        return;
    endAsVector = on;
    if (on && !previous)
        endPoint = endPoint - startPoint;
    else if (!on && previous)
        endPoint = startPoint + endPoint;
    writeFields();
}

std::u16string QxAddSegmentForm::endGroupCaption() const {
    return endAsVector ? u"始点からのベクトル" : u"終点";
}

void QxAddSegmentForm::commitSegment() {
    auto* figure = new QxLineSegmentFigure(Qx3DSegment(startWorld(), endWorld()), material);
    figure->setRadius(renderRadius > 0.0f ? renderRadius : 0.0f);
    commitFigure(figure, u"線分の追加");
}
