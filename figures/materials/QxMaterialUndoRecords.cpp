/*
 * Undoes and redoes changes to materials, their list, their animation curves and the animation
 * position by exchanging stored state with live state. After an exchange the record holds what was
 * just replaced, so the same step can serve both directions. The list record moves ownership of a
 * material between itself and the document instead. The copies of edits and curves must be taken
 * before the change they are to undo. Documents, materials and view managers are held as plain
 * pointers and have to outlive their use here.
 */
#include "figures/materials/QxMaterialUndoRecords.h"

#include "figures/core/QxFigureServices.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigureHook.h"
#include "figures/core/QxModelFigure.h"
#include "nurbs/QxBSplineCurve.h"

#include <utility>

QxAnimationPositionUndoRecord::QxAnimationPositionUndoRecord(QxDocumentServices* doc,
                                                             float otherPosition)
    : position(otherPosition), document(doc) {
    name = u"アニメーション位置の変更";
}

// Calling this twice restores both sides: with the document at 2 and the record at 5, the first
// call leaves 5 and 2, the second 2 and 5.
void QxAnimationPositionUndoRecord::exchangePosition() {
    const float current = document->getAnimationPosition();
    document->setAnimationPositionValue(position);
    position = current;
}

// Reads the position from the document, so it has to follow exchangePosition. A joint figure gets
// its time through the hook in addition to the node's own poseTime.
void QxAnimationPositionUndoRecord::updatePoseTimes() {
    const float now = document->getAnimationPosition();
    QxJointFigureHook* hook = getJointFigureHook();
    for (QxGroupNode* node : document->getGroupList()) {
        if (!node) {
            continue;
        }
        node->poseTime = now;
        if (node->jointFigure && hook) {
            hook->setPoseTime(*node->jointFigure, now);
        }
    }
}

void QxAnimationPositionUndoRecord::updateWindows() {
    QxFigureViewServices* views = document->getViewManager();
    if (!views) {
        return;
    }
    if (QxAnimationWindowServices* window = views->getAnimationWindow()) {
        window->syncToAnimationPosition();
    }
    views->notifyGroupsChanged(document->getGroupList());
}

void QxAnimationPositionUndoRecord::swapPosition() {
    if (!document) {
        return;
    }
    exchangePosition();
    QxCompoundUndoRecord::doUndo();
    updatePoseTimes();
}

// The position is exchanged before the children are undone, so they run with the restored position
// current. doRedo mirrors this: the children are redone first, while the position is still the one
// undo left.
bool QxAnimationPositionUndoRecord::doUndo() {
    if (!document) {
        return false;
    }
    exchangePosition();
    QxCompoundUndoRecord::doUndo();
    updateWindows();
    updatePoseTimes();
    return true;
}

bool QxAnimationPositionUndoRecord::doRedo() {
    if (!document) {
        return false;
    }
    QxCompoundUndoRecord::doRedo();
    exchangePosition();
    updateWindows();
    updatePoseTimes();
    return true;
}

QxEditMaterialUndoRecord::QxEditMaterialUndoRecord(QxDocumentServices* doc)
    : document(doc), copy(std::u16string()) {}

// A null material leaves the copy as it is, and exchange then refuses to run.
void QxEditMaterialUndoRecord::setMaterial(QxMaterial* edited) {
    material = edited;
    if (edited) {
        copy.assign(*edited);
    }
}

bool QxEditMaterialUndoRecord::exchange() {
    if (!document || !material) {
        return false;
    }
    {
        QxDrawingLock lock(document->getViewManager());
        // The temporary is needed because the first assign overwrites the material before the copy
        // can take its state.
        const QxMaterial temporary(*material);
        material->assign(copy);
        copy.assign(temporary);
        // Setting the material again lets metaball figures take the new colour.
        for (QxModelFigure* figure : document->getFigureList()) {
            if (figure && figure->getMaterial() == material) {
                figure->setMaterial(material);
            }
        }
    }
    document->setMaterialsChanged();
    document->setMaterialToShow(nullptr);
    return true;
}

QxMaterialListUndoRecord::QxMaterialListUndoRecord(QxDocumentServices* doc, int recordKind,
                                                   int materialIndex)
    : document(doc), kind(recordKind), index(materialIndex) {}

QxMaterialListUndoRecord::~QxMaterialListUndoRecord() = default;

void QxMaterialListUndoRecord::getName(std::u16string& out) const {
    switch (kind) {
    case kindRead:
        out = u"材質の読み込み";
        break;
    case kindCreate:
        out = u"材質の作成";
        break;
    default:
        out = u"材質の削除";
        break;
    }
}

bool QxMaterialListUndoRecord::putBack() {
    if (!heldMaterial) {
        return false;
    }
    auto& list = document->getMaterialList();
    // A deleted material returns to its old place; an index equal to the list size is valid and
    // appends. Read and created materials go to the end, where takeOut looks for them. The list
    // holds plain pointers, so release hands ownership over to it.
    if (kind == kindDelete) {
        if (index < 0 || static_cast<std::size_t>(index) > list.size()) {
            return false;
        }
        list.insert(list.begin() + index, heldMaterial.release());
    } else {
        list.push_back(heldMaterial.release());
    }
    return true;
}

