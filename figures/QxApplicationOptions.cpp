/*
 * Hands out one process-wide options object, constructed on the first call.
 */
#include "figures/QxApplicationOptions.h"

QxApplicationOptions& getApplicationOptions() {
    static QxApplicationOptions options;
    return options;
}
