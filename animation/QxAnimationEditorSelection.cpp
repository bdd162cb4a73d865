// The animation editor's selection: the items and knot bits the curve
// window shows, the edits of a single item, the curve buttons and the value
// display.

#include "animation/QxAnimationEditor.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "nurbs/QxBSplineCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Degrees per radian, so a stored angle of 1.5708 is shown as about 90.
constexpr double animationEditorToDegrees = 57.2957795130823;

// Values closer to zero than 0.0001 become exactly 0, so rounding noise such as -0.00003 does not
// show up as a tiny or negative number.
float animationEditorShown(double v) {
    return std::fabs(v) < 0.0001 ? 0.0f : static_cast<float>(v);
}

} // namespace

// Rebuilds the selection from the tree while carrying over knot bits where they still fit. With a
// stale tree it returns at once and keeps the old selection, since the record indices would come
// from outdated items.
void QxAnimationEditor::refreshCurveWindow() {
    if (treeStale) {
        return;
    }
    // 1. The old selection and its knot bits.
    const std::vector<int> oldItems = std::move(selectedItems);
    // Moving leaves the lists in an unspecified state, so they are cleared before new entries are
    // appended. The old bits stay readable in oldBits for the matching below.
    const auto oldBits = std::move(knotSelections);
    selectedItems.clear();
    for (auto& list : knotSelections) {
        list.clear();
    }
    // 2. The selected visible items that have curves or can get them.
    for (QxAnimationTreeHandle item : visibleAnimationTreeItems(tree)) {
        if (!tree.isSelected(item)) {
            continue;
        }
        const int index = tree.itemData(item);
        const QxAnimationTreeItem* r = record(index);
        if (r == nullptr || !r->canHaveCurves()) {
            continue;
        }
        // Items are matched by record index, not by position, so an item keeps its knot bits when
        // others before it are selected or deselected.
        const auto oldAt = std::find(oldItems.begin(), oldItems.end(), index);
        selectedItems.push_back(index);
        const int count = std::min(r->getComponentCount(), maxComponents);
        // Runs over all component lists, even those the item doesn't use, and appends an empty
        // entry there. That keeps knotSelections[c][s] in step with selectedItems[s], which
        // updateButtons relies on.
        for (int c = 0; c < maxComponents; ++c) {
            std::vector<bool> bits;
            if (c < count) {
                const QxBSplineCurve* curve = nullptr;
                float max = 0.0f;
                float min = 0.0f;
                QxBSplineCurve fallback;
                r->getCurve(c, curve, max, min);
                // An item without a curve gets bits sized for its default one. The fallback lives
                // only for this pass and serves just for counting knots.
                if (curve == nullptr && r->makeDefaultCurve(c, fallback)) {
                    curve = &fallback;
                }
                if (curve != nullptr) {
                    // Bits cover only the knots from index degree up to count - degree - 1. With
                    // degree 3 and 11 knots that is 11 - 6 = 5 bits, for knots 3 to 7. A curve
                    // with too few knots gives zero bits instead of a negative size.
                    const int n = static_cast<int>(curve->getKnotCount()) - 2 * curve->getDegree();
                    bits.assign(static_cast<std::size_t>(std::max(0, n)), false);
                }
                if (oldAt != oldItems.end()) {
                    const auto& before =
                        oldBits[static_cast<std::size_t>(c)]
                               [static_cast<std::size_t>(oldAt - oldItems.begin())];
                    // Old bits are kept only if their number is unchanged. After a knot is added
                    // or removed they would point at other knots, so the new cleared bits stay.
                    if (before.size() == bits.size()) {
                        bits = before;
                    }
                }
            }
            knotSelections[static_cast<std::size_t>(c)].push_back(std::move(bits));
        }
    }
    // 3. The compact bar shows no edits.
    if (!expanded) {
        return;
    }
    // 4 - 6. The edits of a single item.
    if (selectedItems.size() != 1) {
        edits = QxAnimationEditVisibility{};
    } else {
        // The record can be dereferenced unchecked, because the loop above only stored indices
        // whose record was found.
        const QxAnimationTreeItem& item = *record(selectedItems.front());
        loadRangeEdits(item, false);
        updateValueDisplay();
        if (item.group == nullptr && viewManager != nullptr) {
            viewManager->showMaterialInEditor(item.material);
        }
    }
    // 7.
    host.updateControls();
    host.repaintCurveWindow();
    updateButtons();
}

