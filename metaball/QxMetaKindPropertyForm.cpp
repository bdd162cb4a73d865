/*
 * Carries the attribute values that metaball kinds share from a selection into a form and back.
 * Filling takes the shown values from the first figure and marks those that differ across the
 * selection; applying works in user coordinates and returns the original world value when nothing
 * changed. The edit routine runs the dialog through callbacks, then withdraws, records, changes
 * and re-adds one figure after another. Angles are stored in degrees but passed to the coordinate
 * conversions in radians.
 */
#include "metaball/QxMetaKindPropertyForm.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/metafield/QxMetaElement.h"
#include "metaball/QxMetaBallPropertyForm.h"
#include "metaball/QxMetaFigure.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double degreesPerRadian = 180.0 / std::numbers::pi;
constexpr double radiansPerDegree = std::numbers::pi / 180.0;

// A figure in a joint that is neither a plain group nor a move-along-path
// joint, with its posing on: its position follows the pose.
bool isPosedJointMember(const QxMetaFigure& figure) {
    const QxGroupNode* node = figure.getGroup();
    return node != nullptr && node->isBoneJoint();
}

// Exact equality (Qx3DPoint's operator== has a tolerance).
bool isSamePoint(const Qx3DPoint& a, const Qx3DPoint& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace

// The test is on the spread between smallest and largest, so a single value does not vary, nor
// does a group lying within the tolerance.
bool metaValuesVary(const std::vector<double>& values) {
    if (values.empty())
        return false;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    return *hi - *lo > QxMetaKindPropertyForm::tolerance;
}

// Uses the same byte order as QxMetaFigure::takeMaterialColour, red lowest; the two must agree or
// an element's colour would depend on which one set it last.
void setMetaElementColour(QxMetaElement& element, std::uint32_t rgb) {
    element.red = static_cast<float>(rgb & 0xffu);
    element.green = static_cast<float>((rgb >> 8) & 0xffu);
    element.blue = static_cast<float>((rgb >> 16) & 0xffu);
}

std::u16string QxMetaKindPropertyForm::accept() {
    // The check comes first, so a refused form leaves its warp at the old size.
    std::u16string refusal = check();
    if (!refusal.empty())
        return refusal;
    // Only a warp that OK hands to the figures is fitted to the new sizes.
    if (warp && !keepWarp) {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        warpSize(x, y, z);
        // The warp is passed as the owning pointer and a resize may drop it, so it can be null
        // afterwards.
        QxMetaWarp::resize(warp, x, y, z);
    }
    return {};
}

Qx3DPoint QxMetaKindPropertyForm::appliedPoint(const Qx3DPoint& world, const float shown[3],
                                               const bool varies[3], const QxUserCoordinates& ucs) {
    // Shown values are in user coordinates, so the world point is converted before any coordinate
    // is replaced. If only y varies and the figure's own y is 2, y stays 2 whatever the form
    // shows.
    const Qx3DPoint own = ucs.worldToUcs(world);
    Qx3DPoint p = own;
    if (!varies[0])
        p.x = metaShownOrOwn(shown[0], own.x);
    if (!varies[1])
        p.y = metaShownOrOwn(shown[1], own.y);
    if (!varies[2])
        p.z = metaShownOrOwn(shown[2], own.z);
    // Returning the world point itself avoids the rounding of a conversion there and back, so
    // confirming an untouched form does not shift the figure.
    return isSamePoint(p, own) ? world : ucs.ucsToWorld(p);
}

Qx3DPoint QxMetaKindPropertyForm::appliedAngles(const Qx3DPoint& worldDegrees,
                                                const QxUserCoordinates& ucs) const {
    // 90 degrees goes in as about 1.5708 radians, and the result is turned back into degrees to
    // match the form.
    const Qx3DPoint own = ucs.worldToUcsAngles(worldDegrees * radiansPerDegree) * degreesPerRadian;
    Qx3DPoint a = own;
    if (!angleVaries[0])
        a.x = metaShownOrOwn(angles[0], own.x);
    if (!angleVaries[1])
        a.y = metaShownOrOwn(angles[1], own.y);
    if (!angleVaries[2])
        a.z = metaShownOrOwn(angles[2], own.z);
    // Unchanged angles skip the return trip, which could alter them by rounding or give a
    // different set of angles for the same turn.
    if (isSamePoint(a, own))
        return worldDegrees;
    return ucs.ucsToWorldAngles(a * radiansPerDegree) * degreesPerRadian;
}

void QxMetaKindPropertyForm::fillShared(const std::vector<const QxMetaFigure*>& figures) {
    figureCount = int(figures.size());
    if (figures.empty())
        return;
    const QxMetaFigure& first = *figures.front();
    material = first.getMaterial();
    if (material != nullptr)
        colour = material->getDiffuse();
    warp.reset();
    // The form works on a clone, because the first figure's element may still be reading the
    // figure's own warp.
    if (first.getWarp() != nullptr)
        warp = std::make_unique<QxMetaWarp>(*first.getWarp());
    // Materials are compared by pointer, so two separate materials of equal colour count as
    // different.
    materialVaries = std::any_of(figures.begin(), figures.end(), [&](const QxMetaFigure* f) {
        return f->getMaterial() != first.getMaterial();
    });
    // With several figures selected the warp is kept, so accept does not resize the form's clone.
    keepWarp = figures.size() > 1;
    // One posed joint member is enough to lock the centre for the whole selection.
    centreLocked = std::any_of(figures.begin(), figures.end(),
                               [](const QxMetaFigure* f) { return isPosedJointMember(*f); });
}

void QxMetaKindPropertyForm::fillWeightAndSoftness(const std::vector<double>& weights,
                                                   const std::vector<double>& softnesses) {
    if (!weights.empty())
        weight = float(weights.front());
    // Stored softness 0.4 to 1.0 maps to shown 0 to 1: a stored 0.7 becomes 0.5.
    if (!softnesses.empty())
        setSoftness(float((softnesses.front() - 0.4) / 0.6));
    weightVaries = metaValuesVary(weights);
    // The spread is measured on stored softness, before the rescaling, so the tolerance applies to
    // stored units.
    softnessVaries = metaValuesVary(softnesses);
}

void QxMetaKindPropertyForm::fillPlacement(const std::vector<Qx3DPoint>& worldCentres,
                                           const std::vector<Qx3DPoint>& worldDegrees,
                                           const QxUserCoordinates& ucs) {
    // Slots 0 to 2 hold the centre and slots 3 to 5 the angles. Variation is judged after
    // conversion, so with turned user axes figures that differ only in world x may differ in
    // another shown coordinate.
    std::vector<double> values[6];
    for (const Qx3DPoint& c : worldCentres) {
        const Qx3DPoint p = ucs.worldToUcs(c);
        values[0].push_back(p.x);
        values[1].push_back(p.y);
        values[2].push_back(p.z);
    }
    for (const Qx3DPoint& d : worldDegrees) {
        const Qx3DPoint a = ucs.worldToUcsAngles(d * radiansPerDegree) * degreesPerRadian;
        values[3].push_back(a.x);
        values[4].push_back(a.y);
        values[5].push_back(a.z);
    }
    for (int axis = 0; axis < 3; ++axis) {
        // An empty list leaves the shown value as it was, and its varies flag becomes false.
        if (!values[axis].empty())
            centre[axis] = float(values[axis].front());
        if (!values[axis + 3].empty())
            angles[axis] = float(values[axis + 3].front());
        centreVaries[axis] = metaValuesVary(values[axis]);
        angleVaries[axis] = metaValuesVary(values[axis + 3]);
    }
}

bool runMetaKindAttributeEdit(QxMetaKindPropertyForm& form,
                              const std::vector<QxMetaFigure*>& figures,
                              QxCompoundUndoRecord& record, QxDocumentServices& document,
                              const std::function<bool()>& run,
                              const std::function<QxUndoRecord*(QxMetaFigure&)>& makeRecord,
                              const std::function<void(QxMetaFigure&)>& apply) {
    if (figures.empty())
        return false;
    // The whole selection is checked before the dialog runs, so an unusable figure stops the edit
    // with nothing changed.
    for (const QxMetaFigure* f : figures) {
        if (f == nullptr || f->getMetaElement() == nullptr)
            return false;
    }
    QxMetaFigure& first = *figures.front();
    // Remembered because the callback may change the first figure's material while the dialog is
    // open; a cancelled dialog puts it back.
    QxMaterial* firstMaterial = first.getMaterial();

    if (!run()) {
        // setMaterial keeps the element out of the field around the change.
        if (first.getMaterial() != firstMaterial)
            first.setMaterial(firstMaterial);
        form.warp.reset();
        return false;
    }

    {
        // One lock spans the loop, so it also covers the work between a figure's withdraw and its
        // add.
        QxDrawingLock lock(document.getViewManager());
        for (QxMetaFigure* f : figures) {
            // The withdraw must precede the suspension, since reregister does nothing while the
            // figure is suspended. inField stays true throughout, so the same test finds the
            // figure again for the add.
            if (f->isInField())
                f->reregister(0);
            f->setSuspended(true);
            // The record is made before the values are applied, because it has to capture the old
            // ones.
            record.addRecord(makeRecord(*f));
            apply(*f);
            // Suspension must end before the add, or reregister would skip it and the element
            // would stay out of the field.
            f->setSuspended(false);
            if (f->isInField())
                f->reregister(1);
        }
    }
    form.warp.reset();
    document.setModified();
    return true;
}

// Returns the ball form's coordinate system by reference, so both use the same one.
const QxUserCoordinates& getMetaKindUserCoordinates() {
    return getMetaBallUserCoordinates();
}
