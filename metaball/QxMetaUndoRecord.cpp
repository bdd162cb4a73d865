#include "metaball/QxMetaUndoRecord.h"

#include "metaball/QxMetaFigure.h"

#include <utility>

QxMetaUndoRecord::QxMetaUndoRecord(QxMetaFigure& owner)
    : selected(owner.isSelected()),
      warp(owner.getWarp() ? std::make_unique<QxMetaWarp>(*owner.getWarp()) : nullptr),
      material(owner.getMaterial()), figure(&owner) {}

QxMetaUndoRecord::~QxMetaUndoRecord() = default;

bool QxMetaUndoRecord::doUndo() {
    swap();
    return true;
}

bool QxMetaUndoRecord::doRedo() {
    swap();
    return true;
}

void QxMetaUndoRecord::swap() {
    QxMetaFigure& f = *figure;
    if (f.getMetaElement() == nullptr)
        return;
    f.reregister(0); // does nothing while suspended
    f.setSuspended(true);

    // The outgoing warp is taken before the kind's setters resize it, so that
    // it keeps the size that belongs to the outgoing shape.
    std::unique_ptr<QxMetaWarp> oldWarp =
        f.getWarp() ? std::make_unique<QxMetaWarp>(*f.getWarp()) : nullptr;

    swapShape();

    f.setWarp(std::exchange(warp, std::move(oldWarp)));

    material = f.setMaterial(material); // its bracket does nothing while suspended

    const bool wasSelected = f.isSelected();
    f.select(selected);
    selected = wasSelected;

    f.setSuspended(false);
    // Re-added whether or not the figure was in the field.
    f.reregister(1);
}