// Switches all fields off first, then turns on those that suit the item. Numbers of fields that
// stay off are left as they were, except for kind 6, the only case where forValueEdit matters.
void QxAnimationEditor::loadRangeEdits(const QxAnimationTreeItem& item, bool forValueEdit) {
    edits = QxAnimationEditVisibility{};
    auto rangeOf = [&item](int c, float& max, float& min) {
        const QxBSplineCurve* curve = nullptr;
        max = min = 0.0f;
        item.getCurve(c, curve, max, min);
    };
    if (item.group == nullptr) {
        // A material parameter uses the first field only, with the range of component 0. A colour
        // shows the swatch instead of a value field.
        edits.rangeMax[0] = edits.rangeMin[0] = true;
        edits.value[0] = item.parameterKind != 1;
        edits.swatch = item.parameterKind == 1;
        rangeOf(0, rangeMax[0], rangeMin[0]);
        return;
    }
    const int kind = item.group->getKind();
    const float toDegrees = static_cast<float>(animationEditorToDegrees);
    switch (kind) {
    case 1:
    case 3:
    case 5:
    case 2:
        edits.rangeMax[0] = edits.rangeMin[0] = edits.value[0] = true;
        rangeOf(0, rangeMax[0], rangeMin[0]);
        // Kind 2 keeps its range in radians and is shown in degrees; kinds 1, 3 and 5 are shown as
        // stored.
        if (kind == 2) {
            rangeMax[0] *= toDegrees;
            rangeMin[0] *= toDegrees;
        }
        break;
    case 4:
        // Components 0 and 1 go into fields 1 and 2, hence the c - 1 below; field 0 stays off.
        // updateValueDisplay uses the same layout.
        for (int c = 1; c <= 2; ++c) {
            edits.rangeMax[static_cast<std::size_t>(c)] = true;
            edits.rangeMin[static_cast<std::size_t>(c)] = true;
            edits.value[static_cast<std::size_t>(c)] = true;
            rangeOf(c - 1, rangeMax[static_cast<std::size_t>(c)],
                    rangeMin[static_cast<std::size_t>(c)]);
            rangeMax[static_cast<std::size_t>(c)] *= toDegrees;
            rangeMin[static_cast<std::size_t>(c)] *= toDegrees;
        }
        break;
    case 6:
        // Hidden; after a value edit parameters 0 and 3 go into the b and c fields.
        if (forValueEdit) {
            rangeOf(0, rangeMax[1], rangeMin[1]);
            rangeOf(3, rangeMax[2], rangeMin[2]);
        }
        break;
    default:
        break;
    }
}

