#pragma once
// The state the placed metaball kinds' figure tests compare.

#include "metaball/QxMetaWarp.h"

#include <initializer_list>
#include <vector>

// What a figure test compares before and after an operation: the figure's
// placement and its element's, then the kind's own values, then the element's
// weight, softness and field bounds and the figure's selection and warp.
template <class Figure>
std::vector<double> metaPlacedFigureState(const Figure& f, std::initializer_list<double> kind) {
    const auto& el = *f.getElement();
    double b[6];
    el.getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
    std::vector<double> v = {f.getCentre().x,       f.getCentre().y,       f.getCentre().z,
                             f.getAngleX(),         f.getAngleY(),         f.getAngleZ(),
                             el.getCentrePoint().x, el.getCentrePoint().y, el.getCentrePoint().z,
                             el.getAngleX(),        el.getAngleY(),        el.getAngleZ()};
    v.insert(v.end(), kind);
    v.insert(v.end(), {el.getWeight(), el.getSoftness(), b[0], b[1], b[2], b[3], b[4], b[5],
                       double(f.isSelected()), f.getWarp() ? double(f.getWarp()->move[0]) : -1.0});
    return v;
}
