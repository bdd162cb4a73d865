#pragma once
// What every metaball kind's figure does the same way: its shape is one
// element of type Element, its wire drawer is a Drawer, copies are made by
// Derived's copy constructor, reversing negates the element's weight, and the
// rigid motions of the figure interface reduce to the two steps a kind
// implements, translateBy and turnAbout.
//
// Adopting an element and copying a figure go the same way for every kind:
// the kind says how its copies are taken from an element and from another
// figure. Derived may hide setShapeHandsWarp (false: the adopted element
// keeps the warp pointer it carries) and setShapeClearsSuspended (false: a
// suspended edit stays suspended).
//
// The members are defined in QxMetaKindFigureImpl.h, which only a kind's own
// .cpp includes, next to its explicit instantiation; the kind's header
// declares that instantiation extern, so other files need neither the drawer
// nor the element class.

#include "figures/core/QxControlPoint.h"
#include "metaball/QxMetaFigure.h"

#include <memory>
#include <vector>

template <class Derived, class Element, class Drawer> class QxMetaKindFigure : public QxMetaFigure {
public:
    static constexpr bool setShapeHandsWarp = true;
    static constexpr bool setShapeClearsSuspended = true;

    // Adopts an Element (anything else is deleted and the figure is left
    // without shape): the figure's copies taken from it, withdrawn and
    // re-added around the change; inChange cleared.
    void setShape(Qx3DFigure* newShape) override;
    // copyFrom when source is of the same kind.
    void assign(const QxModelFigure& source) override;
    // Base copy, a copy of the other's element and a clone of its warp,
    // inside the bracket.
    void copyFrom(const Derived& other);

    // The shape as the kind's element; null when the figure has none.
    Element* getElement() const;
    QxMetaElement* getMetaElement() const override;
    Qx3DFigure* newShapeCopy() const override;
    QxDrawer* getDrawer() override;
    QxDrawer* getDrawerForMode(int mode, int option) override;
    // Not in the field until the document adds it.
    QxModelFigure* clone() const override;
    // Negates the element's weight inside the bracket.
    void reverse() override;
    void move(const Qx3DPoint& d) override;

protected:
    void setElementWarp(const QxMetaWarp* elementWarp) override;

    // The figure moved by d, inside the geometric bracket.
    virtual void translateBy(const Qx3DPoint& d) = 0;
    // The figure turned by the rotation r about the pivot, inside the
    // geometric bracket.
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override = 0;
    // Called by reverse between negating the weight and re-adding the element.
    virtual void afterWeightNegated(Element&) {}
    // The figure's copies := the element's, whose owner becomes this figure.
    virtual void takeValues(Element& element) = 0;
    // The figure's copies := the other figure's (which has no element).
    virtual void takeValues(const Derived& other) = 0;
};

// The kinds placed by one centre (box, pyramid, cone, cylinder, torus,
// ellipsoid): the centre is their one vertex and their one control point,
// and moving the handle moves the figure.
template <class Derived, class Element, class Drawer>
class QxMetaCentredKindFigure : public QxMetaKindFigure<Derived, Element, Drawer> {
public:
    void getVertices(std::vector<Qx3DPoint>& vertices) const override {
        vertices.push_back(centre);
    }
    void collectControlPoints(std::vector<QxControlPoint*>& points, bool) override {
        points.push_back(new QxControlPoint(0, &centre, this, 0));
    }
    // centre += the first offset.
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>&,
                             bool) override {
        if (!offsets.empty())
            this->translateBy(offsets.front());
    }
    // centre -= the first offset.
    void unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                             const std::vector<int>& indices) override {
        if (!offsets.empty() && !indices.empty())
            this->translateBy(-offsets.front());
    }
    void moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                           const QxInfluenceFunction&) override {
        offsetControlPoints(offsets, indices, true);
    }

    const Qx3DPoint& getCentre() const noexcept { return centre; }

protected:
    Qx3DPoint centre;
};
