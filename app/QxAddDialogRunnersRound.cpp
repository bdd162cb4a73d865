/*
 * Defines an installer with an empty body; calling it has no effect.
 */
#include "app/QxAddDialogRunners.h"

void installRoundAddDialogs() {}
