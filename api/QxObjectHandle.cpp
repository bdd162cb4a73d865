/*
 * Defines how the basic handles end and how they compare. The figure, material and group handles
 * delete their object only when it is unregistered, and two of them are the same when they hold
 * the same non-null pointer.
 */
#include "api/QxObjectHandle.h"

#include "figures/core/QxControlPoint.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"

// After markObjectDeleted the pointer is null and the delete does nothing, so a figure that went
// first is not deleted again.
QxFigureHandle::~QxFigureHandle() {
    if (!registeredInDB)
        delete figure;
}

bool QxFigureHandle::refersToSameObject(const QxObjectHandle& other) const {
    const auto* figureHandle = dynamic_cast<const QxFigureHandle*>(&other);
    return figureHandle != nullptr && figure != nullptr && figureHandle->figure == figure;
}

QxControlPointHandle::QxControlPointHandle(std::unique_ptr<QxControlPoint> wrapped)
    : QxObjectHandle(false), point(std::move(wrapped)) {
    // Read from the member, because `wrapped` has been moved from and is null by now.
    owner = point ? point->getOwner() : nullptr;
}

QxControlPointHandle::~QxControlPointHandle() = default;

bool QxControlPointHandle::refersToSameObject(const QxObjectHandle& other) const {
    const auto* pointHandle = dynamic_cast<const QxControlPointHandle*>(&other);
    // The constructor takes owner from the point, so a non-null owner means there was a point to
    // ask for its index.
    return pointHandle != nullptr && owner != nullptr && pointHandle->owner == owner &&
           pointHandle->point->getIndex() == point->getIndex();
}

QxMaterialHandle::~QxMaterialHandle() {
    if (!registeredInDB)
        delete material;
}

bool QxMaterialHandle::refersToSameObject(const QxObjectHandle& other) const {
    const auto* materialHandle = dynamic_cast<const QxMaterialHandle*>(&other);
    return materialHandle != nullptr && material != nullptr && materialHandle->material == material;
}

// registeredInDB is read at release time, so a node added to the model after the handle was made
// is left to the model.
QxGroupHandle::~QxGroupHandle() {
    if (!registeredInDB)
        delete node;
}

bool QxGroupHandle::refersToSameObject(const QxObjectHandle& other) const {
    const auto* groupHandle = dynamic_cast<const QxGroupHandle*>(&other);
    return groupHandle != nullptr && node != nullptr && groupHandle->node == node;
}
