#pragma once
// The offset dialog (IDD 251) of the polyline, curve and surface offset
// commands, without its controls: one signed distance, remembered for the
// rest of the program's run.

#include "figures/core/QxFormDialog.h"
#include "figures/core/QxFormRows.h"

#include <string>

class QxOffsetDistanceForm {
public:
    // Starts from the last confirmed distance (0 at first) with the caption
    // of the command ("ポリラインの二次元オフセット", "曲線の制御点オフセット", ...).
    explicit QxOffsetDistanceForm(std::u16string caption = {});

    // OK: remembers the distance; always accepted.
    bool accept();

    // Back to 0 (a new program run).
    static void resetRemembered();

    std::u16string caption;
    float distance;

    static constexpr int distanceId = 1334;
    static QxFormRows rows();
};

using QxOffsetDistanceDialog = QxFormDialog<QxOffsetDistanceForm>;
