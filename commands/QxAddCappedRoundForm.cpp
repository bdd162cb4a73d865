/*
 * Declares the fields that the capped round solids share and ties the ring count to the two cap
 * boxes, which both start checked.
 */
#include "commands/QxAddCappedRoundForm.h"

QxAddCappedRoundForm::QxAddCappedRoundForm(CMy3DViewDoc& document, QxViewManagerServices& views, int dialogId,
                                           std::u16string caption)
    : QxAddFigureForm(document, views, dialogId, caption, caption)
{
    addZeroRealFields({originX, originY, originZ, angleX, angleY, angleZ});
}

void QxAddCappedRoundForm::addHeightCountsAndCaps()
{
    addField(height, QxAddFieldKind::real, 10.0);
    addField(around, QxAddFieldKind::nonNegativeInteger, 12, 3);
    addField(along, QxAddFieldKind::nonNegativeInteger, 1, 1);
    addField(rings, QxAddFieldKind::nonNegativeInteger, 1, 1);
    addField(topCap, QxAddFieldKind::check, 1);
    addField(bottomCap, QxAddFieldKind::check, 1);
}

void QxAddCappedRoundForm::fieldChanged(int id)
{
    if (id == topCap || id == bottomCap)
        updateRingsEnabled();
}

// One checked cap is enough to keep the ring count enabled. fieldChanged() reacts only to a cap's
// id, so a derived constructor calls this itself for the initial state.
void QxAddCappedRoundForm::updateRingsEnabled()
{
    setEnabled(rings, checked(topCap) || checked(bottomCap));
}
