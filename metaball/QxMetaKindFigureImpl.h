/*
 * Implements the work metaball kinds have in common around the one element held as the figure's
 * shape. Adopting an element and copying a figure follow the same path: withdraw, replace the
 * shape, update the figure's copies through takeValues, settle the warp, add again. The
 * registration test is repeated at the end because the flags may have been cleared in between, so
 * a figure in the field that arrived suspended can skip the withdraw and still be added.
 */
#pragma once
// Member definitions of QxMetaKindFigure. Include only in a kind's .cpp, with
// the drawer and element headers, followed by
//     template class QxMetaKindFigure<Kind, KindElement, KindDrawer>;

#include "geometry/QxTransforms.h"
#include "metaball/QxMetaKindFigure.h"

#include <memory>

template <class Derived, class Element, class Drawer>
Element* QxMetaKindFigure<Derived, Element, Drawer>::getElement() const {
    // The cast is unchecked and relies on the shape being null or of the kind's element type,
    // which setShape ensures with its dynamic_cast.
    return static_cast<Element*>(shape.get());
}

template <class Derived, class Element, class Drawer>
QxMetaElement* QxMetaKindFigure<Derived, Element, Drawer>::getMetaElement() const {
    return getElement();
}

template <class Derived, class Element, class Drawer>
Qx3DFigure* QxMetaKindFigure<Derived, Element, Drawer>::newShapeCopy() const {
    const Element* element = getElement();
    return element ? new Element(*element) : nullptr;
}

template <class Derived, class Element, class Drawer>
QxDrawer* QxMetaKindFigure<Derived, Element, Drawer>::getDrawer() {
    // The drawer is made on first request, with mode 0. Later calls return the same one in
    // whatever mode getDrawerForMode last gave it.
    if (!drawer)
        drawer = std::make_unique<Drawer>(0, static_cast<Derived*>(this));
    return drawer.get();
}

template <class Derived, class Element, class Drawer>
QxDrawer* QxMetaKindFigure<Derived, Element, Drawer>::getDrawerForMode(int mode, int) {
    if (!drawer)
        drawer = std::make_unique<Drawer>(mode, static_cast<Derived*>(this));
    else
        drawer->setMode(mode);
    return drawer.get();
}

template <class Derived, class Element, class Drawer>
QxModelFigure* QxMetaKindFigure<Derived, Element, Drawer>::clone() const {
    return new Derived(static_cast<const Derived&>(*this));
}

template <class Derived, class Element, class Drawer>
void QxMetaKindFigure<Derived, Element, Drawer>::reverse() {
    Element* element = getElement();
    if (element == nullptr)
        return;
    const bool registered = isRegistered();
    withdrawIf(registered);
    // A weight of 0.8 becomes -0.8, and reversing again restores it. The kind's hook runs next,
    // while the element is still withdrawn.
    element->setWeight(-element->getWeight());
    afterWeightNegated(*element);
    readdIf(registered);
}

template <class Derived, class Element, class Drawer>
void QxMetaKindFigure<Derived, Element, Drawer>::move(const Qx3DPoint& d) {
    translateBy(d);
}

template <class Derived, class Element, class Drawer>
void QxMetaKindFigure<Derived, Element, Drawer>::setElementWarp(const QxMetaWarp* elementWarp) {
    if (Element* element = getElement())
        element->setWarp(elementWarp);
}

template <class Derived, class Element, class Drawer>
void QxMetaKindFigure<Derived, Element, Drawer>::setShape(Qx3DFigure* newShape) {
    // This must come before the base stores the new shape, because sendToField looks up the
    // element through the current shape.
    withdrawIf(isRegistered());
    auto* element = dynamic_cast<Element*>(newShape);
    if (element == nullptr && newShape != nullptr)
        delete newShape; // ownership was passed; only elements of the kind are adopted
    // For a null or foreign shape the element is null here, so the figure ends up without one.
    // inField keeps its value, and later field calls return early for want of an element.
    QxModelFigure::setShape(element);
    inChange = false;
    if constexpr (Derived::setShapeClearsSuspended)
        suspended = false;
    if (element == nullptr)
        return;
    // The figure's copies are taken before the element is added, so both agree by the time the
    // field sees it.
    takeValues(*element);
    if constexpr (Derived::setShapeHandsWarp)
        refreshElementWarp();
    readdIf(isRegistered());
}

template <class Derived, class Element, class Drawer>
void QxMetaKindFigure<Derived, Element, Drawer>::assign(const QxModelFigure& source) {
    // A source of another kind is ignored without any change to this figure.
    if (const auto* other = dynamic_cast<const Derived*>(&source))
        copyFrom(*other);
}

template <class Derived, class Element, class Drawer>
void QxMetaKindFigure<Derived, Element, Drawer>::copyFrom(const Derived& other) {
    // Both addresses are cast to the same base before they are compared. Copying a figure onto
    // itself stops here, before any withdraw.
    if (static_cast<const QxModelFigure*>(&other) == static_cast<const QxModelFigure*>(this))
        return;
    withdrawIf(isRegistered());
    assignBase(other);
    // After assignBase the element, if there is one, belongs to this figure, so it is the source
    // of the values. Only a figure left without an element reads the other figure's copies
    // directly.
    if (Element* element = getElement())
        takeValues(*element);
    else
        takeValues(other);
    inChange = false;
    suspended = false;
    // The copied element still points at the other figure's warp until here.
    copyWarpFrom(other);
    readdIf(isRegistered());
}
