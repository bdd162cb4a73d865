/*
 * Keeps one closed choice for the whole run, false at first.
 */
#include "operations/QxLoftForm.h"

bool& QxLoftForm::closedDefault() {
    static bool closed = false;
    return closed;
}
