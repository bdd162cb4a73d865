/*
 * Carries the two amounts from one confirmed dialog to the next through a single static value
 * shared by all instances.
 */
#include "operations/QxSurfaceEdgeExtrudeForm.h"

QxSurfaceEdgeExtrudeForm::Kept& QxSurfaceEdgeExtrudeForm::kept() {
    static Kept values;
    return values;
}

QxSurfaceEdgeExtrudeForm::QxSurfaceEdgeExtrudeForm()
    : inward(kept().inward), upward(kept().upward) {}

void QxSurfaceEdgeExtrudeForm::confirm() {
    kept().inward = inward;
    kept().upward = upward;
}
