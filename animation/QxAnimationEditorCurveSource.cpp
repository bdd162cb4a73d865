/*
 * Translates positions in the editor's selection into tree records and forwards each request to
 * the group, the material or the editor itself. Nearly everything goes through itemAt, and a
 * position that finds no record gives a neutral answer or does nothing. Knot bits are handed out
 * by reference from the editor's own lists, which run parallel to its selected items, so positions
 * and references hold only until the selection is rebuilt. Setting curves neither records undo nor
 * redraws; those are separate calls, with the undo record made while the old curves are still in
 * place.
 */
#include "animation/QxAnimationEditorCurveSource.h"

#include "animation/QxAnimationEditor.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "nurbs/QxBSplineCurve.h"

#include <utility>

namespace {

// One empty bit set for positions outside the selection.
std::vector<bool>& curveSourceNoBits() {
    // The same object is returned on every call and emptied first, so bits written through one
    // reference do not turn up in the next request. It must not be kept as storage.
    static std::vector<bool> none;
    none.clear();
    return none;
}

} // namespace

// Two lookups: position to record index, then index to record. With selected items 7 and 12,
// position 1 gives record 12 and position 2 gives null. The record lookup can also give null, so
// callers test the pointer even for a position in range.
const QxAnimationTreeItem* QxAnimationEditorCurveSource::itemAt(int position) const {
    if (position < 0 || position >= static_cast<int>(editor.selectedItems.size())) {
        return nullptr;
    }
    return editor.record(editor.selectedItems[static_cast<std::size_t>(position)]);
}

int QxAnimationEditorCurveSource::selectedItemCount() const {
    return static_cast<int>(editor.selectedItems.size());
}

int QxAnimationEditorCurveSource::itemRecordIndex(int position) const {
    return position >= 0 && position < selectedItemCount()
               ? editor.selectedItems[static_cast<std::size_t>(position)]
               : -1;
}

// Having a group or material is not enough: an item that can't have curves or has no components
// counts as other, and so does a group of kind 0.
QxCurveItemKind QxAnimationEditorCurveSource::itemKind(int position) const {
    const QxAnimationTreeItem* item = itemAt(position);
    if (item == nullptr || !item->canHaveCurves() || item->getComponentCount() == 0) {
        return QxCurveItemKind::other;
    }
    if (item->group != nullptr) {
        return item->group->getKind() != 0 ? QxCurveItemKind::joint : QxCurveItemKind::other;
    }
    return item->parameterKind == 1 ? QxCurveItemKind::colourParameter
                                    : QxCurveItemKind::scalarParameter;
}

// Zero stands both for a missing item and for one without a group.
int QxAnimationEditorCurveSource::itemJointKind(int position) const {
    const QxAnimationTreeItem* item = itemAt(position);
    return item != nullptr && item->group != nullptr ? item->group->getKind() : 0;
}

int QxAnimationEditorCurveSource::componentCount(int position) const {
    const QxAnimationTreeItem* item = itemAt(position);
    return item != nullptr ? item->getComponentCount() : 0;
}

bool QxAnimationEditorCurveSource::itemIsAnimated(int position) const {
    const QxAnimationTreeItem* item = itemAt(position);
    return item != nullptr && item->isAnimated();
}

// Without an item the view is returned as constructed. Callers have to look at its curve pointer
// before using it.
QxCurveComponentView QxAnimationEditorCurveSource::componentCurve(int position,
                                                                  int component) const {
    QxCurveComponentView view;
    if (const QxAnimationTreeItem* item = itemAt(position)) {
        item->getCurve(component, view.curve, view.rangeMax, view.rangeMin);
    }
    return view;
}

QxBSplineCurve* QxAnimationEditorCurveSource::editableCurve(int position, int component) {
    // The group or material owns its curves as modifiable objects; the tree
    // record only hands them out read-only.
    return const_cast<QxBSplineCurve*>(componentCurve(position, component).curve);
}

// The curve is made first, and on failure the range outputs keep the caller's values. On success
// they start at 1 and 0 before the item's own range is asked for.
bool QxAnimationEditorCurveSource::makeDefaultCurve(int position, int component,
                                                    QxBSplineCurve& curve, float& rangeMax,
                                                    float& rangeMin) const {
    const QxAnimationTreeItem* item = itemAt(position);
    if (item == nullptr || !item->makeDefaultCurve(component, curve)) {
        return false;
    }
    const QxBSplineCurve* current = nullptr;
    rangeMax = 1.0f;
    rangeMin = 0.0f;
    if (item->group != nullptr) {
        item->group->getDefaultDisplayRange(rangeMax, component, rangeMin);
    } else {
        // A parameter's range is read along with its present curve; only the range is wanted, so
        // the curve pointer is dropped.
        item->getCurve(component, current, rangeMax, rangeMin);
    }
    return true;
}

