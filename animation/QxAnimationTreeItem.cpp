/*
 * Gives group joints, material parameters and effect parameters one common interface for reading
 * and creating animation curves. Each method picks its target in the same order: a group wins if
 * set, then the material according to kind. getComponentCount is the base of the others, as
 * getCurve and isAnimated rely on its 0 for items that cannot be animated.
 */
#include "animation/QxAnimationTreeItem.h"

#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "nurbs/QxBSplineCurve.h"

int QxAnimationTreeItem::getComponentCount() const {
    if (group != nullptr) {
        return group->getJointParameterCount();
    }
    if (material == nullptr) {
        return 0;
    }
    if (kind == kindParameter) {
        return getMaterialAnimationParameterDimension(parameter);
    }
    if (kind == kindEffectParameter) {
        return material->getEffectParameterDimension(parameter, effect);
    }
    return 0;
}

bool QxAnimationTreeItem::getCurve(int component, const QxBSplineCurve*& curve, float& max,
                                   float& min) const {
    curve = nullptr;
    // Also covers the missing material and the kinds without curves: their count is 0, so no
    // component passes. The calls below can therefore use material unchecked. max and min stay
    // untouched on this way out.
    if (component < 0 || component >= getComponentCount()) {
        return false;
    }
    if (group != nullptr) {
        return group->getAnimationCurve(component, curve, max, min);
    }
    if (kind == kindParameter) {
        material->getParameterAnimationCurve(component, parameter, curve, max, min);
        // True here means only that the component exists; callers must still test curve for null,
        // as isAnimated does.
        return true;
    }
    // Only kindEffectParameter gets this far. Mind the argument order, which differs between the
    // two material calls.
    return material->getEffectParameterAnimationCurve(parameter, component, effect, curve, max,
                                                      min);
}

bool QxAnimationTreeItem::makeDefaultCurve(int component, QxBSplineCurve& curve) const {
    if (group != nullptr) {
        return group->makeDefaultAnimationCurve(curve, component);
    }
    if (material == nullptr) {
        return false;
    }
    if (kind == kindParameter) {
        return material->makeDefaultParameterAnimationCurve(parameter, curve, component);
    }
    if (kind == kindEffectParameter) {
        return material->makeDefaultEffectParameterAnimationCurve(parameter, effect, curve,
                                                                  component);
    }
    return false;
}

bool QxAnimationTreeItem::isAnimated() const {
    const QxBSplineCurve* curve = nullptr;
    float max = 0.0f;
    float min = 0.0f;
    // Component 0 stands for the whole item.
    return getComponentCount() > 0 && getCurve(0, curve, max, min) && curve != nullptr;
}

bool QxAnimationTreeItem::getCurrentValue(double values[3]) const {
    // Cleared first, so the early failures leave zeros rather than old values.
    values[0] = values[1] = values[2] = 0.0;
    if (group != nullptr || material == nullptr) {
        return false;
    }
    if (kind == kindParameter) {
        return getMaterialAnimationParameterValue(parameter, *material, values);
    }
    if (kind == kindEffectParameter) {
        return material->getEffectParameterValues(effect, values, parameter);
    }
    return false;
}

bool QxAnimationTreeItem::sameObject(const QxAnimationTreeItem& other) const {
    // One group against one material compares a pointer with null and gives false; for two groups
    // kind and parameter play no part.
    if (group != nullptr || other.group != nullptr) {
        return group == other.group;
    }
    if (material != other.material || kind != other.kind) {
        return false;
    }
    // Only the indices that a kind uses are compared, so a leftover parameter in an effect item
    // does not make it differ.
    switch (kind) {
    case kindParameter:
        return parameter == other.parameter;
    case kindEffect:
        return effect == other.effect;
    case kindEffectParameter:
        return effect == other.effect && parameter == other.parameter;
    default:
        return true;
    }
}
