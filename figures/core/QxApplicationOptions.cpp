/*
 * Keeps the one options record in a function-local static, built on first use.
 */
#include "figures/core/QxApplicationOptions.h"

QxApplicationOptions& getApplicationOptions() {
    static QxApplicationOptions options;
    return options;
}
