/*
 * Adds a count limited to the given maximum, a pairing check and an angle tolerance to the end of
 * a form. Rows already there keep their place, and the caller supplies the count's label.
 */
#include "mesh/QxMeshPairingRows.h"

void appendMeshPairingRows(QxFormRows& rows, std::u16string_view countLabel,
                           unsigned maximumCount) {
    rows.push_back(QxFormRow::edit(QxFormRowKind::NonNegativeInteger, meshCountId, countLabel)
                       .atMost(double(maximumCount))
                       .withSpin(meshSpinId));
    rows.push_back(QxFormRow::check(meshPairingId, u"隣り合う三角形を四角形にして計算"));
    rows.push_back(QxFormRow::edit(QxFormRowKind::NonNegativeReal, meshAngleId, u"許容角度：", 1579)
                       .within(0.0, 180.0)
                       .withUnit(u"度", 1580)
                       .indented(16));
}
