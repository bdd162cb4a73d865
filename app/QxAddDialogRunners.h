#pragma once
// The add dialogs the program installs at start-up: each installs the Qt
// dialog of its form and the run of its add command, split by family so each
// file stays small. removeAddDialogs (at exit) takes them all out again.

#include "app/dialogs/QxInstalledMaterialChooser.h"
#include "app/dialogs/QxAddFigureDlg.h"
#include "commands/QxAddFigureCommands.h"

#include <functional>

// Box, cone, circle and the part figure.
void installFrameAddDialogs();
// Truncated cone, cylinder, disc, rounded cone and rounded cylinder.
void installRoundAddDialogs();
// Sphere, torus, pyramid, rounded box, pipe, plane and the regular polyhedra.
void installSolidAddDialogs();
// The eight metaballs of "メタボール(&M)" › "追加(&A)".
void installMetaballAddDialogs();
// Star, spiral and rectangle polylines and the fractal mountain.
void installPolylineAddDialogs();
// The light (with its detail dialogs).
void installLightAddDialogs();
// The NURBS circle, the six NURBS solids and the NURBS plane of "曲線/曲面(&C)".
void installNurbsAddDialogs();
// The group/joint chooser (dialog 362) that chooseGroupForFigures runs.
void installGroupChooserDialog();

// Runs (and forgets) every remover the installations left.
void removeAddDialogs();
void addAddDialogRemover(std::function<void()> remove);

// Installs Dialog as the dialog of Form and command `commandId` as its run;
// its "材質..." opens the material panes' chooser.
template <class Form, class Dialog>
void installAddDialog(int commandId) {
    static QxAddDialogRunner<Form, Dialog> runner(installedMaterialChooser());
    installFormDialog<Form>(&runner);
    installAddCommand(commandId, addDialogCommand<Form>());
    addAddDialogRemover([commandId] {
        installFormDialog<Form>(nullptr);
        installAddCommand(commandId, {});
    });
}
