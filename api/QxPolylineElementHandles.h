#pragma once
// Handles of one vertex (kind 7) or one segment (kind 8) of a polyline
// figure. A handle holds its element's reference and the figure, never owns
// either, and answers "alive" only while the element is still one of the
// figure's current records and the extension interface has not rebuilt the
// polyline since the handle was made: it never reads a freed element.

#include "api/QxObjectHandle.h"
#include "geometry/QxPointList.h"

#include <cstdint>

class QxPolylineFigure;

// How often the extension interface replaced the structure of the point list
// (erased or added segments); 0 for a list it never touched.
std::uint64_t polylineStructureEpoch(const QxPointList* list);
// Called by every export that frees or renumbers the list's elements.
void notePolylineStructureChange(const QxPointList* list);

class QxPolylineVertexHandle final : public QxObjectHandle {
public:
    QxPolylineVertexHandle(QxPolylineFigure* owner, const QxPointListVertexRef& ref);
    int getKind() const override { return 7; }
    const void* watchedObject() const override;
    void forgetObject() override { figure = nullptr; }
    bool refersToSameObject(const QxObjectHandle& other) const override;
    bool isElementAlive() const override;

    QxPolylineFigure* figure;
    QxPointListVertexRef vertex;

private:
    std::uint64_t epoch;
};

class QxPolylineSegmentHandle final : public QxObjectHandle {
public:
    QxPolylineSegmentHandle(QxPolylineFigure* owner, const QxPointListSegmentRef& ref);
    int getKind() const override { return 8; }
    const void* watchedObject() const override;
    void forgetObject() override { figure = nullptr; }
    bool refersToSameObject(const QxObjectHandle& other) const override;
    bool isElementAlive() const override;
    // The segment's index in the list (valid while the handle is alive).
    int segmentIndex() const;

    QxPolylineFigure* figure;
    QxPointListSegmentRef segment;

private:
    std::uint64_t epoch;
};
