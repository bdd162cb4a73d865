/*
 * Collects the vertices of a polyline and turns them into one figure at the end of the operation.
 * vertices holds world points, while position holds user coordinates for the dialog fields. Until
 * the commit the segments are temporary figures in the views, so code that adds or removes
 * vertices must keep the two in step. ok and cancel settle commitPending before they end the
 * operation, and commitPolyline builds the figure from what is left.
 */
#include "interaction/QxAddPolylineForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxPolylineFigure.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxPointList.h"

#include <cmath>

QxAddPolylineForm::Remembered& QxAddPolylineForm::remembered() {
    static Remembered values;
    return values;
}

QxAddPolylineForm::QxAddPolylineForm(QxViewManagerServices& views)
    : QxPlacingForm(views, remembered().collapsed), closed(remembered().closed),
      renderRadius(remembered().renderRadius) {}

QxAddPolylineForm::~QxAddPolylineForm() {
    remembered().closed = closed;
    remembered().renderRadius = renderRadius;
}

void QxAddPolylineForm::addVertex(const Qx3DPoint& world) {
    position = document().worldToUcs(world);
    vertices.push_back(world);
    hasVertices = true;
    writeFields();
}

// To be called after addVertex, which draws nothing itself; a first vertex has no segment yet.
void QxAddPolylineForm::showLastSegment() {
    if (vertices.size() >= 2)
        views().addTemporarySegment(vertices[vertices.size() - 2], vertices.back(),
                                    materialColour());
}

void QxAddPolylineForm::removeLastVertex() {
    if (!vertices.empty()) {
        views().removeLastTemporaryFigure();
        vertices.pop_back();
        if (vertices.empty())
            hasVertices = false;
        writeFields();
    }
    views().redraw(false);
}

bool QxAddPolylineForm::addTypedVertex() {
    if (!readFields())
        return false;
    addVertex(document().ucsToWorld(position));
    showLastSegment();
    views().redrawTemporaryFigures();
    return true;
}

void QxAddPolylineForm::takeBackVertex() {
    if (vertices.empty())
        return;
    // Unlike removeLastVertex, this puts the removed vertex into the fields, where it can be
    // edited and added again.
    position = document().worldToUcs(vertices.back());
    views().removeLastTemporaryFigure();
    vertices.pop_back();
    writeFields();
    views().redraw(false);
}

void QxAddPolylineForm::ok() {
    if (!readFields())
        return;
    if (!vertices.empty()) {
        commitPending = true;
        const Qx3DPoint& first = vertices.front();
        const Qx3DPoint& last = vertices.back();
        // Start and end count as equal when they differ by at most 1e-7 on each axis; a gap of
        // 0.001 in x alone adds the start again. push_back may copy an element of its own vector,
        // but first and last must not be used once it has grown.
        if (closed && (std::abs(first.x - last.x) > 1e-7 || std::abs(first.y - last.y) > 1e-7 ||
                       std::abs(first.z - last.z) > 1e-7))
            vertices.push_back(first);
    }
    endOperation();
}

void QxAddPolylineForm::cancel() {
    commitPending = false;
    endOperation();
}

bool QxAddPolylineForm::commitPolyline() {
    // ok sets commitPending for a single vertex too, so the count is checked here, before anything
    // is allocated.
    if (!commitPending || !hasVertices || vertices.size() < 2)
        return false;
    auto* shape = new QxPointListShape;
    const std::uint8_t attribute = 0;
    // Vertices A, B, C, extended by ok to A, B, C, A, give the segments AB, BC and CA.
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i)
        shape->addSegment(Qx3DSegment(vertices[i], vertices[i + 1]), &attribute);
    // A zero-length closing segment (after OK's copy of the start) is refused.
    if (closed)
        shape->addSegment(Qx3DSegment(vertices.back(), vertices.front()), &attribute);
    auto* figure = new QxPolylineFigure;
    figure->setRadius(renderRadius);
    figure->setMaterial(material);
    figure->setShape(shape);
    commitFigure(figure, u"ポリラインの追加");
    return true;
}
