#include "app/QxAddDialogRunners.h"

void installSolidAddDialogs() {}
