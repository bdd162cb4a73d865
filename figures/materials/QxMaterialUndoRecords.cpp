#include "figures/materials/QxMaterialUndoRecords.h"

#include "figures/core/QxFigureServices.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigureHook.h"
#include "figures/core/QxModelFigure.h"

#include <utility>

QxAnimationPositionUndoRecord::QxAnimationPositionUndoRecord(QxDocumentServices* doc,
                                                             float otherPosition)
    : position(otherPosition), document(doc) {
    name = u"アニメーション位置の変更";
}

void QxAnimationPositionUndoRecord::exchangePosition() {
    const float current = document->getAnimationPosition();
    document->setAnimationPositionValue(position);
    position = current;
}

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
