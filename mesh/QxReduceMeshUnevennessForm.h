#pragma once
// "三角形メッシュの凹凸を減らす" (IDD 361) without its controls: how many
// smoothing passes (at most 30), whether adjacent triangles are paired into
// quadrilaterals first and the tolerance angle of the pairing. OK remembers
// the three values for the rest of the program's run; nothing goes to the
// settings file.

#include "figures/core/QxFormDialog.h"
#include "figures/core/QxFormRows.h"

class QxReduceMeshUnevennessForm {
public:
    static constexpr unsigned maximumCount = 30;

    // Starts from the last confirmed values (1 pass, pairing on, 10 degrees).
    QxReduceMeshUnevennessForm();

    // The spin beside the count: the count minus `positionChange` as an
    // unsigned value, then 0 becomes 1 and values above 30 become 30 (so a
    // step down from 0 wraps to 30).
    void spin(int positionChange);

    // The angle edit and its two labels are usable only with a ticked
    // pairing box.
    bool angleEnabled() const { return pairing; }

    // OK: a count above 30 becomes 30, an angle outside 0 … 180 is brought
    // to the nearer end; all three are remembered.
    bool accept();

    // Back to the start values (a new program run).
    static void resetRemembered();

    // The count, pairing box and angle (mesh/QxMeshPairingRows.h).
    static QxFormRows rows();

    unsigned count; // 1177
    bool pairing;   // 1577
    float angle;    // 1581, degrees 0 ... 180
};

using QxReduceMeshUnevennessDialog = QxFormDialog<QxReduceMeshUnevennessForm>;
