#include "api/QxPolylineElementHandles.h"

#include "figures/basic/QxPolylineFigure.h"

namespace {

// The figure's current list when it is still the reference's, at the
// generation the handle was made at; null otherwise.
const QxPointList* polylineElementList(const QxPolylineFigure* figure, const void* refList,
                                       std::uint64_t generation) {
    if (figure == nullptr || refList == nullptr)
        return nullptr;
    const QxPointList* list = figure->getPointList();
    if (list == nullptr || static_cast<const void*>(list) != refList ||
        list->getStructureGeneration() != generation)
        return nullptr;
    return list;
}

std::uint64_t polylineGenerationOf(const QxPolylineFigure* figure) {
    const QxPointList* list = figure != nullptr ? figure->getPointList() : nullptr;
    return list != nullptr ? list->getStructureGeneration() : 0;
}

} // namespace

QxPolylineVertexHandle::QxPolylineVertexHandle(QxPolylineFigure* owner,
                                               const QxPointListVertexRef& ref)
    : QxObjectHandle(false), figure(owner), vertex(ref), generation(polylineGenerationOf(owner)) {}

const void* QxPolylineVertexHandle::watchedObject() const {
    return static_cast<const QxModelFigure*>(figure);
}

bool QxPolylineVertexHandle::refersToSameObject(const QxObjectHandle& other) const {
    const auto* same = dynamic_cast<const QxPolylineVertexHandle*>(&other);
    // A stale handle is the same as nothing (its element's address may be reused).
    return same != nullptr && same->vertex.getElement() == vertex.getElement() &&
           isElementAlive() && same->isElementAlive();
}

bool QxPolylineVertexHandle::isElementAlive() const {
    return !vertex.isNull() && polylineElementList(figure, vertex.getList(), generation) != nullptr;
}

QxPolylineSegmentHandle::QxPolylineSegmentHandle(QxPolylineFigure* owner,
                                                 const QxPointListSegmentRef& ref)
    : QxObjectHandle(false), figure(owner), segment(ref), generation(polylineGenerationOf(owner)) {}

const void* QxPolylineSegmentHandle::watchedObject() const {
    return static_cast<const QxModelFigure*>(figure);
}

bool QxPolylineSegmentHandle::refersToSameObject(const QxObjectHandle& other) const {
    const auto* same = dynamic_cast<const QxPolylineSegmentHandle*>(&other);
    return same != nullptr && same->segment.getElement() == segment.getElement() &&
           isElementAlive() && same->isElementAlive();
}

bool QxPolylineSegmentHandle::isElementAlive() const {
    return !segment.isNull() &&
           polylineElementList(figure, segment.getList(), generation) != nullptr;
}

int QxPolylineSegmentHandle::segmentIndex() {
    // Looked up once and cached by the reference; the structure generation
    // keeps it valid while the handle is alive.
    return isElementAlive() ? segment.getPosition() : -1;
}
