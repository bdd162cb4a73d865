#include "exchange/QxImportPlacement.h"

QxImportPlacementChoices& importPlacementChoices() {
    // Kept for the run of the program only: "keep the file's coordinates"
    // and "fit the cursor's size" at start-up.
    static QxImportPlacementChoices choices;
    return choices;
}
