#pragma once
// What the attribute forms of cone and cylinder metaballs share: the shown
// rounding radius, visible radius and visible height with their varies
// flags, the warp size, the OK-time limit of the rounding radius, and how a
// confirmed form changes one figure. The members are defined in
// QxMetaConeCylinderPropertyFormImpl.h, which only the two kinds' form .cpp
// files include, next to their explicit instantiations.

#include "metaball/QxMetaKindPropertyForm.h"

#include <vector>

template <class Figure> class QxMetaConeCylinderPropertyForm : public QxMetaKindPropertyForm {
public:
    // Fills the form from the first figure (at least one, each with an
    // element) and computes the varies flags over all of them.
    void fill(const std::vector<Figure*>& figures, const QxUserCoordinates& ucs);
    // (|2 x visible radius|, the same, |visible height|).
    void warpSize(float& x, float& y, float& z) const override;
    // Applies the form to one figure, its element being out of the field.
    // Values that vary, and shown values left as they were, keep the
    // figure's own.
    void applyTo(Figure& figure, const QxUserCoordinates& ucs) const;

    float roundingRadius = 0.0f;
    float visibleHeight = 0.0f;
    float visibleRadius = 0.0f;
    bool roundingRadiusVaries = false;
    bool visibleHeightVaries = false;
    bool visibleRadiusVaries = false;

protected:
    // Limits the rounding radius to the visible radius and half the visible
    // height; never refuses.
    std::u16string check() override;
};
