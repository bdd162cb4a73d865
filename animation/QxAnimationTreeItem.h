#pragma once
// The record behind one object item of the animation editor's tree: a group
// or joint, or a material, one of its parameters, its effects folder, an
// effect or an effect parameter.

#include "animation/QxAnimationTreeView.h"

class QxBSplineCurve;
class QxGroupNode;
class QxMaterial;

class QxAnimationTreeItem {
public:
    // Material item kinds.
    enum Kind : int {
        kindMaterial = 0,
        kindParameter = 1,
        kindEffectsFolder = 2,
        kindEffect = 3,
        kindEffectParameter = 4
    };

    bool isGroupItem() const { return group != nullptr; }
    // Group items and material or effect parameter items: they have curves or can get them.
    bool canHaveCurves() const {
        return group != nullptr || kind == kindParameter || kind == kindEffectParameter;
    }
    // How many curves the item has or gets (0 for folders, materials, effects).
    int getComponentCount() const;
    // Component c's curve (null when not animated) and display range; false
    // for a component the item lacks.
    bool getCurve(int component, const QxBSplineCurve*& curve, float& max, float& min) const;
    // The flat curve at the component's current value.
    bool makeDefaultCurve(int component, QxBSplineCurve& curve) const;
    // The first component has a curve.
    bool isAnimated() const;
    // Current values of a material or effect parameter (components in 0..1
    // for colours); false for other items or when the plug-in cannot tell.
    bool getCurrentValue(double values[3]) const;
    // Whether the item stands for the same object as `other` (group; or
    // material with kind, parameter and effect as far as the kind uses them).
    bool sameObject(const QxAnimationTreeItem& other) const;

    QxAnimationTreeHandle item = nullptr;
    bool wasSelected = false;
    bool wasExpanded = false;
    int index = -1;
    QxGroupNode* group = nullptr;
    QxMaterial* material = nullptr;
    int kind = kindMaterial;
    int parameter = -1;
    int effect = -1;
    int parameterKind = 0; // 1 colour, 0 scalar
};
