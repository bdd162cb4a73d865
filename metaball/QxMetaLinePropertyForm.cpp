/*
 * Carries the attributes of segment figures into a dialog form and back. fill shows the first
 * figure's values and flags those that differ across the selection; applyTo later writes the form
 * to one figure, skipping what varies. Radii are stored as influence radii but shown as visible
 * ones, so they are converted in both directions.
 */
#include "metaball/QxMetaLinePropertyForm.h"

#include "metaball/QxMetaLineElement.h"
#include "metaball/QxMetaLineFigure.h"
#include "metaball/QxMetaLineUndoRecord.h"

#include <algorithm>
#include <cmath>

namespace {

// The figure's own end comes first and the other second; both are needed because the smaller
// radius sets the falloff width.
double visibleStart(const QxMetaLineFigure& f) {
    return QxMetaLineElement::visibleRadius(f.getStartRadius(), f.getEndRadius());
}

double visibleEnd(const QxMetaLineFigure& f) {
    return QxMetaLineElement::visibleRadius(f.getEndRadius(), f.getStartRadius());
}

} // namespace

void QxMetaLinePropertyForm::fill(const std::vector<QxMetaLineFigure*>& figures,
                                  const QxUserCoordinates& ucs) {
    fillShared(metaFiguresOf(figures));
    // The code below reads the first entry of each list, so an empty selection stops after the
    // shared part.
    if (figures.empty())
        return;
    std::vector<Qx3DPoint> starts, ends;
    for (const QxMetaLineFigure* f : figures) {
        starts.push_back(f->getStart());
        // End points are converted here, while the starts stay in world coordinates and go to
        // fillPlacement together with ucs.
        ends.push_back(ucs.worldToUcs(f->getEnd()));
    }
    fillPlacement(starts, {}, ucs);
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<double> values;
        for (const Qx3DPoint& e : ends)
            values.push_back(axis == 0 ? e.x : axis == 1 ? e.y : e.z);
        end[axis] = float(values.front());
        endVaries[axis] = metaValuesVary(values);
    }
    fillWeightAndSoftness(
        metaValuesOf(figures,
                     [](const QxMetaLineFigure& f) { return f.getElement()->getWeight(); }),
        metaValuesOf(figures,
                     [](const QxMetaLineFigure& f) { return f.getElement()->getSoftness(); }));
    const QxMetaLineFigure& first = *figures.front();
    radius[0] = float(visibleStart(first));
    radius[1] = float(visibleEnd(first));
    radiusVaries[0] = metaValuesVary(
        metaValuesOf(figures, [](const QxMetaLineFigure& f) { return f.getStartRadius(); }));
    radiusVaries[1] = metaValuesVary(
        metaValuesOf(figures, [](const QxMetaLineFigure& f) { return f.getEndRadius(); }));
}

// Works on the form's values, so the extents run along the user axes. A sphere inside the other
// adds nothing: start 0 with radius 5 and end 1 with radius 1 give 5 - (-5) = 10.
void QxMetaLinePropertyForm::warpSize(float& x, float& y, float& z) const {
    float extent[3];
    for (int axis = 0; axis < 3; ++axis) {
        const float hi = std::max(centre[axis] + radius[0], end[axis] + radius[1]);
        const float lo = std::min(centre[axis] - radius[0], end[axis] - radius[1]);
        extent[axis] = hi - lo;
    }
    x = extent[0];
    y = extent[1];
    z = extent[2];
}

void QxMetaLinePropertyForm::applyTo(QxMetaLineFigure& figure, const QxUserCoordinates& ucs) const {
    // Both visible radii are read before any setter runs, because each depends on both stored
    // radii and they serve below as the unchanged reference.
    const double ownStart = visibleStart(figure);
    const double ownEnd = visibleEnd(figure);

    if (!materialVaries && material != nullptr)
        figure.setMaterial(material);

    figure.setStart(appliedPoint(figure.getStart(), centre, centreVaries, ucs));
    figure.setEnd(appliedPoint(figure.getEnd(), end, endVaries, ucs));

    const double vs = radiusVaries[0] ? ownStart : metaShownOrOwn(radius[0], ownStart);
    const double ve = radiusVaries[1] ? ownEnd : metaShownOrOwn(radius[1], ownEnd);
    // Radii shown as they were stay exactly as they were.
    if (vs != ownStart || ve != ownEnd) {
        double rs = 0.0, re = 0.0;
        // Both ends are solved together, since changing one stored radius can shift the other
        // visible one. If metaSurfaceRatio were 0.5, radii 4 and 4 would show 2 at the start;
        // lowering only the end to 2 would make that 4 - 0.5 * 2 = 3.
        QxMetaLineElement::radiiFromVisible(vs, ve, rs, re);
        figure.setStartRadius(rs);
        figure.setEndRadius(re);
    }

    // The figure must have an element by this point.
    QxMetaLineElement& element = *figure.getElement();
    applyElementValues(figure, element);
    // The line's bounds follow its warp (its colour plays no part in them).
    if (!keepWarp)
        element.updateBounds();
}

bool editMetaLineAttributes(const std::vector<QxMetaLineFigure*>& figures,
                            QxCompoundUndoRecord& record, QxDocumentServices& document,
                            QxMetaLinePropertyDialog& dialog, const QxUserCoordinates& ucs) {
    QxMetaLinePropertyForm form;
    return editMetaKindAttributes<QxMetaLineUndoRecord>(form, figures, record, document, dialog,
                                                        ucs);
}
