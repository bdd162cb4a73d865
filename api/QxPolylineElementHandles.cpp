#include "api/QxPolylineElementHandles.h"

#include "figures/basic/QxPolylineFigure.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace {

std::mutex polylineEpochLock;
std::unordered_map<const QxPointList*, std::uint64_t>& polylineEpochTable() {
    static std::unordered_map<const QxPointList*, std::uint64_t> table;
    return table;
}

template <class Records, class Element>
bool polylineRecordsHold(const Records& records, const Element* element) {
    return std::any_of(records.begin(), records.end(),
                       [element](const auto& record) { return record.get() == element; });
}

} // namespace

std::uint64_t polylineStructureEpoch(const QxPointList* list) {
    const std::lock_guard<std::mutex> guard(polylineEpochLock);
    const auto& table = polylineEpochTable();
    const auto found = table.find(list);
    return found != table.end() ? found->second : 0;
}

void notePolylineStructureChange(const QxPointList* list) {
    // Unique across lists, so a new list at a freed list's address never
    // matches a stale handle's value.
    static std::uint64_t counter = 0;
    const std::lock_guard<std::mutex> guard(polylineEpochLock);
    polylineEpochTable()[list] = ++counter;
}

QxPolylineVertexHandle::QxPolylineVertexHandle(QxPolylineFigure* owner,
                                               const QxPointListVertexRef& ref)
    : QxObjectHandle(false), figure(owner), vertex(ref),
      epoch(polylineStructureEpoch(static_cast<const QxPointList*>(ref.getList()))) {}

const void* QxPolylineVertexHandle::watchedObject() const {
    return static_cast<const QxModelFigure*>(figure);
}

bool QxPolylineVertexHandle::refersToSameObject(const QxObjectHandle& other) const {
    const auto* same = dynamic_cast<const QxPolylineVertexHandle*>(&other);
    return same != nullptr && same->vertex.getElement() == vertex.getElement();
}

bool QxPolylineVertexHandle::isElementAlive() const {
    if (figure == nullptr || vertex.isNull())
        return false;
    const QxPointList* list = figure->getPointList();
    if (list == nullptr || list != vertex.getList() || polylineStructureEpoch(list) != epoch)
        return false;
    return polylineRecordsHold(list->getVertexRecords(), vertex.getElement());
}

QxPolylineSegmentHandle::QxPolylineSegmentHandle(QxPolylineFigure* owner,
                                                 const QxPointListSegmentRef& ref)
    : QxObjectHandle(false), figure(owner), segment(ref),
      epoch(polylineStructureEpoch(static_cast<const QxPointList*>(ref.getList()))) {}

const void* QxPolylineSegmentHandle::watchedObject() const {
    return static_cast<const QxModelFigure*>(figure);
}

bool QxPolylineSegmentHandle::refersToSameObject(const QxObjectHandle& other) const {
    const auto* same = dynamic_cast<const QxPolylineSegmentHandle*>(&other);
    return same != nullptr && same->segment.getElement() == segment.getElement();
}

bool QxPolylineSegmentHandle::isElementAlive() const {
    if (figure == nullptr || segment.isNull())
        return false;
    const QxPointList* list = figure->getPointList();
    if (list == nullptr || list != segment.getList() || polylineStructureEpoch(list) != epoch)
        return false;
    return polylineRecordsHold(list->getSegmentRecords(), segment.getElement());
}

int QxPolylineSegmentHandle::segmentIndex() const {
    const QxPointList* list = figure != nullptr ? figure->getPointList() : nullptr;
    if (list == nullptr)
        return -1;
    const auto& records = list->getSegmentRecords();
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].get() == segment.getElement())
            return static_cast<int>(i);
    return -1;
}
