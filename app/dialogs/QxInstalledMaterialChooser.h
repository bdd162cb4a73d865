#pragma once
// The material chooser the program's dialogs are built with: it opens the
// chooser the material panes install at start-up (optionDialogMaterialChooser),
// so dialogs made before the panes, or kept across their re-creation, still
// reach it. Without an installed chooser nothing is chosen.

#include "figures/materials/QxMaterialChooser.h"

class QxInstalledMaterialChooser : public QxMaterialChooser {
public:
    bool chooseMaterial(int preselectedIndex, int& chosenIndex) override;
};

// The one instance, for the dialogs installed at start-up.
QxMaterialChooser* installedMaterialChooser();
