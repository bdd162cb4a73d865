#pragma once
// The runner of a form's dialog that an install step makes over the dialogs'
// parent and installs for the commands, and the matching removal uninstalls
// and drops.

#include "figures/core/QxFormDialog.h"

#include <memory>

class QWidget;

template <class Form, class Runner> std::unique_ptr<Runner>& installedFormDialogRunner() {
    static std::unique_ptr<Runner> runner;
    return runner;
}

template <class Form, class Runner> void installFormDialogRunner(QWidget* dialogParent) {
    std::unique_ptr<Runner>& runner = installedFormDialogRunner<Form, Runner>();
    runner = std::make_unique<Runner>(dialogParent);
    installFormDialog<Form>(runner.get());
}

template <class Form, class Runner> void removeFormDialogRunner() {
    installFormDialog<Form>(nullptr);
    installedFormDialogRunner<Form, Runner>().reset();
}
