#include "mesh/QxRoundTriangleMeshForm.h"

namespace {

struct Remembered {
    int kind = 0;
    unsigned roundings = 2;
    bool pairing = true;
    float angle = 10.0f;
};

Remembered remembered;

} // namespace

QxRoundTriangleMeshForm::QxRoundTriangleMeshForm()
    : kind(remembered.kind), roundings(remembered.roundings), pairing(remembered.pairing),
      angle(remembered.angle) {}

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
    remembered = {kind, roundings, pairing, angle};
    return true;
}

void QxRoundTriangleMeshForm::resetRemembered() {
    remembered = {};
}
