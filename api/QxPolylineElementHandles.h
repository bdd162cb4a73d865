#pragma once
// Handles of one vertex (kind 7) or one segment (kind 8) of a polyline
// figure. A handle holds its element's reference and the figure, never owns
// either, and answers "alive" only while the figure still has the same point
// list at the structure generation the handle was made at (any operation that
// frees, adds or renumbers elements changes it): it never reads a freed
// element.

#include "api/QxObjectHandle.h"
#include "geometry/QxPointList.h"

#include <cstdint>

class QxPolylineFigure;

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
    std::uint64_t generation;
};

class QxPolylineSegmentHandle final : public QxObjectHandle {
public:
    QxPolylineSegmentHandle(QxPolylineFigure* owner, const QxPointListSegmentRef& ref);
    int getKind() const override { return 8; }
    const void* watchedObject() const override;
    void forgetObject() override { figure = nullptr; }
    bool refersToSameObject(const QxObjectHandle& other) const override;
    bool isElementAlive() const override;
    // The segment's index in the list; -1 once the handle is stale.
    int segmentIndex();

    QxPolylineFigure* figure;
    QxPointListSegmentRef segment;

private:
    std::uint64_t generation;
};