bool QxMaterialListUndoRecord::takeOut() {
    // Refusing while a material is held keeps the reset below from destroying it.
    if (heldMaterial) {
        return false;
    }
    auto& list = document->getMaterialList();
    std::size_t position = 0;
    if (kind == kindDelete) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
            return false;
        }
        position = static_cast<std::size_t>(index);
    } else {
        if (list.empty()) {
            return false;
        }
        position = list.size() - 1;
    }
    heldMaterial.reset(list[position]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(position));
    // Taken after the erase, so the replacement cannot be the material being removed; it is null
    // when the list has become empty. The removed material stays alive in heldMaterial while
    // figures still refer to it.
    QxMaterial* first = list.empty() ? nullptr : list.front();
    for (QxModelFigure* figure : document->getFigureList()) {
        if (figure && figure->usesMaterial(heldMaterial.get())) {
            figure->replaceMaterial(heldMaterial.get(), first);
        }
    }
    if (QxFigureViewServices* views = document->getViewManager()) {
        views->refreshHandlerOptionDialog();
    }
    return true;
}

void QxMaterialListUndoRecord::markChanged() {
    document->setMaterialsChanged();
    document->setMaterialToShow(nullptr);
}

bool QxMaterialListUndoRecord::doUndo() {
    if (!document) {
        return false;
    }
    // Undoing a deletion puts the material back, whereas undoing a read or creation takes it out.
    // doRedo makes the opposite choice.
    const bool done = kind == kindDelete ? putBack() : takeOut();
    markChanged();
    return done;
}

bool QxMaterialListUndoRecord::doRedo() {
    if (!document) {
        return false;
    }
    const bool done = kind == kindDelete ? takeOut() : putBack();
    markChanged();
    return done;
}

namespace {

// A result of 0 leaves the record without components, and exchange then returns false without
// touching the material.
int materialAnimationRecordBuiltInComponents(int parameter) {
    switch (parameter) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 7:
    case 12:
        return 3;
    default:
        return parameter >= 0 && parameter <= 14 ? 1 : 0;
    }
}

} // namespace

QxMaterialAnimationUndoRecord::QxMaterialAnimationUndoRecord(QxFigureViewServices* views,
                                                             QxMaterial* edited, int index)
    : viewManager(views), material(edited), builtIn(true), effect(-1), parameter(index),
      componentCount(materialAnimationRecordBuiltInComponents(index)) {
    takeCopies(curves, rangeMax, rangeMin);
}

// The order of the arguments differs from the built-in constructor, which takes the view manager
// first. A null material or an unknown parameter gives 0 components.
QxMaterialAnimationUndoRecord::QxMaterialAnimationUndoRecord(QxMaterial* edited, int effectIndex,
                                                             int index,
                                                             QxFigureViewServices* views)
    : viewManager(views), material(edited), builtIn(false), effect(effectIndex),
      parameter(index),
      componentCount(edited ? edited->getEffectParameterDimension(index, effectIndex) : 0) {
    takeCopies(curves, rangeMax, rangeMin);
}

QxMaterialAnimationUndoRecord::~QxMaterialAnimationUndoRecord() = default;

void QxMaterialAnimationUndoRecord::takeCopies(
    std::vector<std::unique_ptr<QxBSplineCurve>>& outCurves, std::vector<float>& outMax,
    std::vector<float>& outMin) const {
    // Each list gets one entry per component, so an unanimated parameter yields null curves, not
    // an empty list. When put back, setEffectParameterAnimationCurves then restores the recorded
    // ranges and not the defaults.
    const auto count = static_cast<std::size_t>(componentCount);
    outCurves.clear();
    outCurves.resize(count);
    outMax.assign(count, 0.0f);
    outMin.assign(count, 0.0f);
    if (!material) {
        return;
    }
    for (int c = 0; c < componentCount; ++c) {
        const QxBSplineCurve* curve = nullptr;
        float max = 0.0f;
        float min = 0.0f;
        if (builtIn) {
            material->getParameterAnimationCurve(c, parameter, curve, max, min);
        } else {
            // The effect getter takes the parameter before the component, the built-in getter
            // above the component before the parameter; both are plain integers, so the compiler
            // would not notice a swap.
            material->getEffectParameterAnimationCurve(parameter, c, effect, curve, max, min);
        }
        if (curve) {
            // A deep copy, because the material's own curve can be changed or destroyed after
            // this.
            outCurves[c] = std::make_unique<QxBSplineCurve>(*curve);
        }
        outMax[c] = max;
        outMin[c] = min;
    }
}

bool QxMaterialAnimationUndoRecord::exchange() {
    if (!material || componentCount == 0) {
        return false;
    }
    std::vector<std::unique_ptr<QxBSplineCurve>> currentCurves;
    std::vector<float> currentMax;
    std::vector<float> currentMin;
    // The current state must be copied before the setters below replace the curves. The members
    // are moved out there and refilled from these copies, ready for the opposite step.
    takeCopies(currentCurves, currentMax, currentMin);
    if (builtIn) {
        material->setParameterAnimationCurves(std::move(curves), std::move(rangeMax),
                                              std::move(rangeMin), parameter);
    } else {
        material->setEffectParameterAnimationCurves(parameter, effect, std::move(curves),
                                                    std::move(rangeMax), std::move(rangeMin));
    }
    curves = std::move(currentCurves);
    rangeMax = std::move(currentMax);
    rangeMin = std::move(currentMin);
    if (viewManager) {
        if (QxAnimationWindowServices* window = viewManager->getAnimationWindow()) {
            window->updateMaterialItemMarks(material);
            window->repaintIfVisible();
        }
    }
    return true;
}
