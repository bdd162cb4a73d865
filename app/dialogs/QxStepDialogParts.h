#pragma once
// What the movement and rotation step dialogs share: a step edit shown with
// nine digits; their forms are taken over by takeTypedForm.

#include "app/dialogs/QxFormAccept.h"

class Qx3DViewInputEdit;

void showStepField(Qx3DViewInputEdit& field, float step);
float readStepField(const Qx3DViewInputEdit& field);
