/*
 * Holds the values behind an edit of one or more triangles: a shared material and nine
 * coordinates, with a flag for each coordinate on which the triangles differ. The constructor
 * converts the points to user coordinates and gathers the first triangle's values and the flags;
 * editCoordinate and readCoordinate then change one coordinate at a time, and apply writes back
 * what is settled. A coordinate must lose its mixed flag before its value has an effect in apply.
 * Without user coordinates, user and world values are the same.
 */
#include "mesh/QxTrianglePropertyForm.h"

#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>

namespace {

double component(const Qx3DPoint& p, int c) {
    return c == 0 ? p.x : (c == 1 ? p.y : p.z);
}

void setComponent(Qx3DPoint& p, int c, double value) {
    (c == 0 ? p.x : (c == 1 ? p.y : p.z)) = value;
}

bool validIndex(int p, int c) {
    return p >= 0 && p < 3 && c >= 0 && c < 3;
}

} // namespace

bool isFigureBoundToBone(const QxModelFigure* figure) {
    const QxGroupNode* group = figure != nullptr ? figure->getGroup() : nullptr;
    return group != nullptr && group->isBoneJoint();
}

QxTrianglePropertyForm::QxTrianglePropertyForm(
    const std::vector<QxTrianglePropertyEntry>& triangles, const QxUserCoordinates* ucs,
    QxDocumentServices* document, QxMaterialByColor* colours, QxMaterialChooser* chooser)
    : QxMaterialSwatchForm(document, colours, chooser), ucs_(ucs) {
    // An empty selection keeps the field defaults: zero coordinates, nothing mixed, editing
    // enabled. setMaterial is not called.
    if (triangles.empty())
        return;
    const QxTrianglePropertyEntry& first = triangles.front();
    bool mixed = false;
    std::array<double, 9> lowest{};
    std::array<double, 9> highest{};
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        const QxTrianglePropertyEntry& entry = triangles[t];
        mixed |= entry.material != first.material;
        // One bound triangle locks the coordinates of the whole selection.
        coordinatesEnabled &= !entry.boundToBone;
        for (int p = 0; p < 3; ++p) {
            const Qx3DPoint user = toUser(entry.points[static_cast<std::size_t>(p)]);
            for (int c = 0; c < 3; ++c) {
                const auto k = static_cast<std::size_t>(3 * p + c);
                const double value = component(user, c);
                if (t == 0) {
                    lowest[k] = highest[k] = value;
                    coordinate(p, c) = static_cast<float>(value);
                } else {
                    lowest[k] = std::min(lowest[k], value);
                    highest[k] = std::max(highest[k], value);
                }
            }
        }
    }
    // The spread over all triangles decides, not the distance from the first: 0.99997, 1.0 and
    // 1.00003 spread by 6e-05 and are mixed, although each lies within 5e-05 of 1.0.
    for (std::size_t k = 0; k < 9; ++k)
        coordinateMixed[k] = highest[k] - lowest[k] > coordinateAgreement;
    setMaterial(first.material, mixed);
}

float& QxTrianglePropertyForm::coordinate(int p, int c) {
    auto& axis = c == 0 ? pointX : (c == 1 ? pointY : pointZ);
    return axis[static_cast<std::size_t>(p)];
}

float QxTrianglePropertyForm::getCoordinate(int p, int c) const {
    if (!validIndex(p, c))
        return 0.0f;
    const auto& axis = c == 0 ? pointX : (c == 1 ? pointY : pointZ);
    return axis[static_cast<std::size_t>(p)];
}

bool QxTrianglePropertyForm::isCoordinateMixed(int p, int c) const {
    return validIndex(p, c) && coordinateMixed[static_cast<std::size_t>(3 * p + c)];
}

std::string QxTrianglePropertyForm::getCoordinateText(int p, int c) const {
    return isCoordinateMixed(p, c) ? std::string() : formatFormReal(getCoordinate(p, c));
}

void QxTrianglePropertyForm::editCoordinate(int p, int c) {
    // Only the flag goes; the number stays that of the first triangle until readCoordinate stores
    // another.
    if (validIndex(p, c))
        coordinateMixed[static_cast<std::size_t>(3 * p + c)] = false;
}

bool QxTrianglePropertyForm::readCoordinate(int p, int c, std::string_view text) {
    double value = 0.0;
    // Text that fails to parse leaves the stored number as it was.
    if (!validIndex(p, c) || !parseFormReal(text, value))
        return false;
    coordinate(p, c) = static_cast<float>(value);
    return true;
}

Qx3DPoint QxTrianglePropertyForm::toUser(const Qx3DPoint& p) const {
    return ucs_ != nullptr ? ucs_->worldToUcs(p) : p;
}

Qx3DPoint QxTrianglePropertyForm::toWorld(const Qx3DPoint& p) const {
    return ucs_ != nullptr ? ucs_->ucsToWorld(p) : p;
}

void QxTrianglePropertyForm::apply(std::vector<QxTrianglePropertyEntry>& triangles) const {
    for (QxTrianglePropertyEntry& entry : triangles) {
        if (!materialMixed)
            entry.material = material;
        if (!coordinatesEnabled)
            continue;
        for (int p = 0; p < 3; ++p) {
            bool changed = false;
            // The whole point is converted first, because a mixed coordinate must keep its own
            // user value while its neighbours are replaced.
            Qx3DPoint user = toUser(entry.points[static_cast<std::size_t>(p)]);
            for (int c = 0; c < 3; ++c) {
                if (isCoordinateMixed(p, c))
                    continue;
                // Every triangle gets the form's float value here, so differences within the
                // agreement width disappear.
                setComponent(user, c, getCoordinate(p, c));
                changed = true;
            }
            // Points whose every coordinate is kept are not converted back and forth.
            if (changed)
                entry.points[static_cast<std::size_t>(p)] = toWorld(user);
        }
    }
}
