#include "mesh/QxMeshPairingRows.h"

void appendMeshPairingRows(QxFormRows& rows, std::u16string_view countLabel,
                           unsigned maximumCount) {
    using namespace meshPairingRows;
    rows.push_back(QxFormRow::edit(QxFormRowKind::NonNegativeInteger, count, countLabel)
                       .atMost(double(maximumCount))
                       .withSpin(countSpin));
    rows.push_back(QxFormRow::check(pairing, u"隣り合う三角形を四角形にして計算"));
    rows.push_back(QxFormRow::edit(QxFormRowKind::NonNegativeReal, angle, u"許容角度：", 1579)
                       .within(0.0, 180.0)
                       .withUnit(u"度", 1580)
                       .indented(16));
}
