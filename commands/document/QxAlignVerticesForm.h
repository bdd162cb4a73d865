#pragma once
// The vertex alignment dialog (IDD 471, "頂点の位置を合わせる") without its
// controls: the largest distance over which vertices are joined, remembered
// for the rest of the program's run.

#include "figures/core/QxFormDialog.h"

#include <string_view>

class QxAlignVerticesForm {
public:
    // Starts from the last confirmed distance (0.01 at first).
    QxAlignVerticesForm();

    // OK: remembers the distance; any number is accepted.
    bool accept();
    // OK with the edit's text: a number, blanks around it allowed, becomes
    // the distance and is remembered; anything else is refused (false,
    // nothing changed).
    bool acceptText(std::u16string_view text);

    // Back to 0.01 (a new program run).
    static void resetRemembered();

    float distance;
};

using QxAlignVerticesDialog = QxFormDialog<QxAlignVerticesForm>;
