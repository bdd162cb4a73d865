#pragma once
// "三角形メッシュを丸める" (IDD 360) without its controls: the kind of
// subdivision, the number of roundings (at most 10), whether adjacent
// triangles are paired into quadrilaterals and the tolerance angle of the
// pairing. Remembered for the rest of the program's run.

#include "figures/core/QxFormDialog.h"
#include "figures/core/QxFormRows.h"

class QxRoundTriangleMeshForm {
public:
    static constexpr unsigned maximumRoundings = 10;

    // Starts from the last confirmed values (kind 0, 2, pairing on, 10 degrees).
    QxRoundTriangleMeshForm();

    // The spin beside the count: the count minus `positionChange` as an
    // unsigned value, then 0 becomes 1 and values above 10 become 10 (so a
    // step down from 0 wraps to 10).
    void spin(int positionChange);

    // The pairing box is usable except for the triangle-based kind (2); the
    // angle only with a usable, ticked pairing box.
    bool pairingEnabled() const { return kind != 2; }
    bool angleEnabled() const { return pairingEnabled() && pairing; }

    // OK: a count above 10 becomes 10; all four are remembered.
    bool accept();

    // Back to the start values (a new program run).
    static void resetRemembered();

    // The kinds (radio group named by its first choice, kindsId), then the
    // count, pairing box and angle (mesh/QxMeshPairingRows.h).
    static constexpr int kindsId = 1626;
    static QxFormRows rows();

    int kind;           // 0 quadrilaterals, 1 triangles and quadrilaterals, 2 triangles
    unsigned roundings; // 1177
    bool pairing;       // 1577
    float angle;        // 1581, degrees 0 ... 180
};

using QxRoundTriangleMeshDialog = QxFormDialog<QxRoundTriangleMeshForm>;
