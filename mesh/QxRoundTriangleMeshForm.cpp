/*
 * Limits the number of roundings and carries the dialog's four values from one confirmed use to
 * the next through a shared record, which the constructor reads and accept overwrites.
 */
#include "mesh/QxRoundTriangleMeshForm.h"

#include "mesh/QxMeshPairingRows.h"

namespace {

struct RoundTriangleMeshFormRemembered {
    int kind = 0;
    unsigned roundings = 2;
    bool pairing = true;
    float angle = 10.0f;
};

RoundTriangleMeshFormRemembered roundTriangleMeshFormRemembered;

} // namespace

QxRoundTriangleMeshForm::QxRoundTriangleMeshForm()
    : kind(roundTriangleMeshFormRemembered.kind), roundings(roundTriangleMeshFormRemembered.roundings), pairing(roundTriangleMeshFormRemembered.pairing),
      angle(roundTriangleMeshFormRemembered.angle) {}

void QxRoundTriangleMeshForm::spin(int positionChange) {
    roundings -= static_cast<unsigned>(positionChange);
    if (roundings == 0)
        roundings = 1;
    else if (roundings > maximumRoundings)
        roundings = maximumRoundings;
}

bool QxRoundTriangleMeshForm::accept() {
    if (roundings > maximumRoundings)
        roundings = maximumRoundings;
    // Pairing and angle are stored even for kind 2, which disables them, so they return unchanged
    // with another kind.
    roundTriangleMeshFormRemembered = {kind, roundings, pairing, angle};
    return true;
}

void QxRoundTriangleMeshForm::resetRemembered() {
    roundTriangleMeshFormRemembered = {};
}

QxFormRows QxRoundTriangleMeshForm::rows() {
    // The order of the choices matches kind's 0, 1 and 2; pairingEnabled tests for 2, so the
    // triangle-only choice has to stay third.
    QxFormRows rows{
        QxFormRow::radios(0, u"分割の種類：",
                          {{kindsId, u"四角形ベース"},
                           {1627, u"三角形と四角形ベース（テクスチャは削除されます。）"},
                           {1633, u"三角形ベース"}})};
    appendMeshPairingRows(rows, u"丸める回数：", maximumRoundings);
    return rows;
}
