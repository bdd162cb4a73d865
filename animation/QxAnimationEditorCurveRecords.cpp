// What the animation editor's curve commands share: the curve snapshot of an
// item, its curves and default curves, re-applying a changed curve and
// widening a display range.

#include "animation/QxAnimationEditor.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "nurbs/QxBSplineCurve.h"

#include <algorithm>

// Picks the record by what the item points to: a group wins whatever the kind, then the two
// material parameter kinds. Any other item gets null, so a caller has to test the result before
// using it.
std::unique_ptr<QxUndoRecord>
QxAnimationEditor::makeCurveUndoRecord(const QxAnimationTreeItem& item) const {
    if (item.group != nullptr) {
        return std::make_unique<QxJointAnimationUndoRecord>(viewManager, item.group);
    }
    if (item.kind == QxAnimationTreeItem::kindParameter) {
        return std::make_unique<QxMaterialAnimationUndoRecord>(viewManager, item.material,
                                                               item.parameter);
    }
    if (item.kind == QxAnimationTreeItem::kindEffectParameter) {
        // This constructor takes the material and effect first and the view manager last, while
        // the one above starts with the view manager. The arguments can't be copied from one
        // branch to the other.
        return std::make_unique<QxMaterialAnimationUndoRecord>(item.material, item.effect,
                                                               item.parameter, viewManager);
    }
    return nullptr;
}

// Serves material parameters only; a group is refused even though it may have curves. On false
// neither count nor the arrays have been written, and on true only the first count entries are
// passed on to be filled.
bool QxAnimationEditor::getItemCurves(const QxAnimationTreeItem& item, int& count,
                                      std::array<const QxBSplineCurve*, 3>& curves,
                                      std::array<float, 3>& max, std::array<float, 3>& min) const {
    if (item.group != nullptr || (item.kind != QxAnimationTreeItem::kindParameter &&
                                  item.kind != QxAnimationTreeItem::kindEffectParameter)) {
        return false;
    }
    // The arrays hold three entries, so a fourth component would be left out here.
    count = std::min(item.getComponentCount(), 3);
    for (int c = 0; c < count; ++c) {
        const auto i = static_cast<std::size_t>(c);
        item.getCurve(c, curves[i], max[i], min[i]);
    }
    return true;
}

// The result has one entry per component, so its index is the component number. A component
// without a default curve keeps its place as a null pointer, which callers must expect.
std::vector<std::unique_ptr<QxBSplineCurve>>
QxAnimationEditor::makeDefaultCurves(const QxAnimationTreeItem& item) const {
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    for (int c = 0; c < item.getComponentCount(); ++c) {
        auto curve = std::make_unique<QxBSplineCurve>();
        if (!item.makeDefaultCurve(c, *curve)) {
            curve.reset();
        }
        curves.push_back(std::move(curve));
    }
    return curves;
}

// Only the group branch passes the compound record on. The material branch leaves undo untouched
// and just moves the material to t, then refreshes its editor and previews if there is a view
// manager.
void QxAnimationEditor::applyCurveChange(const QxAnimationTreeItem& item,
                                         QxCompoundUndoRecord& undo, float t) {
    if (item.group != nullptr) {
        item.group->applyAnimationAt(undo, t, document);
        return;
    }
    if (item.material != nullptr) {
        item.material->setAnimationPosition(t);
        if (viewManager != nullptr) {
            viewManager->refreshMaterialEditor();
            viewManager->refreshMaterialPreviews();
        }
    }
}

void QxAnimationEditor::fitRangeOfItem(const QxAnimationTreeItem& item) {
    if (item.group != nullptr) {
        item.group->updateDisplayRanges();
    } else if (item.kind == QxAnimationTreeItem::kindParameter) {
        item.material->fitParameterAnimationRange(item.parameter);
    } else if (item.kind == QxAnimationTreeItem::kindEffectParameter) {
        item.material->fitEffectParameterAnimationRange(item.parameter, item.effect);
    } else {
        return;
    }
    // The range fields describe one item, so with several selected the ranges change but the
    // fields are not reloaded. The fields are loaded before the controls are updated, so that the
    // update finds the new numbers.
    if (selectedItems.size() == 1) {
        loadRangeEdits(item, false);
        updateValueDisplay();
        if (item.group == nullptr && viewManager != nullptr) {
            viewManager->refreshMaterialEditor();
            viewManager->refreshMaterialPreviews();
        }
        host.updateControls();
    }
}