// Collects facts over all curves of all selected items, then sets the buttons from them. One
// fitting item or knot is enough to enable a button, so a mixed selection can offer both adding
// and deleting data.
void QxAnimationEditor::updateButtons() {
    if (treeStale) {
        return;
    }
    bool anyAnimated = false;
    bool anyUnanimated = false;
    bool innerKnot = false;
    bool creaseSelected = false;
    bool plainKnot = false;
    bool twoKnots = false;
    for (std::size_t s = 0; s < selectedItems.size(); ++s) {
        const QxAnimationTreeItem* r = record(selectedItems[s]);
        const int count = r != nullptr ? std::min(r->getComponentCount(), maxComponents) : 0;
        if (count == 0) {
            continue;
        }
        if (r->isAnimated()) {
            anyAnimated = true;
        } else {
            anyUnanimated = true;
        }
        for (int c = 0; c < count; ++c) {
            const QxBSplineCurve* curve = nullptr;
            float max = 0.0f;
            float min = 0.0f;
            if (!r->getCurve(c, curve, max, min) || curve == nullptr) {
                continue;
            }
            const std::vector<bool>& bits = knotSelections[static_cast<std::size_t>(c)][s];
            const std::vector<double>& knots = curve->getKnotVector();
            const int degree = curve->getDegree();
            // The start value lies far below normal knot values, so the first selected knot counts
            // as new. It is reset for each curve so that equal knots in different curves are not
            // taken for a repeated one.
            double previous = -1e9;
            int distinct = 0;
            for (std::size_t b = 0; b < bits.size(); ++b) {
                if (!bits[b]) {
                    continue;
                }
                const std::size_t k = static_cast<std::size_t>(degree) + b;
                if (k >= knots.size()) {
                    break;
                }
                // The first and last bits stand for the two ends of the curve, which do not enable
                // knot deletion.
                const bool inner = b != 0 && b + 1 != bits.size();
                innerKnot = innerKnot || inner;
                const double value = knots[k];
                // Two selected knots of equal value mark a crease. With degree 3 and knots
                // 0,0,0,0,0.5,0.5,1,1,1,1 the four bits stand for 0, 0.5, 0.5 and 1. Selecting the
                // middle two sets creaseSelected at the second, while distinct stays 1, so flatten
                // remains off.
                if (std::fabs(value - previous) < 1e-9) {
                    creaseSelected = creaseSelected || inner;
                } else {
                    ++distinct;
                    // A knot counts as plain when the knot after it has another value. The next
                    // knot is looked up in the whole vector, selected or not, so the first of two
                    // equal knots does not qualify.
                    if (b != 0 && k + 1 < knots.size() && std::fabs(knots[k + 1] - value) >= 1e-9) {
                        plainKnot = true;
                    }
                }
                previous = value;
            }
            twoKnots = twoKnots || distinct >= 2;
        }
    }
    buttons.editModes = buttons.deleteData = buttons.cutRepeat = buttons.expandShrink = anyAnimated;
    buttons.deleteKnot = innerKnot;
    buttons.crease = plainKnot;
    buttons.uncrease = buttons.smooth = creaseSelected;
    buttons.flatten = twoKnots;
    buttons.addData = anyUnanimated;
    host.updateControls();
}

// Shows the first selected item only. Groups are read from their current values, not from their
// curves, and a group with too few values or another kind leaves the fields unchanged.
void QxAnimationEditor::updateValueDisplay() {
    if (selectedItems.empty() || treeStale) {
        return;
    }
    const QxAnimationTreeItem* r = record(selectedItems.front());
    if (r == nullptr) {
        return;
    }
    if (r->group != nullptr) {
        const std::vector<double>& p = r->group->values;
        switch (r->group->getKind()) {
        case 1:
        case 3:
        case 5:
            if (!p.empty()) {
                values[0] = animationEditorShown(p[0]);
            }
            break;
        case 2:
            if (!p.empty()) {
                values[0] = animationEditorShown(p[0] * animationEditorToDegrees);
            }
            break;
        case 4:
            if (p.size() >= 2) {
                values[1] = animationEditorShown(p[0] * animationEditorToDegrees);
                values[2] = animationEditorShown(p[1] * animationEditorToDegrees);
            }
            break;
        default:
            break;
        }
        return;
    }
    double current[3] = {0.0, 0.0, 0.0};
    r->getCurrentValue(current);
    if (r->parameterKind == 1) {
        std::uint32_t packed = 0;
        for (int c = 0; c < 3; ++c) {
            // The factor 255.9 with truncation maps 1.0 to 255 and 0.5 to 127, and the mask keeps
            // the result to one byte. Red goes lowest, so 1, 0.5, 0 packs to 0x007FFF.
            const auto byte =
                static_cast<std::uint32_t>(static_cast<int>(current[c] * 255.9)) & 0xFFu;
            packed |= byte << (8 * c);
        }
        swatchColor = packed;
        // The swatch branch updates the controls itself; after the number branches that is left to
        // the caller.
        host.updateControls();
    } else {
        values[0] = animationEditorShown(current[0]);
    }
}