// Ownership of the curves passes in with the call. If no item is found, or its kind matches no
// branch, they are destroyed on return and the item stays as it was.
void QxAnimationEditorCurveSource::setItemCurves(
    int position, std::vector<std::unique_ptr<QxBSplineCurve>> curves, std::vector<float> maxima,
    std::vector<float> minima) {
    const QxAnimationTreeItem* item = itemAt(position);
    if (item == nullptr) {
        return;
    }
    if (item->group != nullptr) {
        item->group->setAnimationCurves(std::move(curves), std::move(maxima), std::move(minima));
    } else if (item->kind == QxAnimationTreeItem::kindParameter) {
        item->material->setParameterAnimationCurves(std::move(curves), std::move(maxima),
                                                    std::move(minima), item->parameter);
    } else if (item->kind == QxAnimationTreeItem::kindEffectParameter) {
        item->material->setEffectParameterAnimationCurves(item->parameter, item->effect,
                                                          std::move(curves), std::move(maxima),
                                                          std::move(minima));
    }
}

// The component comes first here and the position second, the reverse of the other methods. A
// valid pair returns the editor's own bits, so writing to them changes the selection. The
// reference must not be held across refreshCurveWindow, which replaces these lists.
std::vector<bool>& QxAnimationEditorCurveSource::knotSelection(int component, int position) {
    if (component < 0 || component >= QxAnimationEditor::maxComponents) {
        return curveSourceNoBits();
    }
    auto& lists = editor.knotSelections[static_cast<std::size_t>(component)];
    if (position < 0 || position >= static_cast<int>(lists.size())) {
        return curveSourceNoBits();
    }
    return lists[static_cast<std::size_t>(position)];
}

int QxAnimationEditorCurveSource::editMode() const { return editor.editMode; }

int QxAnimationEditorCurveSource::frameCount() const { return editor.frameCount(); }

float QxAnimationEditorCurveSource::animationPosition() const {
    const CMy3DViewDoc* document = editor.getDocument();
    return document != nullptr ? document->getAnimationPosition() : 0.0f;
}

bool QxAnimationEditorCurveSource::hasViewManager() const {
    return editor.getViewManager() != nullptr;
}

bool QxAnimationEditorCurveSource::refreshPending() const { return editor.isTreeStale(); }

void QxAnimationEditorCurveSource::setCurveDragging(bool on) { editor.curveDragging = on; }

std::unique_ptr<QxUndoRecord> QxAnimationEditorCurveSource::makeCurveUndoRecord(int position) {
    const QxAnimationTreeItem* item = itemAt(position);
    return item != nullptr ? editor.makeCurveUndoRecord(*item) : nullptr;
}

// The pointer is released only when there is a document to receive it. Otherwise the record is
// deleted when the parameter goes out of scope, and null records are ignored.
void QxAnimationEditorCurveSource::addUndoRecord(std::unique_ptr<QxUndoRecord> record) {
    if (CMy3DViewDoc* document = editor.getDocument(); document != nullptr && record) {
        document->addUndoRecord(record.release());
    }
}

// Uses the document's current position, so the changed curve is applied at the moment already
// being shown.
void QxAnimationEditorCurveSource::applyCurveChange(int position, QxCompoundUndoRecord& record) {
    if (const QxAnimationTreeItem* item = itemAt(position)) {
        editor.applyCurveChange(*item, record, animationPosition());
    }
}

// A group updates its own mark, while a material updates the marks of all its items at once
// through the editor.
void QxAnimationEditorCurveSource::updateItemMark(int position) {
    const QxAnimationTreeItem* item = itemAt(position);
    if (item == nullptr) {
        return;
    }
    if (item->group != nullptr) {
        editor.updateGroupItemMark(item->group);
    } else if (item->material != nullptr) {
        editor.updateMaterialItemMarks(item->material);
    }
}

void QxAnimationEditorCurveSource::updateButtons() { editor.updateButtons(); }

void QxAnimationEditorCurveSource::refreshCurveWindow() { editor.refreshCurveWindow(); }

void QxAnimationEditorCurveSource::fitRangeOfItem(int position) {
    if (const QxAnimationTreeItem* item = itemAt(position)) {
        editor.fitRangeOfItem(*item);
    }
}

void QxAnimationEditorCurveSource::redrawViews() { editor.redrawViews(); }

void QxAnimationEditorCurveSource::showMessage(const std::u16string& text) {
    editor.showMessage(text);
}
