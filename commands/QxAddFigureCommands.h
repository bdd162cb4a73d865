#pragma once
// The document's add commands: each command id runs one add dialog. The
// program installs a run per command at start-up (with the dialog of its
// form); a command without one is disabled.

#include "figures/core/QxFormDialog.h"

#include <functional>

class CMy3DViewDoc;
class QxViewManagerServices;

using QxAddCommandRun = std::function<void(CMy3DViewDoc&, QxViewManagerServices&)>;

// An empty run uninstalls.
void installAddCommand(int commandId, QxAddCommandRun run);
bool isAddCommandInstalled(int commandId);
// False when the command has no run.
bool runAddCommand(int commandId, CMy3DViewDoc& document, QxViewManagerServices& views);

// The command handler of an add dialog: makes the form, runs the dialog
// installed for it and, after OK, puts the default mouse operation back
// unless a persistent one runs. False when no dialog is installed or the
// dialog was cancelled.
template <class Form>
bool runAddDialog(CMy3DViewDoc& document, QxViewManagerServices& views);

// The usual run of a command: runAddDialog of the form.
template <class Form>
QxAddCommandRun addDialogCommand() {
    return [](CMy3DViewDoc& document, QxViewManagerServices& views) { runAddDialog<Form>(document, views); };
}

void resetInteractionAfterAdd(QxViewManagerServices& views);

template <class Form>
bool runAddDialog(CMy3DViewDoc& document, QxViewManagerServices& views) {
    QxFormDialog<Form>* dialog = installedFormDialog<Form>();
    if (dialog == nullptr)
        return false;
    Form form(document, views);
    if (!dialog->run(form))
        return false;
    resetInteractionAfterAdd(views);
    return true;
}
