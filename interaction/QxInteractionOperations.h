#pragma once
// The program's start-up registers, through this one call, the operations the
// view manager creates anew when it returns to a persistent mode: the
// drawing-plane base point (24), the 3D cursor operations (40-43), the
// movement pickers (51-53) and the measurements (57-59).

void registerInteractionOperations();
// Takes every registered operation away again (the program's exit).
void removeInteractionOperations();
// Whether registerInteractionOperations has run since the last removal.
bool interactionOperationsRegistered();
