/*
 * Holds the installed dialogs in a function-local static pointer, null until set, and turns
 * progress fractions into whole percentages.
 */
#include "commands/document/QxCommandDialogs.h"

#include <cmath>

namespace {

QxCommandDialogs*& commandDialogsSlot() {
    static QxCommandDialogs* dialogs = nullptr;
    return dialogs;
}

} // namespace

int progressPercent(double fraction) {
    const double percent = std::trunc(fraction * 100.0);
    // Written negated so that NaN, which fails both comparisons, also gives 100 instead of
    // reaching the integer cast.
    if (!(percent >= 0.0 && percent <= 100.0))
        return 100;
    return static_cast<int>(percent);
}

void installCommandDialogs(QxCommandDialogs* dialogs) {
    commandDialogsSlot() = dialogs;
}

QxCommandDialogs* commandDialogs() {
    return commandDialogsSlot();
}
