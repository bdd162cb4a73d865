#pragma once
// The option windows of the operations, installed so that the main window's
// keyboard shortcuts work while one of their dialogs has the focus.

#include "app/QxFrameAccelerators.h"
#include "app/dialogs/QxOptionDialogBase.h"
#include "interaction/QxOptionWindow.h"

#include <memory>

class QWidget;

// The window, its dialog relaying the main window's shortcuts.
inline std::unique_ptr<QxOptionWindow>
withFrameAccelerators(std::unique_ptr<QxOptionWindow> window) {
    if (auto* handle = dynamic_cast<QxOptionDialogHandle*>(window.get());
        handle != nullptr && handle->window() != nullptr)
        installFrameAccelerators(handle->window());
    return window;
}

// Form's option window: open(form, dialogParent), relaying the shortcuts.
template <class Form>
void installAcceleratedOptionWindow(QWidget* dialogParent,
                                    std::unique_ptr<QxOptionWindow> (*open)(Form&, QWidget*)) {
    installOptionWindow<Form>([dialogParent, open](Form& form) {
        return withFrameAccelerators(open(form, dialogParent));
    });
}

// Removes the option windows of the forms, in the order given.
template <class... Forms> void removeOptionWindows() {
    (installOptionWindow<Forms>(nullptr), ...);
}

// Whether each of the forms has its option window.
template <class... Forms> bool optionWindowsInstalled() {
    return (static_cast<bool>(optionWindowMaker<Forms>()) && ...);
}
